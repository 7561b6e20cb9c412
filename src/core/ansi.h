// SPDX-License-Identifier: MIT
// Windows-1252 ("ANSI") text: the byte encoding of every text inside the system.
#pragma once

#include <string>
#include <string_view>

namespace bora {

// Converts UTF-8 text to Windows-1252 bytes. Characters that the code page lacks become '?'.
// Used for accented literals in source files, which are UTF-8: ansi("Qualità").
std::string ansi(std::string_view utf8);

// Converts Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value, so nothing is lost.
std::string ansiToUtf8(std::string_view ansiText);

// Unicode code point of one Windows-1252 byte.
char32_t ansiToCodePoint(unsigned char byte);

// Windows-1252 byte for a code point, or '?' when the code page has none.
char codePointToAnsi(char32_t codePoint);

} // namespace bora
