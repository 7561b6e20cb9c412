// SPDX-License-Identifier: MIT
// Reading pictures and the entry rules of their templates.
#include "common/format/picture.h"

#include <gtest/gtest.h>

namespace bora::common {
namespace {

// The function letters after '@' are read in any order and either case, up to the first blank.
// What follows that blank is the template. A picture without '@' is all template. hasTemplate is
// true exactly when the template text is not empty.
TEST(Picture, ReadsFunctionsAndTemplate)
{
    struct Case {
        const char* text;
        bool european, blankZero, upperCase;
        const char* tmpl;
    };
    constexpr Case kCases[] = {
        {"@ZE 99,999,999.99", true, true, false, "99,999,999.99"},
        {"@EZ 99,999,999.99", true, true, false, "99,999,999.99"},
        {"@E 99,999,999.99", true, false, false, "99,999,999.99"},
        {"@Z 99%", false, true, false, "99%"},
        {"@Z", false, true, false, ""},
        {"@Z ", false, true, false, ""},
        {"@!", false, false, true, ""},
        {"@! AA", false, false, true, "AA"},
        {"@ez 999", true, true, false, "999"},
        {"99:99", false, false, false, "99:99"},
        {"", false, false, false, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        const Picture p = Picture::parse(c.text);
        EXPECT_EQ(p.european(), c.european);
        EXPECT_EQ(p.blankZero(), c.blankZero);
        EXPECT_EQ(p.upperCase(), c.upperCase);
        EXPECT_EQ(p.templateText(), c.tmpl);
        EXPECT_EQ(p.hasTemplate(), *c.tmpl != '\0');
    }
}

TEST(Picture, TaxCodeFieldRefusesDigitsInTheFirstSixPositionsAndUpperCasesLetters)
{
    // 'A' positions take only letters and '9' positions only digits. acceptTyped gives nullopt to
    // refuse, or the character to store, upper-cased by '!'. Here positions 6 and 7 are '9' and
    // position 8 is 'A'. The template has 16 positions, so index 16 lies beyond it.
    const Picture p = Picture::parse("@! AAAAAA99A99A999A");
    for (std::size_t pos = 0; pos < 6; ++pos) {
        SCOPED_TRACE(pos);
        EXPECT_EQ(p.textSlot(pos), SlotKind::Letter);
        EXPECT_EQ(p.acceptTyped(pos, '1'), std::nullopt);
        EXPECT_EQ(p.acceptTyped(pos, 'r'), 'R');
    }
    EXPECT_EQ(p.acceptTyped(6, '8'), '8');
    EXPECT_EQ(p.acceptTyped(6, 'x'), std::nullopt);
    EXPECT_EQ(p.acceptTyped(8, 'a'), 'A');
    EXPECT_EQ(p.acceptTyped(6, '\xE0'), std::nullopt);  // accented letters are not letters here
    EXPECT_FALSE(p.isEditable(16));                      // past the template
}

// Alternative templates: the first character chooses; the functions hold for each alternative.
TEST(Picture, TaxCodeAlternativesFollowTheFirstCharacter)
{
    // alternativeFor chooses by the first character of the text. Empty or blank text, or a leading
    // letter, picks the first template, and a leading digit picks the eleven-digit one. A first
    // character no alternative takes falls back to the first template. The chosen picture keeps
    // '!' and has no alternatives of its own.
    const Picture p = Picture::parse(kTaxCodePicture);
    EXPECT_TRUE(p.hasAlternatives());
    EXPECT_EQ(p.templateText(), "AAAAAA99A99A999A");
    struct Case {
        const char* text;
        const char* tmpl;
    } const cases[] = {
        {"", "AAAAAA99A99A999A"},
        {"                ", "AAAAAA99A99A999A"},
        {"RSSMRA80A01H501U", "AAAAAA99A99A999A"},
        {"rss", "AAAAAA99A99A999A"},
        {"01234567890     ", "99999999999"},
        {"-123", "AAAAAA99A99A999A"},  // no alternative takes it: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Picture chosen = p.alternativeFor(c.text);
        EXPECT_EQ(chosen.templateText(), c.tmpl);
        EXPECT_FALSE(chosen.hasAlternatives());
        EXPECT_TRUE(chosen.upperCase());
    }
    // alternativeStartingWith tests one character and gives an empty optional when no alternative
    // takes it, unlike alternativeFor, which falls back.
    EXPECT_EQ(p.alternativeStartingWith('7')->templateText(), "99999999999");
    EXPECT_FALSE(p.alternativeStartingWith('-').has_value());
    EXPECT_FALSE(Picture::parse("@! AA").hasAlternatives());
    // Without alternatives, alternativeFor gives the picture's own template, even for text that
    // template would refuse.
    EXPECT_EQ(Picture::parse("@! AA").alternativeFor("12").templateText(), "AA");
}

TEST(Picture, LiteralsAreSkippedAndLettersKeepTheirCaseWithoutBang)
{
    // A literal position such as ':' is not editable and refuses every typed character, even the
    // literal itself. Typing goes on at the next digit position, 3.
    const Picture time = Picture::parse("99:99");
    EXPECT_EQ(time.textSlot(2), SlotKind::Literal);
    EXPECT_FALSE(time.isEditable(2));
    EXPECT_EQ(time.acceptTyped(2, ':'), std::nullopt);
    EXPECT_EQ(time.acceptTyped(3, '4'), '4');

    // Without '!', letters keep their case. In a template used for text, ',' and '.' are plain
    // literals. In number templates they act as separators.
    EXPECT_EQ(Picture::parse("AA").acceptTyped(0, 'm'), 'm');
    EXPECT_EQ(Picture::parse("9,9.9").textSlot(1), SlotKind::Literal);  // ',' and '.' in text
}

TEST(Picture, WithoutTemplateEveryPositionTakesAnyCharacter)
{
    // With no template every position counts, so position 40 is still Any. A default Picture
    // stores any character unchanged.
    const Picture upper = Picture::parse("@!");
    EXPECT_EQ(upper.textSlot(40), SlotKind::Any);
    EXPECT_EQ(upper.acceptTyped(40, 'q'), 'Q');
    EXPECT_EQ(upper.acceptTyped(0, '-'), '-');
    EXPECT_EQ(Picture().acceptTyped(3, 'q'), 'q');
}

TEST(Picture, CountsDigitPositionsAroundThePoint)
{
    // integerDigits counts the '9's before the point, and separators are not counted.
    // decimalDigits counts the '9's after it. "99%" has no point, so it has 0 decimals.
    const Picture amount = Picture::parse("@E 99,999,999.99");
    EXPECT_EQ(amount.integerDigits(), 8);
    EXPECT_EQ(amount.decimalDigits(), 2);
    const Picture percent = Picture::parse("@Z 99%");
    EXPECT_EQ(percent.integerDigits(), 2);
    EXPECT_EQ(percent.decimalDigits(), 0);
}

} // namespace
} // namespace bora::common
