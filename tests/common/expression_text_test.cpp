// SPDX-License-Identifier: MIT
// MKSTR: values written as expression text.
#include "common/format/expression_text.h"

#include <gtest/gtest.h>

namespace bora::common {
namespace {

using bora::Value;

TEST(MKSTR, WritesLiterals)
{
    const std::pair<Value, const char*> kCases[] = {
        // Empty values give the empty literal.
        {Value(""), "\"\""},
        {Value("   "), "\"\""},
        {Value(0), "\"\""},
        {Value(false), "\"\""},
        {Value(bora::Date()), "\"\""},
        {Value(), "\"\""},
        // Texts.
        {Value("abc"), "\"abc\""},
        {Value("a\"b"), "\"a\" + [\"] + \"b\""},
        {Value("a\"\"b"), "\"a\" + [\"\"] + \"b\""},  // consecutive quotes in one piece
        {Value("\"x"), "[\"] + \"x\""},
        {Value("x\""), "\"x\" + [\"]"},
        {Value("\""), "[\"]"},
        {Value("a\"b\"c"), "\"a\" + [\"] + \"b\" + [\"] + \"c\""},
        // Dates and numbers.
        {Value(*bora::Date::fromYmd(2026, 3, 7)), "CTOD( \"07/03/2026\" )"},
        {Value(12), "12"},
        {Value(-3.5), "-3.5"},
        {Value::fieldNumber(12.5, 10, 2), "12.50"},
    };
    for (const auto& [value, expected] : kCases) {
        SCOPED_TRACE(expected);
        const Value got = MKSTR(value);
        ASSERT_TRUE(got.isText());
        EXPECT_EQ(got.text(), expected);
    }
}

TEST(MKSTR, ReturnsOtherValuesUnchanged)
{
    EXPECT_EQ(MKSTR(Value(true)), Value(true));
}

} // namespace
} // namespace bora::common
