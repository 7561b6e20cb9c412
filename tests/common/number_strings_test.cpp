// SPDX-License-Identifier: MIT
// NSTR, ZSTR and ENSTR: pictures sized from the value or from the given width.
#include "common/format/number_strings.h"

#include <gtest/gtest.h>

namespace bora::common {
namespace {

using bora::Value;

TEST(DigitMask, GroupsNinesByThree)
{
    const std::pair<int, const char*> kCases[] = {
        {0, "9"},  // at least one digit
        {1, "9"},
        {2, "99"},
        {3, "999"},
        {4, "9,999"},
        {5, "99,999"},
        {8, "99,999,999"},
        {10, "9,999,999,999"},
        {15, "999,999,999,999,999"},
        {16, "999,999,999,999,999"},  // at most fifteen
    };
    for (const auto& [digits, mask] : kCases) {
        SCOPED_TRACE(digits);
        EXPECT_EQ(digitMask(digits), mask);
    }
}

TEST(ENSTR, AmountsWithTwoDecimals)
{
    const Value price = Value::fieldNumber(1234.5, 11, 2);
    EXPECT_EQ(ENSTR(price), "     1.234,50");
    EXPECT_EQ(ENSTR(Value(1234.5)), "     1.234,50");  // computed amounts get the same picture
    EXPECT_EQ(ENSTR(Value(0)), "         0,00");
    EXPECT_EQ(ENSTR(Value(-1234.567)), "    -1.234,57");
    EXPECT_EQ(ENSTR(Value(1e8)), "**.***.***,**");
    EXPECT_EQ(ENSTR(Value(123456789.0)), "**.***.***,**");
    // A field of width 12 with 2 decimals: 9 integer positions, width 11.
    EXPECT_EQ(ENSTR(Value::fieldNumber(123456789.0, 12, 2)), "123.456.789,00");
    EXPECT_EQ(ENSTR(Value(1234.5), 6), "1.234,50");
    EXPECT_EQ(ENSTR(Value(1234.5), 20), "     1.234,50");  // 20 taken as 10
}

TEST(NSTR, WholeNumbersWithThousandsSeparators)
{
    EXPECT_EQ(NSTR(Value::fieldNumber(12345, 5, 0)), "12.345");
    EXPECT_EQ(NSTR(Value::fieldNumber(-120, 5, 0)), "  -120");
    EXPECT_EQ(NSTR(Value::fieldNumber(99.5, 5, 0)), "   100");            // rounded
    EXPECT_EQ(NSTR(Value::fieldNumber(1234.5, 10, 3)), "  1.235");         // 6 integer positions
    EXPECT_EQ(NSTR(Value(1234567)), "    1.234.567");                      // computed: 10 digits
    EXPECT_EQ(NSTR(Value(1234567), 20), "    1.234.567");
    EXPECT_EQ(NSTR(Value::fieldNumber(0, 5, 0)), "     0");
    EXPECT_EQ(NSTR(Value(123), 2), "**");
}

TEST(ZSTR, BlankForZero)
{
    EXPECT_EQ(ZSTR(Value::fieldNumber(5, 2, 0)), " 5");  // discount of 5
    EXPECT_EQ(ZSTR(Value::fieldNumber(0, 2, 0)), "  ");
    EXPECT_EQ(ZSTR(Value::fieldNumber(1234, 5, 0)), " 1.234");
    EXPECT_EQ(ZSTR(Value::fieldNumber(0, 5, 0)), "      ");
    EXPECT_EQ(ZSTR(Value(0)), "             ");
}

} // namespace
} // namespace bora::common
