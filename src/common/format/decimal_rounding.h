// SPDX-License-Identifier: MIT
// Rounding of binary floating-point numbers in decimal, the way a person rounds on paper.
#pragma once

#include <string>

namespace bora::common {

// A rounded number as decimal digits.
struct DecimalDigits {
    bool negative = false;  // false when every digit is zero
    std::string integer;    // digits of the integer part without leading zeros; empty for 0
    std::string fraction;   // exactly the requested number of decimals
};

// Rounds half away from zero to `decimals` places (0 to 15). The value is first taken to 15
// significant digits, so that a value typed or computed as 1234.565 (held in binary as
// 1234.56499999...) rounds to 1234.57, as it would on paper.
// REQUIRES: value is finite.
DecimalDigits roundHalfAwayFromZero(double value, int decimals);

} // namespace bora::common
