// SPDX-License-Identifier: MIT
// Numbers, texts and dates shown through pictures.
#include "common/format/transform.h"

#include <gtest/gtest.h>

#include <limits>

namespace bora::common {
namespace {

using bora::Value;

struct NumberCase {
    const char* picture;
    double value;
    const char* expected;
};

TEST(Transform, NumbersThroughTemplates)
{
    // The result is as long as the template, and digits are right-aligned behind blanks. E swaps
    // ',' and '.'. For rounding, 2.675 is stored in binary just below 2.675, yet it shows as 2,68.
    // Likewise 0.1 + 0.2 is stored as 0.30000000000000004 and shows 0,30.
    constexpr NumberCase kCases[] = {
        // Overflow: every digit position becomes '*', and the text begins with '*'.
        {"@E 99,999,999.99", 100000000.0, "**.***.***,**"},
        {"@E 99,999,999.99", 99999999.995, "**.***.***,**"},   // rounding carries into overflow
        {"@E 99,999,999.99", -99999999.99, "**.***.***,**"},   // no room for the sign
        {"99,999,999.99", 1e300, "**,***,***.**"},
        {"@Z 99%", 150.0, "**%"},
        {"@Z 99%", -12.5, "**%"},                               // -13 leaves no room for '-'
        // European notation, separators only with a digit on their left.
        {"@E 99,999,999.99", 1234.5, "     1.234,50"},
        {"@E 99,999,999.99", 0.0, "         0,00"},
        {"@E 99,999,999.99", 99999999.99, "99.999.999,99"},
        {"@E 99,999,999.99", -1234.567, "    -1.234,57"},
        {"@E 99,999,999.99", -9999999.99, "-9.999.999,99"},   // sign on a separator position
        {"@E 99,999,999.99", -999999.99, "  -999.999,99"},
        {"@E 99,999", 123.0, "   123"},
        {"99,999,999.99", 1234.5, "     1,234.50"},
        // Rounding half away from zero, decided on the decimal value a person typed.
        {"@E 99,999,999.99", 1234.565, "     1.234,57"},
        {"@E 99,999,999.99", 1.005, "         1,01"},
        {"@E 99,999,999.99", 2.675, "         2,68"},
        {"@E 99,999,999.99", -0.005, "        -0,01"},
        {"@E 99,999,999.99", 0.1 + 0.2, "         0,30"},
        {"@E 99,999,999.99", 3 * 1.115, "         3,35"},
        {"@E 99,999,999.99", -0.004, "         0,00"},   // no sign on a shown zero
        {"9999", 2.5, "   3"},
        {"9999", -2.5, "  -3"},
        {"99.9", 0.25, " 0.3"},
        // Blank when zero, literals kept.
        {"@EZ 99,999,999.99", 0.0, "             "},
        {"@Z 99%", 0.0, "   "},
        {"@Z 99%", 5.0, " 5%"},
        {"@Z 99%", -5.0, "-5%"},
        {"@Z 99%", 12.5, "13%"},
        {"@Z 99999", 42.0, "   42"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.value));
        // A plain Value(double) has no field width, so the layout comes only from the picture
        // text, which transform parses itself.
        EXPECT_EQ(transform(Value(c.value), c.picture), c.expected);
    }
}

TEST(Transform, NonFiniteNumbersOverflow)
{
    // Infinity and NaN take the overflow path. Each digit position becomes '*' and the point
    // stays, which gives four characters for "99.9".
    EXPECT_EQ(transform(Value(std::numeric_limits<double>::infinity()), "99.9"), "**.*");
    EXPECT_EQ(transform(Value(std::numeric_limits<double>::quiet_NaN()), "99.9"), "**.*");
}

TEST(Transform, FunctionOnlyNumberPictureUsesTheFieldOrTenPositions)
{
    // With no template, the layout comes from the field. Width 2 with 0 decimals shows 5 as " 5",
    // and width 5 with 2 decimals gives "12.50", with E turning the point into a comma. A computed
    // value gets ten integer positions plus its decimals: 7 takes 10 characters, and -7.25 takes
    // 13.
    EXPECT_EQ(transform(Value::fieldNumber(5, 2, 0), "@Z"), " 5");
    EXPECT_EQ(transform(Value::fieldNumber(0, 2, 0), "@Z"), "  ");
    EXPECT_EQ(transform(Value::fieldNumber(12.5, 5, 2), "@Z"), "12.50");
    EXPECT_EQ(transform(Value::fieldNumber(12.5, 5, 2), "@EZ"), "12,50");
    EXPECT_EQ(transform(Value::fieldNumber(123.0, 2, 0), "@Z"), "**");
    EXPECT_EQ(transform(Value(7), "@Z"), "         7");
    EXPECT_EQ(transform(Value(-7.25), ""), "        -7.25");
    EXPECT_EQ(transform(Value(1234567), ""), "   1234567");
}

TEST(Transform, FitsPictureAgreesWithTheStars)
{
    const Picture amount = Picture::parse("@E 99,999,999.99");
    // fitsPicture applies the same rounding as transform. 99999999.995 rounds to 100000000 and
    // does not fit. -9999999.99 fits because the sign takes the leading separator position. -5
    // leaves no room for the sign in "9".
    EXPECT_TRUE(fitsPicture(99999999.99, amount));
    EXPECT_FALSE(fitsPicture(99999999.995, amount));
    EXPECT_FALSE(fitsPicture(1e8, amount));
    EXPECT_TRUE(fitsPicture(-9999999.99, amount));
    EXPECT_FALSE(fitsPicture(-5, Picture::parse("9")));
}

TEST(Transform, ReadNumberUndoesTheShownText)
{
    const Picture amount = Picture::parse("@ZE 99,999,999.99");
    for (const double v : {0.0, 1234.5, -1234.57, 99999999.99, 0.07}) {
        SCOPED_TRACE(v);
        // readNumber undoes transform for the same picture. It drops the grouping separators and
        // literals and takes the decimal mark from the E function. Empty or blanked text, as Z
        // shows zero, reads as 0. Stray characters, a misplaced sign, two decimal marks or a lone
        // '-' give nullopt.
        EXPECT_EQ(readNumber(transform(Value(v), amount), amount), v);
    }
    EXPECT_EQ(readNumber("1234,5", amount), 1234.5);    // typed with the decimal comma
    EXPECT_EQ(readNumber("  -12", amount), -12.0);
    EXPECT_EQ(readNumber("", amount), 0.0);
    EXPECT_EQ(readNumber(" 5%", Picture::parse("@Z 99%")), 5.0);
    // Without E, the comma groups digits and the point marks decimals.
    EXPECT_EQ(readNumber("1,234.5", Picture::parse("99,999.99")), 1234.5);
    for (const char* bad : {"12a", "1-2", "1,2,3", "-", "1.234.5x"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(readNumber(bad, amount), std::nullopt);
    }
}

// Text goes through the template position by position. '!' upper-cases letters, and the result is
// padded with blanks or cut to the template length. With alternatives, the template chosen by the
// first character sets that length, so the eleven-digit text loses its trailing blanks.
TEST(Transform, TextsThroughTemplates)
{
    struct Case {
        const char* picture;
        const char* text;
        const char* expected;
    };
    constexpr Case kCases[] = {
        {"@! AA", "mi", "MI"},
        {"@! AAAAAA99A99A999A", "rssmra80a01h501u", "RSSMRA80A01H501U"},
        {kTaxCodePicture, "rssmra80a01h501u", "RSSMRA80A01H501U"},
        {kTaxCodePicture, "01234567890     ", "01234567890"},
        {"99:99", "09:30", "09:30"},
        {"99999", "201", "201  "},        // padded to the template
        {"AA", "MIL", "MI"},              // cut to the template
        {"@!", "via roma, 1", "VIA ROMA, 1"},
        {"@! AA", "\xE0x", "\xE0X"},      // only ASCII letters change case
        {"", "as is", "as is"},
        {"@Z", "0", "0"},                 // Z concerns numbers only
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.picture) + " " + c.text);
        EXPECT_EQ(transform(Value(c.text), c.picture), c.expected);
    }
}

TEST(Transform, DatesLogicalsAndNil)
{
    // Dates show as dd/mm/yyyy with @E as with @Z, and an empty date keeps its slashes with blanks
    // between. Logicals show as T or F. An empty Value gives empty text.
    EXPECT_EQ(transform(Value(*bora::Date::fromYmd(2026, 12, 5)), "@E"), "05/12/2026");
    EXPECT_EQ(transform(Value(bora::Date()), "@Z"), "  /  /    ");
    EXPECT_EQ(transform(Value(true), ""), "T");
    EXPECT_EQ(transform(Value(false), ""), "F");
    EXPECT_EQ(transform(Value(), "@!"), "");
}

} // namespace
} // namespace bora::common
