// SPDX-License-Identifier: MIT
// O2A: DOS accented vowels become Windows-1252 ones.
#include "common/format/accents.h"

#include "core/ansi.h"

#include <gtest/gtest.h>

namespace bora::common {
namespace {

TEST(O2A, ConvertsTheSixVowelsAndNothingElse)
{
    EXPECT_EQ(O2A("perch\x82 citt\x85 \x8a pi\x95 s\x8d gi\x97"), bora::ansi("perché città è piò sì giù"));
    const std::string untouched = bora::ansi("già € ") + "\x80\x83\x84\x96\xA0 abc;";
    EXPECT_EQ(O2A(untouched), untouched);
    EXPECT_EQ(O2A(""), "");
}

} // namespace
} // namespace bora::common
