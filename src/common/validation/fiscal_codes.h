// SPDX-License-Identifier: MIT
// Check-character tests of Italian tax codes (codice fiscale) and VAT numbers (partita IVA).
#pragma once

#include <string_view>

namespace bora::common {

// True for a valid tax code of a person (16 characters, check letter last), or, when the code
// without trailing blanks is not 16 characters long, for a valid VAT number (ISIVA). Case is
// ignored. Letters are accepted at every one of the first 15 positions (codes whose digits were
// replaced by letters), but position 12 must hold a letter.
bool ISCOD(std::string_view code);

// True for a valid VAT number: 11 characters without trailing blanks, not eleven zeros, and
// the last character is the check digit of the first ten. Non-digit characters are not refused
// as such; they enter the sum with their distance from '0'.
bool ISIVA(std::string_view number);

} // namespace bora::common
