// SPDX-License-Identifier: MIT
// Small character and text helpers shared by the checks and the picture code.
#pragma once

#include "core/blanks.h"

#include <string>
#include <string_view>

namespace bora::common {

// Letters are the ASCII letters A to Z and a to z; accented letters of the code page are not.
constexpr bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperAscii(std::string_view text);

} // namespace bora::common
