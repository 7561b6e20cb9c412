// SPDX-License-Identifier: MIT
// How a test station waits for the signal file its driving test creates: bounded, never forever.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace bora::test {

// True once file exists; false when it did not appear within a minute.
inline bool waitForFile(const std::string& file)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace bora::test
