// SPDX-License-Identifier: MIT
// Key encodings: numeric and date keys as the published byte images, character keys padded.
#include "dbf/cdx/cdx_key.h"

#include "core/error.h"

#include <gtest/gtest.h>

namespace bora::dbf::cdx {
namespace {

// Builds a byte string from ints so key images with zero bytes and bytes above 0x7F can be written
// inline; each int is narrowed to char, which keeps its low byte.
std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s += static_cast<char>(b);
    return s;
}

TEST(CdxKey, NumericKeysMatchThePublishedImages)
{
    struct Case {
        double value;
        std::string key;
    };
    // Both signs of zero appear, so -0.0 and 0.0 must give one and the same key.
    const Case cases[] = {
        {0.0, bytes({0x80, 0, 0, 0, 0, 0, 0, 0})},
        {-0.0, bytes({0x80, 0, 0, 0, 0, 0, 0, 0})},
        {1.0, bytes({0xBF, 0xF0, 0, 0, 0, 0, 0, 0})},
        {2.5, bytes({0xC0, 0x04, 0, 0, 0, 0, 0, 0})},
        {-1.0, bytes({0x40, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {-2.5, bytes({0x3F, 0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(numericKey(c.value), c.key);
    }
}

TEST(CdxKey, NumericKeyOrderIsByteOrder)
{
    const double values[] = {-1e9, -2.5, -1.0, -0.001, 0.0, 0.001, 1.0, 2.5, 7.0, 1e9};
    // std::string compares through char_traits<char>, which orders bytes as unsigned char, so each
    // adjacent pair of this ascending list checks that keys sort as raw bytes, across the sign
    // change and zero.
    for (std::size_t i = 1; i < std::size(values); ++i)
        EXPECT_LT(numericKey(values[i - 1]), numericKey(values[i])) << values[i - 1] << " < " << values[i];
}

TEST(CdxKey, DateKeysAreJulianDaysAndEmptyDateSortsFirst)
{
    const Date d = *Date::fromYmd(2017, 4, 16);
    EXPECT_EQ(dateKey(d), bytes({0xC1, 0x42, 0xC0, 0x82, 0, 0, 0, 0}));
    EXPECT_EQ(dateKey(*Date::fromYmd(1996, 7, 4)), bytes({0xC1, 0x42, 0xB1, 0xAE, 0x80, 0, 0, 0}));
    // The empty date encodes to the same image as the numeric key of 0.0.
    EXPECT_EQ(dateKey(Date()), bytes({0x80, 0, 0, 0, 0, 0, 0, 0}));
    // That image must sort before the earliest date, year 1.
    EXPECT_LT(dateKey(Date()), dateKey(*Date::fromYmd(1, 1, 1)));
    EXPECT_LT(dateKey(*Date::fromYmd(2016, 12, 31)), dateKey(*Date::fromYmd(2017, 1, 1)));
}

TEST(CdxKey, EncodeKeyPadsTextAndChecksTheKind)
{
    // The year-and-number key: year in 4 characters, number right-aligned in 5.
    EXPECT_EQ(encodeKey(Value("2017    7"), KeyKind::Character, 9), "2017    7");
    // Text is padded with blanks up to the key length, and longer text is cut to it, as the next
    // line shows.
    EXPECT_EQ(encodeKey(Value("ROSSI"), KeyKind::Character, 8), "ROSSI   ");
    EXPECT_EQ(encodeKey(Value("ROSSINI MARIO"), KeyKind::Character, 8), "ROSSINI ");
    EXPECT_EQ(encodeKey(Value(true), KeyKind::Logical, 1), "T");
    // A search key is not padded: "RO" stays two bytes long.
    EXPECT_EQ(searchKey(Value("RO"), KeyKind::Character, 8), "RO");
    EXPECT_EQ(searchKey(Value(1.0), KeyKind::Numeric, 8), numericKey(1.0));
    // A value of another kind than the tag's, or an empty value, throws Error.
    EXPECT_THROW((void)encodeKey(Value(1.0), KeyKind::Character, 8), Error);
    EXPECT_THROW((void)encodeKey(Value(), KeyKind::Numeric, 8), Error);
    EXPECT_EQ(padByte(KeyKind::Character), 0x20);
    EXPECT_EQ(padByte(KeyKind::Date), 0x00);
}

}  // namespace
}  // namespace bora::dbf::cdx
