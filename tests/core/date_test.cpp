// SPDX-License-Identifier: MIT
#include "core/date.h"

#include <gtest/gtest.h>

using bora::Date;

TEST(Date, TextIsReadWithTheEpochRule)
{
    // Two-digit years follow the epoch rule shown here: 80 reads as 1980 and 79 as 2079. Day and
    // month may have one digit. Blank or empty text is a valid empty date, printed with blanks.
    // Impossible days or months, non-digits, and 29 February in a non-leap year give nullopt.
    struct Case {
        const char* text;
        const char* expected;  // nullptr: invalid
    };
    constexpr Case kCases[] = {
        {"31/02/2020", nullptr},
        {"00/01/2020", nullptr},
        {"12/13/2020", nullptr},
        {"aa/01/2020", nullptr},
        {"29/02/1900", nullptr},
        {"29/02/2000", "29/02/2000"},
        {"01/01/80", "01/01/1980"},
        {"31/12/79", "31/12/2079"},
        {"5/3/17", "05/03/2017"},
        {"  /  /    ", "  /  /    "},
        {"  /  /  ", "  /  /    "},
        {"", "  /  /    "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        const auto d = Date::fromText(c.text);
        if (!c.expected) {
            EXPECT_FALSE(d.has_value());
            continue;
        }
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->toText(), c.expected);
    }
}

TEST(Date, JulianDayNumbersMatchTheCalendar)
{
    // These are the astronomical Julian day numbers, with 2451545 for 1 January 2000. toDtos gives
    // yyyymmdd, or eight blanks for the empty date, and fromDtos reads that text back. dayOfWeek
    // counts Sunday as 1.
    EXPECT_EQ(Date::fromYmd(2000, 1, 1)->julianDay(), 2451545);
    EXPECT_EQ(Date::fromYmd(1970, 1, 1)->julianDay(), 2440588);
    const Date d = *Date::fromYmd(2017, 12, 31);
    EXPECT_EQ(d.addDays(1).toText(), "01/01/2018");
    EXPECT_EQ(d.toDtos(), "20171231");
    EXPECT_EQ(Date::fromDtos("20171231"), d);
    EXPECT_EQ(Date().toDtos(), "        ");
    EXPECT_EQ(d.dayOfWeek(), 1);  // a Sunday
}

TEST(Date, EmptyDateSortsFirstAndHasNoParts)
{
    // The empty date sorts before every real date, reports year 0, and stays empty after addDays.
    const Date empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_LT(empty, *Date::fromYmd(1, 1, 1));
    EXPECT_EQ(empty.year(), 0);
    EXPECT_EQ(empty.addDays(5), empty);
}
