// SPDX-License-Identifier: MIT
#include "core/value.h"

#include <gtest/gtest.h>

using bora::Date;
using bora::Value;

// Blank-only text, zero, a default Date and false are empty. " x" and -0.5 are not.
TEST(Value, EmptyFollowsTheXbaseRule)
{
    EXPECT_TRUE(Value().isEmpty());
    EXPECT_TRUE(Value("   ").isEmpty());
    EXPECT_FALSE(Value(" x").isEmpty());
    EXPECT_TRUE(Value(0.0).isEmpty());
    EXPECT_FALSE(Value(-0.5).isEmpty());
    EXPECT_TRUE(Value(Date()).isEmpty());
    EXPECT_TRUE(Value(false).isEmpty());
    EXPECT_FALSE(Value(true).isEmpty());
}

TEST(Value, FieldNumbersKeepTheirWidth)
{
    const Value v = Value::fieldNumber(12.5, 11, 2);
    EXPECT_EQ(v.typeLetter(), 'N');
    EXPECT_EQ(v.numberInfo().width, 11);
    EXPECT_EQ(v.numberInfo().decimals, 2);
    EXPECT_FALSE(Value(3).numberInfo().hasField());
    // Equality ignores the field width and decimals kept by fieldNumber, yet text and number never
    // compare equal.
    EXPECT_EQ(v, Value(12.5));
    EXPECT_NE(Value("1"), Value(1));
}
