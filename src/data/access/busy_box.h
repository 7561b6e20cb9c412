// SPDX-License-Identifier: MIT
// The busy box that the waiting table operations show in place of the current wait box.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace bora::data {

// Remembers the wait box open when it is made. show() closes that box and opens the busy box;
// the destructor closes the busy box and reopens the remembered one with its text. A BusyBox
// that never showed leaves everything as it was.
class BusyBox {
public:
    BusyBox();
    ~BusyBox();
    BusyBox(const BusyBox&) = delete;
    BusyBox& operator=(const BusyBox&) = delete;

    // Shows text (ANSI) in a wait box with the given title (default "Attendere"). Once only.
    void show(const std::string& text, std::optional<std::string> title = std::nullopt);
    bool shown() const { return m_shown; }

private:
    std::optional<std::string> m_remembered;
    bool m_shown = false;
};

// Lets the user interface handle what is pending (the busy box stays painted; the person's input
// is dropped while it is open), then pauses (waitSleep) between two attempts of a waiting
// operation.
void pauseBetweenAttempts(std::chrono::milliseconds pause);

} // namespace bora::data
