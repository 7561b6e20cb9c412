// SPDX-License-Identifier: MIT
#include "core/ansi.h"

#include <gtest/gtest.h>

using bora::ansi;
using bora::ansiToUtf8;

TEST(Ansi, AccentedLettersAndEuroBecomeSingleBytes)
{
    // ansi turns UTF-8 into one byte per character of a single-byte code page. This covers
    // punctuation such as curly quotes as well as accented letters.
    EXPECT_EQ(ansi("Qualità"), std::string("Qualit\xE0"));
    EXPECT_EQ(ansi("è é ì ò ù"), std::string("\xE8 \xE9 \xEC \xF2 \xF9"));
    EXPECT_EQ(ansi("€"), std::string("\x80"));
    EXPECT_EQ(ansi("“x”"), std::string("\x93x\x94"));
}

TEST(Ansi, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // A character with no byte in the code page, or a truncated UTF-8 sequence, becomes a single
    // '?'.
    EXPECT_EQ(ansi("日"), "?");
    EXPECT_EQ(ansi(std::string_view("a\xC3", 2)), "a?");  // truncated sequence
}

TEST(Ansi, EveryByteSurvivesTheRoundTrip)
{
    // Every byte from 1 to 255 goes to UTF-8 and comes back unchanged. Byte 0 is not in the loop.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(ansi(ansiToUtf8(all)), all);
}
