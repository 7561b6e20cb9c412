// SPDX-License-Identifier: MIT
// The value conversion of the schema upgrade: every row of its table, and ADJNUM.
#include "data/archive/value_conversion.h"

#include <gtest/gtest.h>

namespace bora::data {
namespace {

using dbf::table::FieldDef;

FieldDef field(char type, int length = 10, int decimals = 0)
{
    return {"F", type, length, decimals};
}

Date ymd(int y, int m, int d)
{
    return *Date::fromYmd(y, m, d);
}

struct Case {
    const char* what;
    Value value;
    FieldDef from;
    FieldDef into;
    Value expected;
    bool lost = false;
};

// The value type matters: a number 0 is not the text "", and the empty date is not false.
void expectSame(const Value& got, const Value& expected)
{
    ASSERT_EQ(got.type(), expected.type());
    if (got.isNumber())
        EXPECT_DOUBLE_EQ(got.number(), expected.number());
    else
        EXPECT_EQ(got, expected);
}

TEST(ConvertValue, EveryRowOfTheTable)
{
    const Case cases[] = {
        // 1 C -> M: trailing blanks go.
        {"C to M", Value("pagato   "), field('C', 9), field('M'), Value("pagato")},
        // 2 C or M -> D: dd/mm/yyyy first, then yyyymmdd from the first 8 characters.
        {"C to D slashes", Value("16/04/2017"), field('C'), field('D', 8), Value(ymd(2017, 4, 16))},
        {"C to D two-digit year", Value("31/12/79  "), field('C'), field('D', 8), Value(ymd(2079, 12, 31))},
        {"C to D digits", Value("  20170416xyz"), field('C', 13), field('D', 8), Value(ymd(2017, 4, 16))},
        {"M to D nothing", Value("domani"), field('M'), field('D', 8), Value(Date())},
        // 3 C or M -> N: ADJNUM, leading number, rounded, 0 when it does not fit.
        {"C to N comma", Value("12,50"), field('C'), field('N', 10, 2), Value(12.5)},
        {"C to N thousands", Value("1.234,50"), field('C'), field('N', 10, 2), Value(1234.5)},
        {"C to N point", Value("1234.567"), field('C'), field('N', 10, 2), Value(1234.57)},
        {"C to N letters", Value("abc"), field('C'), field('N', 10, 2), Value(0.0)},
        {"M to N leading", Value(" -7 pezzi"), field('M'), field('N', 5, 0), Value(-7.0)},
        {"C to N too wide", Value("123456"), field('C'), field('N', 5, 0), Value(0.0), true},
        // 4 C or M -> L.
        {"C to L blank", Value("   "), field('C', 3), field('L', 1), Value(false)},
        {"C to L .T.", Value(".T."), field('C', 3), field('L', 1), Value(true)},
        {"C to L .f.", Value(".f."), field('C', 3), field('L', 1), Value(false)},
        {"M to L other", Value("si"), field('M'), field('L', 1), Value(true)},
        // 5 D -> N.
        {"D to N", Value(ymd(2017, 4, 16)), field('D', 8), field('N', 8, 0), Value(20170416.0)},
        {"D to N too narrow", Value(ymd(2017, 4, 16)), field('D', 8), field('N', 6, 0), Value(0.0), true},
        {"D to N empty", Value(Date()), field('D', 8), field('N', 8, 0), Value(0.0)},
        // 6 D or N -> L.
        {"D to L", Value(ymd(2017, 4, 16)), field('D', 8), field('L', 1), Value(true)},
        {"D to L empty", Value(Date()), field('D', 8), field('L', 1), Value(false)},
        {"N to L zero", Value::fieldNumber(0, 5, 0), field('N', 5), field('L', 1), Value(false)},
        {"N to L", Value::fieldNumber(-2, 5, 0), field('N', 5), field('L', 1), Value(true)},
        // 7 N -> N.
        {"N to N rounded half away", Value::fieldNumber(12.5, 5, 2), field('N', 5, 2), field('N', 2, 0), Value(13.0)},
        {"N to N negative", Value::fieldNumber(-2.675, 7, 3), field('N', 7, 3), field('N', 6, 2), Value(-2.68)},
        {"N to N too wide", Value::fieldNumber(120, 3, 0), field('N', 3), field('N', 2, 0), Value(0.0), true},
        {"N to N sign counts", Value::fieldNumber(-10, 3, 0), field('N', 3), field('N', 2, 0), Value(0.0), true},
        // 8 M -> C: each line break one blank, then cut to the width.
        {"M to C", Value("Spese\r\npostali\nvarie"), field('M'), field('C', 35), Value("Spese postali varie")},
        {"M to C cut", Value("Canone\r\nannuale"), field('M'), field('C', 6), Value("Canone"), true},
        // 9 D -> C or M.
        {"D to C", Value(ymd(2016, 5, 31)), field('D', 8), field('C', 10), Value("31/05/2016")},
        {"D to C empty", Value(Date()), field('D', 8), field('C', 10), Value("        ")},
        {"D to M", Value(ymd(2016, 5, 31)), field('D', 8), field('M'), Value("31/05/2016")},
        {"D to C cut", Value(ymd(2016, 5, 31)), field('D', 8), field('C', 5), Value("31/05"), true},
        // 10 N -> C or M: no leading blanks, the decimals the value carries, "" for zero.
        {"N to C", Value::fieldNumber(12.5, 10, 2), field('N', 10, 2), field('C', 10), Value("12.50")},
        {"N to C zero", Value::fieldNumber(0, 10, 2), field('N', 10, 2), field('C', 10), Value("")},
        {"N to M", Value::fieldNumber(-7, 5, 0), field('N', 5, 0), field('M'), Value("-7")},
        // 11 L -> C or M.
        {"L to C true", Value(true), field('L', 1), field('C', 3), Value(".T.")},
        {"L to C false", Value(false), field('L', 1), field('C', 3), Value("")},
        {"L to M", Value(true), field('L', 1), field('M'), Value(".T.")},
        // 12 N -> D: year, month and day from the first 8 characters of the number.
        {"N to D", Value::fieldNumber(20170416, 8, 0), field('N', 8, 0), field('D', 8), Value(ymd(2017, 4, 16))},
        {"N to D decimals", Value::fieldNumber(20170416, 11, 2), field('N', 11, 2), field('D', 8), Value(ymd(2017, 4, 16))},
        {"N to D nonsense", Value::fieldNumber(12, 5, 0), field('N', 5, 0), field('D', 8), Value(Date())},
        // 13 L -> D.
        {"L to D", Value(true), field('L', 1), field('D', 8), Value(Date())},
        // 14 L -> N.
        {"L to N true", Value(true), field('L', 1), field('N', 1, 0), Value(1.0)},
        {"L to N false", Value(false), field('L', 1), field('N', 1, 0), Value(0.0)},
        // 15 the same type: unchanged, a text cut to the new width.
        {"C to C wider", Value("Rossi     "), field('C', 10), field('C', 35), Value("Rossi     ")},
        {"C to C narrower blanks only", Value("Rossi     "), field('C', 10), field('C', 5), Value("Rossi")},
        {"C to C narrower", Value("Rossi Mario"), field('C', 11), field('C', 5), Value("Rossi"), true},
        {"M to M", Value("a\r\nb"), field('M'), field('M'), Value("a\r\nb")},
        {"D to D", Value(ymd(2000, 2, 29)), field('D', 8), field('D', 8), Value(ymd(2000, 2, 29))},
        {"L to L", Value(true), field('L', 1), field('L', 1), Value(true)},
        // Old floating-point fields are numbers.
        {"F to N", Value::fieldNumber(3.25, 8, 2), field('F', 8, 2), field('N', 5, 1), Value(3.3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ConvertedValue got = convertValue(c.value, c.from, c.into);
        expectSame(got.value, c.expected);
        EXPECT_EQ(got.lost, c.lost);
        expectSame(CONVDATO(c.value, c.from, c.into), c.expected);
    }
}

TEST(ConvertValue, NumbersCarryTheNewFieldsWidthAndDecimals)
{
    const Value got = CONVDATO(Value("12,5"), field('C'), field('N', 11, 2));
    EXPECT_EQ(got.numberInfo().width, 11);
    EXPECT_EQ(got.numberInfo().decimals, 2);
}

TEST(Adjnum, ItalianPunctuationOnlyWhenThereIsAComma)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1.234,50", "1234.50"}, {"12,5", "12.5"}, {"1234.50", "1234.50"}, {"1.234.567", "1.234.567"},
        {"1,2,3", "1.2.3"}, {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ADJNUM(text), expected) << text;
}

} // namespace
} // namespace bora::data
