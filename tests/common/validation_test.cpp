// SPDX-License-Identifier: MIT
// Tax codes, VAT numbers, e-mail addresses, times of day and calendar questions.
#include "common/validation/calendar.h"
#include "common/validation/fiscal_codes.h"
#include "common/validation/text_checks.h"

#include <gtest/gtest.h>

namespace bora::common {
namespace {

struct CheckCase {
    const char* input;
    bool expected;
};

// Valid codes below were made with the check-character rules themselves:
// tax code: sum over positions 1-15 (odd positions through the odd-position table,
// even positions by plain value), check letter = 'A' + sum % 26;
// VAT number: odd positions add d, even positions the digit sum of 2d, check = (10 - sum % 10) % 10.
TEST(ISCOD, TableOfCodes)
{
    constexpr CheckCase kCases[] = {
        {"RSSMRA80A01H501", false},       // 15 characters
        {"RSSMRA80A011501O", false},      // digit at position 12, check letter computed for it
        {"RSSMRA80A01H501A", false},      // wrong check letter
        {"RSSMRA80A01H50-U", false},      // not a letter or digit
        {"RSSMRA 0A01H501U", false},      // inner blank
        {"RSSMRA80A01H5019", false},      // check character is a digit
        {"RSSMRA80A01H501U", true},
        {"rssmra80a01h501u", true},       // case is ignored
        {"RSSMRA80A01H501U   ", true},    // trailing blanks
        {"RSSMRAULALMHRLMD", true},       // digits replaced by letters
        {"BNCLRA85T41F205Y", true},
        {"VRDGPP70A01L219K", true},
        {"12345678903", true},            // a company's VAT number as tax code
        {"12345678904", false},
        {"00000000000", false},
        {"", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(ISCOD(c.input), c.expected);
    }
}

TEST(ISCOD, ElevenCharactersBehaveAsIsiva)
{
    for (const char* code : {"01234567897", "01234567890", "A2345678907", "00000000000", "98765432103",
                             "1\xE9" "345678906"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ISCOD(code), ISIVA(code));
    }
}

TEST(ISIVA, TableOfNumbers)
{
    constexpr CheckCase kCases[] = {
        {"00000000000", false},  // check digit computes as 0, yet refused
        {"0123456789", false},
        {"123456789031", false},
        {"1234567890 ", false},  // 10 characters once trimmed
        {"12345678904", false},
        {"", false},
        {"01234567897", true},
        {"12345678903", true},
        {"00000000018", true},
        {"98765432103", true},
        {"12345678903  ", true},
        {"A2345678907", true},   // a letter enters the sum with its distance from '0'
        // An accented letter (byte 0xE9) enters with its unsigned code's distance from '0'.
        {"\xE9" "2345678909", true},
        {"1\xE9" "345678906", true},
        {"\xE9" "2345678900", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(ISIVA(c.input), c.expected);
    }
}

TEST(ISEMAIL, TableOfAddresses)
{
    constexpr CheckCase kCases[] = {
        {"", false},
        {"mario.rossi", false},         // no at sign
        {"mario@rossi", false},         // no point
        {"mario@rossi.", false},        // ends with a point
        {"mario@rossi.   ", false},     // ... also before trailing blanks
        {"mario @rossi.it", false},     // inner blank
        {" mario@rossi.it", false},     // leading blank
        {"mario@rossi\xEC.it", false},  // accented letter
        {"mario#1@rossi.it", false},
        {"mario.rossi@example.it", true},
        {"mario@rossi.it   ", true},
        {"o'neil_x-y@a.b", true},
        {"@.a", true},                  // nothing else is examined
        {"a@@b..c", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(ISEMAIL(c.input), c.expected);
    }
}

TEST(ISTIME, TableOfTimes)
{
    constexpr CheckCase kCases[] = {
        {"24:00", false},
        {"12:60", false},
        {"12:00:60", false},
        {"12: 0", false},
        {" 9:30", false},
        {"99:99", false},
        {"23:59", true},
        {"00:00", true},
        {"9:30", true},      // hours 9, minutes read from "0"
        {"12:30:59", true},
        {"12.30", true},     // separators are not examined
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(ISTIME(c.input), c.expected);
    }
}

bora::Date ymd(int y, int m, int d) { return *bora::Date::fromYmd(y, m, d); }

TEST(ISLEAP, YearsAndDates)
{
    EXPECT_FALSE(ISLEAP(1900));
    EXPECT_TRUE(ISLEAP(2000));
    EXPECT_TRUE(ISLEAP(2024));
    EXPECT_FALSE(ISLEAP(2023));
    EXPECT_FALSE(ISLEAP(2100));
    EXPECT_TRUE(ISLEAP(ymd(2024, 7, 1)));
    EXPECT_FALSE(ISLEAP(ymd(2025, 2, 1)));
}

TEST(MDAYS, LengthOfEachMonth)
{
    constexpr int kDays2025[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(MDAYS(ymd(2025, m, 15)), kDays2025[m - 1]);
    }
    EXPECT_EQ(MDAYS(ymd(1900, 2, 1)), 28);
    EXPECT_EQ(MDAYS(ymd(2000, 2, 28)), 29);
    EXPECT_EQ(MDAYS(ymd(2024, 2, 10)), 29);
    EXPECT_EQ(MDAYS(bora::Date()), 0);
}

TEST(MDAYS, GivesTheEndOfTheMonth)
{
    const bora::Date d = ymd(2024, 2, 10);
    EXPECT_EQ(d.addDays(MDAYS(d) - d.day()), ymd(2024, 2, 29));
}

} // namespace
} // namespace bora::common
