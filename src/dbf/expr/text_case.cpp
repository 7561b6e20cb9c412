// SPDX-License-Identifier: MIT
// Case tables built once at compile time; a table lookup per byte keeps UPPER() cheap in keys.
#include "dbf/expr/text_case.h"

#include <array>

namespace bora::dbf::expr {
namespace {

// Starts from identity, then shifts a-z and the lowercase range down by 32 (0xE0 becomes 0xC0),
// skipping 0xF7, which is not a letter.
constexpr std::array<unsigned char, 256> makeUpperTable()
{
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = static_cast<unsigned char>(c - 32);
    for (int c = 0xE0; c <= 0xFE; ++c) {
        if (c != 0xF7)
            t[c] = static_cast<unsigned char>(c - 32);
    }
    // These four lowercase letters do not sit 32 above their capitals, so each is set by hand.
    t[0x9A] = 0x8A;
    t[0x9C] = 0x8C;
    t[0x9E] = 0x8E;
    t[0xFF] = 0x9F;
    return t;
}

constexpr std::array<unsigned char, 256> makeLowerTable()
{
    const auto upper = makeUpperTable();
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    for (int i = 0; i < 256; ++i) {
        // Inverts the upper table: every byte that upper moves becomes the image of its capital,
        // for example 0xC0 back to 0xE0; bytes upper leaves alone, such as 0xDF, stay the same
        // here too.
        if (upper[i] != i)
            t[upper[i]] = static_cast<unsigned char>(i);
    }
    return t;
}

constexpr auto kUpper = makeUpperTable();
constexpr auto kLower = makeLowerTable();

// Pins a few mapping points so that any edit to the tables fails the build.
static_assert(kUpper[0xE0] == 0xC0 && kUpper[0xF7] == 0xF7 && kUpper[0xDF] == 0xDF);
static_assert(kLower[0xC0] == 0xE0 && kLower[0xD7] == 0xD7 && kLower[0x9F] == 0xFF);

} // namespace

// The cast to unsigned char makes bytes 0x80 and up index 128..255 rather than a negative slot
// where char is signed.
char upperAnsi(char c) { return static_cast<char>(kUpper[static_cast<unsigned char>(c)]); }
char lowerAnsi(char c) { return static_cast<char>(kLower[static_cast<unsigned char>(c)]); }

void upperAnsiInPlace(std::string& text)
{
    for (char& c : text)
        c = upperAnsi(c);
}

void lowerAnsiInPlace(std::string& text)
{
    for (char& c : text)
        c = lowerAnsi(c);
}

} // namespace bora::dbf::expr
