// SPDX-License-Identifier: MIT
// The due date of an invoice from its payment terms and its date.
#include "common/validation/due_date.h"

#include "common/validation/calendar.h"

#include <cctype>

namespace bora::common {
namespace {

// The number of days the terms begin with; more than any date can move is kept at that bound.
std::int32_t leadingDays(std::string_view terms)
{
    constexpr std::int32_t kBeyondAnyDate = 10'000 * 366;
    std::size_t at = terms.find_first_not_of(' ');
    std::int32_t days = 0;
    for (; at < terms.size() && std::isdigit(static_cast<unsigned char>(terms[at])); ++at) {
        days = days * 10 + (terms[at] - '0');
        if (days > kBeyondAnyDate)
            return kBeyondAnyDate;
    }
    return days;
}

bool endsWithEndOfMonth(std::string_view terms)
{
    const std::size_t last = terms.find_last_not_of(' ');
    if (last == std::string_view::npos || last < 1)
        return false;
    return std::toupper(static_cast<unsigned char>(terms[last - 1])) == 'F' &&
           std::toupper(static_cast<unsigned char>(terms[last])) == 'M';
}

} // namespace

bora::Date dueDate(std::string_view paymentTerms, bora::Date date)
{
    if (date.isEmpty())
        return date;
    static const std::int32_t lastDay = bora::Date::fromYmd(9999, 12, 31)->julianDay();
    const std::int32_t days = leadingDays(paymentTerms);
    if (date.julianDay() > lastDay - days)
        return bora::Date::fromJulianDay(lastDay);
    bora::Date due = date.addDays(days);
    if (endsWithEndOfMonth(paymentTerms))
        due = due.addDays(MDAYS(due) - due.day());
    return due;
}

} // namespace bora::common
