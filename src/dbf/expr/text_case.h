// SPDX-License-Identifier: MIT
// Upper and lower case of Windows-1252 text, as UPPER() and LOWER() apply it to index keys.
#pragma once

#include <string>

namespace bora::dbf::expr {

// Byte-wise, following the Windows-1252 code page: a-z and the accented letters 0xE0-0xFE
// (except the division sign 0xF7) move to A-Z and 0xC0-0xDE; also š->Š (0x9A->0x8A),
// œ->Œ (0x9C->0x8C), ž->Ž (0x9E->0x8E), ÿ->Ÿ (0xFF->0x9F). ß (0xDF) and µ (0xB5) have no
// single-byte capital and stay. Index keys depend on this mapping: never change it.
char upperAnsi(char c);
// The inverse mapping.
char lowerAnsi(char c);

void upperAnsiInPlace(std::string& text);
void lowerAnsiInPlace(std::string& text);

} // namespace bora::dbf::expr
