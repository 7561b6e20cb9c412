// SPDX-License-Identifier: MIT
// Rounding of binary floating-point numbers in decimal.
#include "common/format/decimal_rounding.h"

#include <algorithm>
#include <charconv>

namespace bora::common {
namespace {

// Adds one unit in the last place of a string of decimal digits; returns false on a carry out
// of the first digit.
bool incrementDigits(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return true;
        }
        *it = '0';
    }
    return false;
}

} // namespace

DecimalDigits roundHalfAwayFromZero(double value, int decimals)
{
    // 15 significant digits: "-d.dddddddddddddde+x". A double holds 15 decimal digits
    // faithfully, so the noise of the binary form lies beyond them.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const std::string_view text(buf, res.ptr - buf);
    const bool negative = text.front() == '-';
    const auto mantissaStart = negative ? 1u : 0u;
    const auto e = text.find('e');
    std::string digits;
    for (std::size_t i = mantissaStart; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    // The decimal point stands after `point` digits of `digits`.
    const std::size_t expStart = e + 1 + (text[e + 1] == '+' ? 1 : 0);
    long exponent = 0;
    std::from_chars(text.data() + expStart, text.data() + text.size(), exponent);
    long point = exponent + 1;
    if (point <= 0) {
        digits.insert(0, static_cast<std::size_t>(-point), '0');
        point = 0;
    }
    if (static_cast<std::size_t>(point) + decimals > digits.size())
        digits.append(static_cast<std::size_t>(point) + decimals - digits.size(), '0');

    const std::size_t keep = static_cast<std::size_t>(point) + decimals;
    const bool roundUp = keep < digits.size() && digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp && !incrementDigits(digits)) {
        digits.insert(digits.begin(), '1');
        ++point;
    }

    DecimalDigits out;
    out.integer = digits.substr(0, static_cast<std::size_t>(point));
    out.fraction = digits.substr(static_cast<std::size_t>(point));
    out.integer.erase(0, std::min(out.integer.find_first_not_of('0'), out.integer.size()));
    out.negative = negative && digits.find_first_not_of('0') != std::string::npos;
    return out;
}

} // namespace bora::common
