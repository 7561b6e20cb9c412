// SPDX-License-Identifier: MIT
// Accented vowels of the DOS code page turned into their Windows-1252 characters.
#pragma once

#include <string>
#include <string_view>

namespace bora::common {

// Replaces the bytes 0x85, 0x8A, 0x82, 0x8D, 0x95, 0x97 (DOS à è é ì ò ù) by the Windows-1252
// bytes of the same letters; every other byte is left alone.
std::string O2A(std::string_view text);

} // namespace bora::common
