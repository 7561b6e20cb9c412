// SPDX-License-Identifier: MIT
// Calendar questions: leap years and the length of a month.
#include "common/validation/calendar.h"

namespace bora::common {

bool ISLEAP(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool ISLEAP(bora::Date date) { return ISLEAP(date.year()); }

int MDAYS(bora::Date date)
{
    switch (date.month()) {
    case 0: return 0;  // only the empty date has month 0
    case 2: return ISLEAP(date) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
    }
}

} // namespace bora::common
