// SPDX-License-Identifier: MIT
#include "kit/text/text_codec.h"

#include "core/ansi.h"

#include <gtest/gtest.h>

using namespace bora;

TEST(TextCodec, AnsiBytesBecomeTheirUnicodeCharacters)
{
    // The literal is turned into code-page bytes by ansi and back by toQt, so the accented letter
    // and the euro sign must come back as the same Unicode characters.
    EXPECT_EQ(kit::toQt(bora::ansi("Qualità €")), QString::fromUtf8("Qualità €"));
    // The length 1 is given explicitly so the string holds exactly the one byte 0x7F, which maps
    // to U+007F unchanged.
    EXPECT_EQ(kit::toQt(std::string("\x7F", 1)), QString(QChar(0x7F)));
}

TEST(TextCodec, EveryByteSurvivesTheRoundTrip)
{
    // Holds all 256 byte values in order; an identical round trip means toQt maps each byte to a
    // distinct character that fromQt maps back.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(kit::fromQt(kit::toQt(all)), all);
    // A character the code page lacks is written as a single '?'.
    EXPECT_EQ(kit::fromQt(QString::fromUtf8("日")), "?");
}

// Text the code page lacks: twins stand in where there are, the rest is removed and counted (an
// emoji once, not as its two UTF-16 units), nothing becomes '?'.
TEST(TextCodec, FitToAnsiMapsTwinsAndRemovesTheRest)
{
    struct Case {
        const char* name;
        const char* input;  // UTF-8
        const char* fitted; // UTF-8
        // Counts removed characters, not UTF-16 units: the family emoji counts its three people,
        // and the joiners between them are not counted.
        int removed;
    } const cases[] = {
        {"Chinese", "Ditta 中文 srl", "Ditta  srl", 2},
        {"emoji is one character", "Bar 😀", "Bar ", 1},
        {"emoji with its presentation selector", "Cuore ❤️", "Cuore ", 1},
        {"family emoji: joiners removed silently", "👨‍👩‍👧", "", 3},
        {"dashes and quotes the code page has stay", "– — “a” ‘b’ „c‚ … € •", "– — “a” ‘b’ „c‚ … € •", 0},
        {"minus, hyphens, figure dash", "−5 e‐mail non‑stop 12‒34 ― ﹘ － ﹣", "-5 e-mail non-stop 12-34 — — - -", 0},
        {"quotes and primes", "‛a‟ 5′ 6″ ❛b❜ ❝c❞ Lʼ", "‘a“ 5' 6\" ‘b’ “c” L’", 0},
        {"spaces", "a\u2002b\u2003c\u2009d\u3000e", "a b c d e", 0},
        {"non-breaking spaces", "1\u202F000\u00A0€ 2\u2007000", "1\u00A0000\u00A0€ 2\u00A0000", 0},
        {"invisible format characters", "a\u200Bb\u200Cc\u200Dd\uFEFFe\u200Ef", "abcdef", 0},
        {"soft hyphen is in the code page", "a\u00ADb", "a\u00ADb", 0},
        {"decomposed accents are composed", "Citta\xCC\x80 perche\xCC\x81", "Città perché", 0},
        {"accent the code page lacks dropped from its letter", "București Łódź ő", "Bucuresti ódz o", 4},
        {"full-width and styled letters", "ＡＢＣ１ 𝐀𝐁", "ABC1 AB", 0},
        {"ligature", "uﬃcio ﬁne", "ufficio fine", 0},
        {"circled, superscript, symbols removed", "① x⁴ ≤ ∑", " x  ", 4},
        {"code page text unchanged", "Qualità 100% ©®µ½ÿŸ", "Qualità 100% ©®µ½ÿŸ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kit::AnsiFit fit = kit::fitToAnsi(QString::fromUtf8(c.input));
        EXPECT_EQ(fit.text, QString::fromUtf8(c.fitted)) << fit.text.toStdString();
        EXPECT_EQ(fit.removed, c.removed);
        // Whatever fitToAnsi leaves must survive fromQt followed by toQt unchanged.
        EXPECT_EQ(kit::toQt(kit::fromQt(fit.text)), fit.text) << "what is left is stored as it is";
    }
}

TEST(TextCodec, LoneSurrogateIsOneCharacterRemoved)
{
    // A high surrogate with no low surrogate after it is one removed character, not a crash and
    // not a '?'.
    const QString text = QStringLiteral("A") + QChar(0xD83D) + QStringLiteral("B");
    const kit::AnsiFit fit = kit::fitToAnsi(text);
    EXPECT_EQ(fit.text, QStringLiteral("AB"));
    EXPECT_EQ(fit.removed, 1);
}

TEST(TextCodec, FromQtWritesTwinsAndOneQuestionMarkPerCharacter)
{
    // The minus sign becomes its '-' twin, while the emoji (two UTF-16 units) and the Chinese
    // character each give one '?'.
    EXPECT_EQ(kit::fromQt(QString::fromUtf8("−1 😀中")), "-1 ??");
    // Curly quotes and the en dash are present in the code page, so they are written as single
    // bytes and not as '?'.
    EXPECT_EQ(kit::fromQt(QString::fromUtf8("“a” – b")), "\x93" "a\x94 \x96 b");
}
