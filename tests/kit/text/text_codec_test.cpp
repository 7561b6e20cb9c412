// SPDX-License-Identifier: MIT
#include "kit/text/text_codec.h"

#include "core/ansi.h"

#include <gtest/gtest.h>

using namespace bora;

TEST(TextCodec, AnsiBytesBecomeTheirUnicodeCharacters)
{
    EXPECT_EQ(kit::toQt(bora::ansi("Qualità €")), QString::fromUtf8("Qualità €"));
    EXPECT_EQ(kit::toQt(std::string("\x7F", 1)), QString(QChar(0x7F)));
}

TEST(TextCodec, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(kit::fromQt(kit::toQt(all)), all);
    EXPECT_EQ(kit::fromQt(QString::fromUtf8("日")), "?");
}
