// SPDX-License-Identifier: MIT
// Checks on the file system of the data folder that precede every write.
#pragma once

#include <cstdint>
#include <string>

namespace bora::data {

// The "drive" of the checks is the file system that holds a folder; the current drive is the
// current folder (the data folder). An empty drive passes every check.
[[nodiscard]] std::string currentDrive();

// Whether the folder can be reached. When it cannot: "Disco non pronto." (if message) and false.
[[nodiscard]] bool ISREADY(const std::string& drive, bool message = true);

// True when the drive is not ready (with the message of ISREADY) or has fewer than minimum free
// bytes ("Spazio su disco insufficiente.").
[[nodiscard]] bool ISFULL(const std::string& drive, std::int64_t minimum = 8192);

// True when the drive is not ready (with the message of ISREADY) or a test file cannot be created
// in it ("Disco protetto da scrittura."). The test file is removed again.
[[nodiscard]] bool ISPROTECTED(const std::string& drive);

} // namespace bora::data
