// SPDX-License-Identifier: MIT
// Reading the leading number of a text.
#include "dbf/expr/number_text.h"

#include <charconv>

namespace bora::dbf::expr {

std::optional<double> leadingNumber(std::string_view text)
{
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos)
        return 0.0;
    const bool negative = text[pos] == '-';
    if (text[pos] == '-' || text[pos] == '+')
        ++pos;
    std::size_t end = pos;
    bool point = false;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || (text[end] == '.' && !point))) {
        point = point || text[end] == '.';
        ++end;
    }
    double value = 0.0;
    const std::string_view digits = text.substr(pos, end - pos);
    // Out of range is too large only with a significant digit before the point; else too small: 0.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec == std::errc::result_out_of_range &&
        digits.find_first_of("123456789") < digits.find('.'))
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace bora::dbf::expr
