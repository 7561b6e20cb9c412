// SPDX-License-Identifier: MIT
#include "test_environment.h"

#include <gtest/gtest.h>

using namespace bora;
using namespace bora::dbf;
using bora::dbf::expr::fixture::TestEnvironment;

namespace {

struct NumberCase {
    const char* text;
    Value expected;
};

// Every case is compiled and evaluated against the same `env`, so field values set by the caller
// are seen by all of them.
void expectValues(TestEnvironment& env, const std::vector<NumberCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(expr::fixture::evaluate(c.text, env), c.expected);
    }
}

} // namespace

TEST(NumericFunctions, WrongArgumentsAreErrors)
{
    // Each case passes a wrong type or a width out of range; errorOf runs them, so an error raised
    // only on evaluation is caught too.
    static constexpr const char* kCases[] = {"STR(\"1\")", "STR(1, \"2\")", "STR(1, 99999)", "VAL(1)", "INT(\"1\")",
                                             "ROUND(1, \"a\")", "STRZERO(\"1\", 2)"};
    for (const char* text : kCases) {
        SCOPED_TRACE(text);
        TestEnvironment env;
        EXPECT_EQ(expr::fixture::errorOf(text, env, true).genCode, gencode::kArgument);
    }
}

TEST(NumericFunctions, StrPadsRoundsAndOverflows)
{
    TestEnvironment env;
    env.set("numero", Value::fieldNumber(7, 5, 0));
    // Width 11 with 2 decimals: STR(prezzo) gives "    1234.50", which is 11 bytes.
    env.set("prezzo", Value::fieldNumber(1234.5, 11, 2));
    env.set("negativo", Value::fieldNumber(-3, 3, 0));
    // Cases: plain numbers default to width 10; integers that do not fit become stars of the
    // width. A literal with a fraction also gets 2 decimals ("         2.50"). Halves round away
    // from zero (2.5 to 3, -2.5 to -3), and 2.675 and 1.005 round up despite their binary form.
    // -0.4 gives "0" with no minus. A width of 0 or less counts as omitted, and negative decimals
    // count as 0. Arithmetic drops the field width, so numero + 1 is back at 10. STRZERO puts the
    // minus before the zeros.
    expectValues(env, {
        {"STR(7)", "         7"},
        {"STR(-7)", "        -7"},
        {"STR(0)", "         0"},
        {"STR(1234567890)", "1234567890"},
        {"STR(12345678901)", "**********"},
        {"STR(-123456789)", "-123456789"},
        {"STR(-1234567890)", "**********"},
        {"STR(2.5)", "         2.50"},
        {"STR(2.5, 5)", "    3"},
        {"STR(-2.5, 5)", "   -3"},
        {"STR(2.675, 6, 2)", "  2.68"},
        {"STR(1.005, 4, 2)", "1.01"},
        {"STR(-0.4, 3)", "  0"},
        {"STR(-0.004, 5, 2)", " 0.00"},
        {"STR(123, 2)", "**"},
        {"STR(123, 3)", "123"},
        {"STR(1.5, 3, 2)", "***"},
        {"STR(5, 0)", "         5"},
        {"STR(5, -3)", "         5"},
        {"STR(5, 3, -1)", "  5"},
        {"STR(1, , 2)", "      1.00"},
        {"STR(YEAR(CTOD(\"05/06/2017\")), 4)", "2017"},
        {"STR(numero)", "    7"},
        {"STR(prezzo)", "    1234.50"},
        {"STR(prezzo, 8)", "    1235"},
        {"STR(prezzo, 9, 1)", "   1234.5"},
        {"STR(negativo)", " -3"},
        {"STR(-negativo)", "  3"},
        {"STR(numero + 1)", "         8"},
        {"STRZERO(7, 5)", "00007"},
        {"STRZERO(-7, 5)", "-0007"},
        {"STRZERO(2.5, 6, 2)", "002.50"},
        {"STRZERO(123456, 5)", "*****"},
        {"STRZERO(numero)", "00007"},
    });
}

TEST(NumericFunctions, ValIntRoundAbs)
{
    TestEnvironment env;
    // VAL skips leading spaces and reads the longest number it can: "  -7abc" gives -7, "1.2.3"
    // gives 1.2, and text with no number gives 0. ROUND with negative places rounds to tens or
    // hundreds, so 1250 at -2 gives 1300, the half going away from zero.
    expectValues(env, {
        {"VAL(\"12.5\")", 12.5},
        {"VAL(\"  -7abc\")", -7.0},
        {"VAL(\"abc\")", 0.0},
        {"VAL(\"\")", 0.0},
        {"VAL(\"   \")", 0.0},
        {"VAL(\"1.2.3\")", 1.2},
        {"VAL(\"+.5\")", 0.5},
        {"VAL(\"    7\")", 7.0},
        {"INT(-2.7)", -2.0},
        {"INT(2.7)", 2.0},
        {"ABS(-3)", 3.0},
        {"ROUND(2.675, 2)", 2.68},
        {"ROUND(-2.5, 0)", -3.0},
        {"ROUND(1250, -2)", 1300.0},
        {"ROUND(0.4, 0)", 0.0},
    });
}
