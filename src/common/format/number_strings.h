// SPDX-License-Identifier: MIT
// Numbers written the Italian way ("1.234,50") through pictures sized for the value.
#pragma once

#include "core/value.h"

#include <optional>
#include <string>

namespace bora::common {

// The number made of `digits` nines with ',' between groups of three: 8 -> "99,999,999",
// 2 -> "99". Digits are taken between 1 and 15.
std::string digitMask(int digits);

// The width of a number's integer part as the value carries it: for a value read from a numeric
// field, its width less the decimals and the point; for a computed value 10.
int integerWidth(const bora::Number& number);

// The number with thousands separators and no decimals, picture "@E " + digitMask(width).
// Without a width, integerWidth() of the value is used; a width of 20 is taken as 10.
// REQUIRES: value is a number.
std::string NSTR(const bora::Value& value, std::optional<int> width = std::nullopt);

// As NSTR with picture "@ZE ...": blanks for zero.
std::string ZSTR(const bora::Value& value, std::optional<int> width = std::nullopt);

// The number with thousands separators and two decimals, picture "@E " + digitMask(width - 2)
// + ".99". Without a width: 10 when the integer part is 10 wide, else that width + 2; a width of
// 20 is taken as 10. Prices and computed amounts therefore get "@E 99,999,999.99".
// REQUIRES: value is a number (for ZSTR too).
std::string ENSTR(const bora::Value& value, std::optional<int> width = std::nullopt);

} // namespace bora::common
