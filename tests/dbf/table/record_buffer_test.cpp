// SPDX-License-Identifier: MIT
// Field encodings: what each type writes and reads back, and which bytes are damage.
#include "core/error.h"
#include "dbf/table/record_buffer.h"

#include <gtest/gtest.h>

namespace bora::dbf::table {
namespace {

// The record site says the record starts at file offset 100. A damaged field at offset 3 must
// therefore be reported at 103.
const std::string kFile = "T.DBF";
const RecordSite kSite{&kFile, 100};

TEST(RecordBuffer, EncodesEveryFieldType)
{
    // Numbers round half away from zero on the decimal value. The double 2.675 lies just under
    // 2.675 yet must give 2.68. In the carry case, 99.96 at 1 decimal becomes 100.0, which exactly
    // fills width 5. The value -0.01 rounds to 0.0 with no minus sign.
    const struct {
        const char* name;
        FieldDef field;
        Value value;
        const char* bytes;
    } cases[] = {
        {"text padded", {"A", 'C', 6, 0, 1}, Value("ab"), "ab    "},
        {"text cut", {"A", 'C', 3, 0, 1}, Value("abcdef"), "abc"},
        {"number right aligned", {"A", 'N', 8, 2, 1}, Value(12.5), "   12.50"},
        {"number half away from zero", {"A", 'N', 6, 2, 1}, Value(2.675), "  2.68"},
        {"negative half away", {"A", 'N', 6, 2, 1}, Value(-2.675), " -2.68"},
        {"integer", {"A", 'N', 5, 0, 1}, Value(1), "    1"},
        {"rounding carries", {"A", 'N', 5, 1, 1}, Value(99.96), "100.0"},
        {"no negative zero", {"A", 'N', 5, 1, 1}, Value(-0.01), "  0.0"},
        {"exact width", {"A", 'N', 4, 0, 1}, Value(-999), "-999"},
        {"date", {"A", 'D', 8, 0, 1}, Value(*Date::fromYmd(2017, 4, 16)), "20170416"},
        {"empty date", {"A", 'D', 8, 0, 1}, Value(Date()), "        "},
        {"true", {"A", 'L', 1, 0, 1}, Value(true), "T"},
        {"false", {"A", 'L', 1, 0, 1}, Value(false), "F"},
        {"nil blanks", {"A", 'N', 4, 0, 1}, Value(), "    "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodeField(c.field, c.value), c.bytes);
    }
}

// Each case must throw an Error with gencode kArgument. Too wide means the text does not fit:
// 12345 needs 5 positions in a width of 4, and -10 at 1 decimal is -10.0, also 5 positions.
TEST(RecordBuffer, RefusesWrongTypesAndOverflow)
{
    const struct {
        const char* name;
        FieldDef field;
        Value value;
    } cases[] = {
        {"number too wide", {"A", 'N', 4, 0, 1}, Value(12345)},
        {"negative too wide", {"A", 'N', 4, 1, 1}, Value(-10)},
        {"text into numeric", {"A", 'N', 4, 0, 1}, Value("12")},
        {"number into text", {"A", 'C', 4, 0, 1}, Value(1)},
        {"text into date", {"A", 'D', 8, 0, 1}, Value("20170101")},
        {"number into logical", {"A", 'L', 1, 0, 1}, Value(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            encodeField(c.field, c.value);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.info().genCode, gencode::kArgument);
        }
    }
}

// A text of another width than the field would shift every field after it and run into the next
// record: refused, and the record stays as it was. Dates past the range never get that far.
TEST(RecordBuffer, TakesOnlyTextsOfTheFieldsWidth)
{
    // Byte 0 is the deletion flag, A takes bytes 1 to 4 and B bytes 5 to 12, which makes the
    // record 13 bytes long.
    const FieldDef a{"A", 'C', 4, 0, 1}, b{"B", 'D', 8, 0, 5};
    RecordBuffer buffer(13);
    buffer.setRaw(b, "20260101");
    for (const std::string_view text : {"abc", "abcde", ""})
        EXPECT_THROW(buffer.setRaw(a, text), Error) << text;
    // Field C would end at byte 14, beyond the 13-byte record.
    EXPECT_THROW(buffer.setRaw(FieldDef{"C", 'C', 4, 0, 10}, "abcd"), Error) << "a field past the record";
    // Five blanks (the flag plus A) show that none of the refused writes changed a byte.
    EXPECT_EQ(buffer.bytes(), "     20260101");
    // Julian days before 1 January of year 1 or after 31 December 9999 are refused. Day 0 is the
    // empty date instead.
    for (const std::int32_t day : {julianDayNumber(10000, 1, 1), julianDayNumber(1, 1, 1) - 1, std::int32_t{-5},
                                   std::int32_t{2147483647}})
        EXPECT_THROW((void)Date::fromJulianDay(day), Error) << day;
    EXPECT_TRUE(Date::fromJulianDay(0).isEmpty());
    EXPECT_EQ(Date::fromJulianDay(julianDayNumber(9999, 12, 31)).toText(), "31/12/9999");
}

TEST(RecordBuffer, DecodesStoredBytes)
{
    const FieldDef number{"A", 'N', 8, 2, 1};
    // The decoded value keeps the field's width and decimals as well as the number.
    const Value read = decodeField(number, "  -12.50", kSite);
    EXPECT_DOUBLE_EQ(read.number(), -12.5);
    EXPECT_EQ(read.numberInfo().width, 8);
    EXPECT_EQ(read.numberInfo().decimals, 2);
    // An all-blank number reads as 0. Leading or trailing blanks are both accepted.
    EXPECT_DOUBLE_EQ(decodeField(number, "        ", kSite).number(), 0.0);
    EXPECT_DOUBLE_EQ(decodeField(number, "12.5    ", kSite).number(), 12.5);  // left aligned by other writers
    EXPECT_EQ(decodeField({"A", 'D', 8, 0, 1}, "19510113", kSite).date(), *Date::fromYmd(1951, 1, 13));
    EXPECT_TRUE(decodeField({"A", 'D', 8, 0, 1}, "        ", kSite).date().isEmpty());
    // T, t, Y and y read as true, while F, n, a blank and ? read as false. X, unlike ?, is
    // reported as damage in the test below.
    for (const char* t : {"T", "t", "Y", "y"})
        EXPECT_TRUE(decodeField({"A", 'L', 1, 0, 1}, t, kSite).logical()) << t;
    for (const char* f : {"F", "n", " ", "?"})
        EXPECT_FALSE(decodeField({"A", 'L', 1, 0, 1}, f, kSite).logical()) << f;
    EXPECT_EQ(decodeField({"A", 'C', 4, 0, 1}, "ab  ", kSite).text(), "ab  ");
    // The memo pointer is a right-aligned decimal block number. Ten NUL bytes read as block 0, and
    // block 0 is written as blanks.
    EXPECT_EQ(decodeMemoBlock({"M", 'M', 10, 0, 1}, "         8", kSite), 8u);
    EXPECT_EQ(decodeMemoBlock({"M", 'M', 10, 0, 1}, std::string(10, '\0'), kSite), 0u);
    EXPECT_EQ(encodeMemoBlock(8), "         8");
    EXPECT_EQ(encodeMemoBlock(0), "          ");
}

TEST(RecordBuffer, DamagedValuesAreCorruptionNamingFileAndOffset)
{
    const struct {
        const char* name;
        FieldDef field;
        const char* bytes;
    } cases[] = {
        {"letters in number", {"A", 'N', 4, 0, 3}, " 1x2"},
        {"overflow stars", {"A", 'N', 4, 0, 3}, "****"},
        {"two signs", {"A", 'N', 4, 0, 3}, "--12"},
        {"month 13", {"A", 'D', 8, 0, 3}, "20171301"},
        {"letters in date", {"A", 'D', 8, 0, 3}, "2017ab01"},
        {"logical X", {"A", 'L', 1, 0, 3}, "X"},
        {"memo block letters", {"A", 'M', 10, 0, 3}, "     12ab3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Memo fields hold a block number, so they go through decodeMemoBlock rather than
            // decodeField.
            if (c.field.type == 'M')
                (void)decodeMemoBlock(c.field, c.bytes, kSite);
            else
                decodeField(c.field, c.bytes, kSite);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.info().genCode, gencode::kCorruption);
            EXPECT_EQ(e.info().subCode, subcode::kCorruption);
            EXPECT_EQ(e.info().fileName, kFile);
            // 103 is the site's record offset of 100 plus the field's offset of 3.
            EXPECT_EQ(e.info().fileOffset, 103u);
        }
    }
}

} // namespace
} // namespace bora::dbf::table
