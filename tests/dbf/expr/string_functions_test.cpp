// SPDX-License-Identifier: MIT
#include "core/ansi.h"
#include "dbf/expr/text_case.h"

#include "test_environment.h"

#include <gtest/gtest.h>

using namespace bora;
using namespace bora::dbf;
using bora::dbf::expr::fixture::TestEnvironment;

namespace {

struct TextCase {
    const char* text;
    Value expected;
};

void expectValues(const std::vector<TextCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(expr::fixture::evaluate(c.text), c.expected);
    }
}

} // namespace

TEST(StringFunctions, WrongArgumentsAreErrors)
{
    // Cases: wrong argument types, required arguments left empty (including SUBSTR's start), and
    // results that would be too long (SPACE 70000, REPLICATE 80000 bytes, PADR 100000).
    static constexpr const char* kCases[] = {
        "UPPER(1)", "LOWER(.T.)", "TRIM(1)", "SUBSTR(\"abc\", \"1\")", "SUBSTR(\"abc\", , 1)", "LEFT(\"abc\", \"1\")",
        "LEFT(\"abc\", )", "PADR(\"a\", )", "LEN(5)", "SPACE(70000)", "REPLICATE(\"ab\", 40000)", "PADR(\"a\", 100000)", "AT(1, \"a\")",
    };
    for (const char* text : kCases) {
        SCOPED_TRACE(text);
        TestEnvironment env;
        const ErrorInfo info = expr::fixture::errorOf(text, env, true);
        // Only the generic code is checked, whether the error comes from compiling or from
        // evaluating.
        EXPECT_EQ(info.genCode, gencode::kArgument);
    }
}

TEST(StringFunctions, UpperAndLowerFollowTheCodePage)
{
    expectValues({
        {"UPPER(\"abc xyz 09\")", "ABC XYZ 09"},
        {"UPPER(\"\")", ""},
        {"LOWER(\"ABC xyz\")", "abc xyz"},
    });
    // ansi() gives single-byte code-page text, so each accented letter maps to the capital at its
    // matching position.
    const std::string lowers = ansi("àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ");
    const std::string uppers = ansi("ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ");
    EXPECT_EQ(expr::fixture::evaluate("UPPER([" + lowers + "])"), Value(uppers));
    EXPECT_EQ(expr::fixture::evaluate("LOWER([" + uppers + "])"), Value(lowers));
    // Letters without a single-byte capital, and the signs in the letter range, stay.
    EXPECT_EQ(expr::fixture::evaluate("UPPER([" + ansi("šœžÿßµ÷×") + "])"), Value(ansi("ŠŒŽŸßµ÷×")));
    // € has no lower-case form and stays as it is.
    EXPECT_EQ(expr::fixture::evaluate("LOWER([" + ansi("ŠŒŽŸ€") + "])"), Value(ansi("šœžÿ€")));
    // Every byte that UPPER changes must come back from LOWER, so the two mappings undo each
    // other.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (expr::upperAnsi(c) != c) {
            EXPECT_EQ(expr::lowerAnsi(expr::upperAnsi(c)), c) << "byte " << b;
        }
    }
}

TEST(StringFunctions, TrimCutAndPad)
{
    // Cases: TRIM and RTRIM are the same. For SUBSTR, a start of 0 counts as 1, and a negative
    // start counts from the end, clamped at the first byte. A length of zero or less gives empty
    // text, and a length past the end is cut. LEFT and RIGHT give empty text for negative counts
    // and the whole text for counts past its length. AT counts from 1, and 0 means not found or an
    // empty search text. PADR and PADL cut longer text from the right, so PADL("abcd", 2) keeps
    // "ab".
    expectValues({
        {"TRIM(\"  a  \")", "  a"},
        {"RTRIM(\"  a  \")", "  a"},
        {"LTRIM(\"  a  \")", "a  "},
        {"ALLTRIM(\"  a b  \")", "a b"},
        {"ALLTRIM(\"   \")", ""},
        {"TRIM(\"\")", ""},
        {"SUBSTR(\"HELLO\", 2, 3)", "ELL"},
        {"SUBSTR(\"HELLO\", 2)", "ELLO"},
        {"SUBSTR(\"HELLO\", 0, 2)", "HE"},
        {"SUBSTR(\"HELLO\", -3)", "LLO"},
        {"SUBSTR(\"HELLO\", -9, 2)", "HE"},
        {"SUBSTR(\"HELLO\", 6)", ""},
        {"SUBSTR(\"HELLO\", 2, 0)", ""},
        {"SUBSTR(\"HELLO\", 2, -1)", ""},
        {"SUBSTR(\"HELLO\", 4, 99)", "LO"},
        {"SUBSTR(\"\", 1)", ""},
        {"LEFT(\"HELLO\", 2)", "HE"},
        {"LEFT(\"HELLO\", 0)", ""},
        {"LEFT(\"HELLO\", -1)", ""},
        {"LEFT(\"HI\", 5)", "HI"},
        {"RIGHT(\"HELLO\", 2)", "LO"},
        {"RIGHT(\"HI\", 5)", "HI"},
        {"RIGHT(\"HI\", -1)", ""},
        {"LEN(\"\")", 0.0},
        {"LEN(\"ab \")", 3.0},
        {"AT(\"L\", \"HELLO\")", 3.0},
        {"AT(\"\", \"HELLO\")", 0.0},
        {"AT(\"Z\", \"HELLO\")", 0.0},
        {"SPACE(3)", "   "},
        {"SPACE(-1)", ""},
        {"REPLICATE(\"ab\", 3)", "ababab"},
        {"REPLICATE(\"ab\", 0)", ""},
        {"REPLICATE(\"\", 5)", ""},
        {"PADR(\"ab\", 4)", "ab  "},
        {"PADR(\"abcdef\", 3)", "abc"},
        {"PADL(\"7\", 3, \"0\")", "007"},
        {"PADL(\"abcd\", 2)", "ab"},
    });
}

TEST(StringFunctions, EmptyAndIifTakeAnyType)
{
    // EMPTY takes each type: blank text, zero, an empty date and .F. all count as empty.
    expectValues({
        {"EMPTY(\"  \")", true},
        {"EMPTY(\"\")", true},
        {"EMPTY(\" x\")", false},
        {"EMPTY(0)", true},
        {"EMPTY(-1)", false},
        {"EMPTY(CTOD(\"\"))", true},
        {"EMPTY(CTOD(\"01/01/2000\"))", false},
        {"EMPTY(.F.)", true},
        {"EMPTY(.T.)", false},
        {"IIF(1 > 2, \"a\", \"b\")", "b"},
        {"IIF(EMPTY(\"\"), 1, 2)", 1.0},
    });
}
