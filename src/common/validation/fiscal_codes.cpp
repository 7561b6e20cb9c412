// SPDX-License-Identifier: MIT
// Check-character tests of Italian tax codes and VAT numbers.
#include "common/validation/fiscal_codes.h"

#include "common/validation/text_rules.h"

#include <array>
#include <string>

namespace bora::common {
namespace {

// The value that a character at an odd position (1, 3, ... 15) of a tax code adds to the sum,
// indexed by the character's own value (A or 0 -> index 0, B or 1 -> index 1, ...).
constexpr std::array<int, 26> kOddPositionValue = {
    1,  0,  5,  7,  9,  13, 15, 17, 19, 21, 2,  4,  18,  // A..M
    20, 11, 3,  6,  8,  12, 14, 16, 10, 22, 25, 24, 23,  // N..Z
};

constexpr std::size_t kTaxCodeLength = 16;
constexpr std::size_t kVatNumberLength = 11;

} // namespace

bool ISCOD(std::string_view code)
{
    std::string upper = upperAscii(trimRight(code));
    if (upper.size() != kTaxCodeLength)
        return ISIVA(upper);
    if (!isAsciiLetter(upper[11]))
        return false;
    int sum = 0;
    for (std::size_t i = 0; i < kTaxCodeLength - 1; ++i) {
        const char c = upper[i];
        int value;
        if (isAsciiLetter(c))
            value = c - 'A';
        else if (isAsciiDigit(c))
            value = c - '0';
        else
            return false;
        // Positions count from 1, so index 0 is the first odd position.
        sum += i % 2 == 0 ? kOddPositionValue[value] : value;
    }
    return sum % 26 == static_cast<unsigned char>(upper[15]) - 'A';
}

bool ISIVA(std::string_view number)
{
    const std::string_view digits = trimRight(number);
    if (digits.size() != kVatNumberLength || digits == "00000000000")
        return false;
    // Bytes are read unsigned: a character above 127 enters with its code's distance from "0".
    const auto valueOf = [&](std::size_t i) { return static_cast<unsigned char>(digits[i]) - '0'; };
    int sum = 0;
    for (std::size_t i = 0; i < kVatNumberLength - 1; ++i) {
        const int d = valueOf(i);
        if (i % 2 == 0) {
            sum += d;
        } else {
            const int twice = 2 * d;
            sum += twice < 10 ? twice : twice - 9;
        }
    }
    return (10 - sum % 10) % 10 == valueOf(10);
}

} // namespace bora::common
