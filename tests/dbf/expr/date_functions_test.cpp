// SPDX-License-Identifier: MIT
#include "test_environment.h"

#include <gtest/gtest.h>

using namespace bora;
using namespace bora::dbf;
using bora::dbf::expr::fixture::TestEnvironment;

namespace {

// One expression with its expected result; expected is built from a Date, a double or a text.
struct DateCase {
    const char* text;
    Value expected;
};

// Dereferences the optional without a check, so it is called only with valid calendar dates.
Date ymd(int y, int m, int d) { return *Date::fromYmd(y, m, d); }

} // namespace

TEST(DateFunctions, WrongArgumentsAreErrors)
{
    // Each case hands a date function an argument of the wrong type, and each must fail with an
    // argument error.
    static constexpr const char* kCases[] = {"YEAR(\"2017\")", "DTOS(20170101)", "DTOC(\"01/01/2017\")", "CTOD(1)",
                                             "DOW(.T.)"};
    for (const char* text : kCases) {
        SCOPED_TRACE(text);
        TestEnvironment env;
        EXPECT_EQ(expr::fixture::errorOf(text, env, true).genCode, gencode::kArgument);
    }
}

TEST(DateFunctions, ConvertAndTakeApart)
{
    // Dates are read day first, so 05/06/2017 is 5 June. Years 17 and 85 become 2017 and 1985,
    // while an impossible, blank or unreadable date becomes the empty Date. The empty Date takes
    // apart as 0, gives eight spaces from DTOS and gives the blank pattern from DTOC. DOW gives 1
    // and 7 for dates six days apart.
    static const DateCase kCases[] = {
        {"CTOD(\"05/06/2017\")", ymd(2017, 6, 5)},
        {"CTOD(\"5/6/2017\")", ymd(2017, 6, 5)},
        {"CTOD(\"05/06/17\")", ymd(2017, 6, 5)},
        {"CTOD(\"05/06/85\")", ymd(1985, 6, 5)},
        {"CTOD(\"29/02/2024\")", ymd(2024, 2, 29)},
        {"CTOD(\"31/02/2017\")", Date()},
        {"CTOD(\"  /  /    \")", Date()},
        {"CTOD(\"\")", Date()},
        {"CTOD(\"nonsense\")", Date()},
        {"YEAR(CTOD(\"05/06/2017\"))", 2017.0},
        {"MONTH(CTOD(\"05/06/2017\"))", 6.0},
        {"DAY(CTOD(\"05/06/2017\"))", 5.0},
        {"YEAR(CTOD(\"\"))", 0.0},
        {"MONTH(CTOD(\"\"))", 0.0},
        {"DAY(CTOD(\"\"))", 0.0},
        {"DOW(CTOD(\"13/12/2026\"))", 1.0},
        {"DOW(CTOD(\"19/12/2026\"))", 7.0},
        {"DTOS(CTOD(\"05/06/2017\"))", "20170605"},
        {"DTOS(CTOD(\"\"))", "        "},
        {"DTOC(CTOD(\"5/6/2017\"))", "05/06/2017"},
        {"DTOC(CTOD(\"\"))", "  /  /    "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(expr::fixture::evaluate(c.text), c.expected);
    }
}

TEST(DateFunctions, DateIsToday)
{
    // Reading today before and after the evaluation lets the test pass even if midnight falls in
    // between.
    const Date before = Date::today();
    const Value today = expr::fixture::evaluate("DATE()");
    const Date after = Date::today();
    ASSERT_TRUE(today.isDate());
    EXPECT_TRUE(today.date() == before || today.date() == after);
}
