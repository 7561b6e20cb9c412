// SPDX-License-Identifier: MIT
// The due date of an invoice from its payment terms.
#include "common/validation/due_date.h"

#include <gtest/gtest.h>

namespace bora::common {
namespace {

// Dereferences the result of fromYmd without checking it, so every date written in the table below
// must be a real calendar date.
bora::Date ymd(int y, int m, int d) { return *bora::Date::fromYmd(y, m, d); }

// All the cases run in one test, and the trace names the case that fails.
TEST(dueDate, TableOfTermsAndDates)
{
    struct Case {
        const char* name;
        const char* terms;
        bora::Date date;
        bora::Date due;
    };
    // Traced from the expectations: 15/01/2017 plus 30 days is 14/02, and FM moves it to 28/02.
    // 31/12/2016 plus 60 days is 01/03/2017, which becomes 31/03. Without FM, 31/01 plus 30 days
    // stays 02/03. Text without leading digits counts zero days. FM counts only at the end, after
    // trailing blanks, in any case. Days past 31/12/9999 stop at that date. An empty date stays
    // empty.
    const Case cases[] = {
        {"empty date", "30 giorni data fattura FM", bora::Date(), bora::Date()},
        {"no leading digits", "Rimessa diretta", ymd(2017, 1, 15), ymd(2017, 1, 15)},
        {"blank terms", "", ymd(2017, 1, 15), ymd(2017, 1, 15)},
        {"FM alone is the month's end", "FM", ymd(2017, 1, 15), ymd(2017, 1, 31)},
        {"30 days FM", "30 giorni data fattura FM", ymd(2017, 1, 15), ymd(2017, 2, 28)},
        {"60 days FM over the year", "60 giorni data fattura FM", ymd(2016, 12, 31), ymd(2017, 3, 31)},
        {"stored with trailing blanks, lower case", "30 giorni data fattura fm     ", ymd(2017, 1, 31),
         ymd(2017, 3, 31)},
        {"without FM", "30 giorni data fattura", ymd(2017, 1, 31), ymd(2017, 3, 2)},
        {"FM inside the text does not count", "30 gg FM data fattura", ymd(2017, 1, 31), ymd(2017, 3, 2)},
        {"29 February, cash", "Rimessa diretta", ymd(2016, 2, 29), ymd(2016, 2, 29)},
        {"29 February, 30 days FM", "30 giorni data fattura FM", ymd(2016, 2, 29), ymd(2016, 3, 31)},
        {"into a leap February", "15 giorni data fattura FM", ymd(2024, 2, 1), ymd(2024, 2, 29)},
        {"leading blanks", "  90 giorni", ymd(2017, 1, 1), ymd(2017, 4, 1)},
        {"a number past any date", "99999999999999 giorni", ymd(2017, 1, 1), ymd(9999, 12, 31)},
        {"near the last date", "30 giorni FM", ymd(9999, 12, 20), ymd(9999, 12, 31)},
    };
    // The trace pushes the case name for one pass only, so each failure shows the name of its own
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dueDate(c.terms, c.date), c.due);
    }
}

} // namespace
} // namespace bora::common
