// SPDX-License-Identifier: MIT
// Calendar questions: leap years and the length of a month.
#pragma once

#include "core/date.h"

namespace bora::common {

// Gregorian rule: divisible by 4 and not by 100, or divisible by 400.
bool ISLEAP(int year);
// The leap-year rule applied to the date's year (the empty date has year 0, which is leap).
bool ISLEAP(bora::Date date);

// Days of the date's month (28 to 31); 0 for the empty date. The last day of a date's month is
// date.addDays(MDAYS(date) - date.day()).
int MDAYS(bora::Date date);

} // namespace bora::common
