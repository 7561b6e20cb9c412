// SPDX-License-Identifier: MIT
// Plausibility checks of e-mail addresses and times of day.
#include "common/validation/text_checks.h"

#include "common/validation/text_rules.h"

namespace bora::common {
namespace {

// The number at the head of a piece of text as the xBase VAL reads it: an optional sign and
// the digits up to the first other character; 0 when there are none.
int leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int value = 0;
    for (; i < text.size() && isAsciiDigit(text[i]); ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

// Characters from..from+count-1 (counted from 1); a part beyond the end is empty.
std::string_view piece(std::string_view text, std::size_t from, std::size_t count)
{
    return from - 1 < text.size() ? text.substr(from - 1, count) : std::string_view();
}

} // namespace

bool ISEMAIL(std::string_view address)
{
    const std::string_view trimmed = trimRight(address);
    if (trimmed.find(' ') != std::string_view::npos || trimmed.empty() || trimmed.back() == '.'
        || trimmed.find('.') == std::string_view::npos || trimmed.find('@') == std::string_view::npos)
        return false;
    for (const char c : trimmed) {
        const bool ignored = c == '.' || c == '@' || c == '_' || c == '-' || c == '\'';
        if (!ignored && !isAsciiLetter(c) && !isAsciiDigit(c))
            return false;
    }
    return true;
}

bool ISTIME(std::string_view time)
{
    if (time.find(' ') != std::string_view::npos)
        return false;
    const int hours = leadingNumber(piece(time, 1, 2));
    const int minutes = leadingNumber(piece(time, 4, 2));
    const int seconds = leadingNumber(piece(time, 7, 2));
    return hours <= 23 && minutes <= 59 && seconds <= 59;
}

} // namespace bora::common
