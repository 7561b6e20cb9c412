// SPDX-License-Identifier: MIT
#include "dbf/expr/operators.h"

#include "test_environment.h"

#include <gtest/gtest.h>

using namespace bora;
using namespace bora::dbf;
using namespace bora::dbf::expr;
using bora::dbf::expr::fixture::TestEnvironment;

namespace {

struct ValueCase {
    const char* text;
    Value expected;
};

// Dereferences the optional without a check, so only valid dates may be passed.
Date ymd(int y, int m, int d) { return *Date::fromYmd(y, m, d); }

void expectValues(const std::vector<ValueCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each text is evaluated in its own empty environment.
        EXPECT_EQ(fixture::evaluate(c.text), c.expected);
    }
}

} // namespace

TEST(Operators, MismatchedTypesAreArgumentErrors)
{
    // Each operator is given a type it refuses; a date minus a number is accepted but a number
    // minus a date is not.
    static constexpr const char* kCases[] = {
        "\"A\" + 1", "1 + \"A\"", "\"A\" * 2", "\"A\" = 1", "1 < CTOD(\"\")", ".T. .AND. 1", "1 .OR. .T.",
        "!\"x\"", "-\"x\"", "+.T.", "1 $ \"1\"", "CTOD(\"\") + \"x\"", "CTOD(\"\") * 2", "\"x\" < .T.",
        "\"x\" - 1", "1 - CTOD(\"\")",
    };
    for (const char* text : kCases) {
        SCOPED_TRACE(text);
        TestEnvironment env;
        // Evaluation is run as well, so errors raised while evaluating are caught too.
        const ErrorInfo info = fixture::errorOf(text, env, true);
        EXPECT_EQ(info.subsystem, "EXPR");
        EXPECT_EQ(info.genCode, gencode::kArgument);
        // The error's operation holds the whole expression text.
        EXPECT_EQ(info.operation, text);
    }
}

TEST(Operators, TextsJoinSubtractAndCompareNonExactly)
{
    // Cases: "-" joins the texts after moving the left side's trailing spaces to the end ("AB  " -
    // "CD" gives "ABCD  "). "=" holds when the right text is a prefix of the left, so an empty
    // right text matches anything, but "AB" = "AB " fails. "==" wants identical bytes. Comparing
    // is case-sensitive, and ">" agrees with "=": "ABC" > "AB" is false but >= is true. "$" looks
    // for the left text inside the right one; an empty left text is never found.
    expectValues({
        {"\"AB  \" + \"CD\"", "AB  CD"},
        {"\"AB  \" - \"CD\"", "ABCD  "},
        {"\"    \" - \"X\"", "X    "},
        {"\"AB\" - \"  \"", "AB  "},
        {"\"\" - \"\"", ""},
        {"\"a\" + [\"] + 'b'", "a\"b"},
        {"\"ABC\" = \"AB\"", true},
        {"\"AB\" = \"ABC\"", false},
        {"\"ABC\" = \"\"", true},
        {"\"\" = \"A\"", false},
        {"\"\" = \"\"", true},
        {"\"AB \" = \"AB\"", true},
        {"\"AB\" = \"AB \"", false},
        {"\"ab\" = \"AB\"", false},
        {"\"ABC\" == \"AB\"", false},
        {"\"AB \" == \"AB\"", false},
        {"\"AB\" == \"AB\"", true},
        {"\"ABC\" != \"AB\"", false},
        {"\"ABC\" <> \"ABD\"", true},
        {"\"A\" # \"B\"", true},
        {"\"ABC\" > \"AB\"", false},
        {"\"ABC\" >= \"AB\"", true},
        {"\"AB\" < \"ABC\"", true},
        {"\"AB\" <= \"ABC\"", true},
        {"\"B\" > \"A\"", true},
        {"\"\xE9\" > \"z\"", true}, // compared as unsigned bytes
        {"\"BC\" $ \"ABCD\"", true},
        {"\"\" $ \"ABC\"", false},
        {"\"X\" $ \"\"", false},
        {"\"abc\" $ \"ABC\"", false},
    });
}

TEST(Operators, NumbersWithDivisionByZeroGivingZero)
{
    // Division or modulo by zero gives 0 instead of an error, and % takes the sign of the
    // dividend: -5 % 3 is -2.
    expectValues({
        {"7 / 2", 3.5},
        {"1 / 0", 0.0},
        {"-1 / 0", 0.0},
        {"-5 % 3", -2.0},
        {"5 % 0", 0.0},
        {"2 * -3", -6.0},
        {"1 - 2 - 3", -4.0},
        {"-(1 + 2)", -3.0},
        {"1.5 + .5", 2.0},
        {"10 >= 10", true},
        {"10 > 10", false},
        {"-1 < 0", true},
        {"3 = 3.0", true},
        {"3 == 3", true},
        {"3 != 3", false},
    });
}

TEST(Operators, DatesAndLogicals)
{
    // Adding or subtracting a number moves a date by days; two dates subtract to a count of days,
    // and 2024 gives 29 for February. CTOD reads day/month/year. An empty date sorts before any
    // date, and adding days to it leaves it empty.
    expectValues({
        {"CTOD(\"01/03/2024\") - 1", ymd(2024, 2, 29)},
        {"1 + CTOD(\"31/12/2023\")", ymd(2024, 1, 1)},
        {"CTOD(\"01/03/2024\") - CTOD(\"01/02/2024\")", 29.0},
        {"CTOD(\"\") < CTOD(\"01/01/1990\")", true},
        {"CTOD(\"\") + 5 = CTOD(\"\")", true},
        {"CTOD(\"31/12/2023\") + 1 = CTOD(\"01/01/2024\")", true},
        {"CTOD(\"02/01/2024\") > CTOD(\"31/12/2023\")", true},
        {".F. < .T.", true},
        {".T. = .T.", true},
        {".T. != .F.", true},
        {".T. .AND. .F.", false},
        {".F. .OR. .T.", true},
        {"!.F.", true},
        {".not. .t.", false},
        {".t. .and. .t. .or. .f.", true},
    });
}

TEST(Operators, LogicalOperatorsEvaluateOnlyWhatDecides)
{
    // Only the deciding operand and the chosen IIF branch are evaluated, so the type errors in the
    // other parts never fire.
    expectValues({
        {".F. .AND. 1", false},
        {".T. .OR. \"x\"", true},
        {"IIF( .T., 1, \"x\" + 1 )", 1.0},
        {"IIF( 1 > 2, \"x\" * 2, \"b\" )", "b"},
    });
}
