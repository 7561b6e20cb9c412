// SPDX-License-Identifier: MIT
#include "kit/text/text_codec.h"

#include "core/ansi.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <optional>

namespace bora::kit {
namespace {

bool holds(char32_t cp)
{
    return cp == '?' || bora::codePointToAnsi(cp) != '?';
}

// Characters the code page lacks and the character of it that stands in for each, by code point.
struct Twin {
    char32_t from;
    char32_t to;
};
constexpr std::array<Twin, 40> kTwins = {{
    {0x02BB, 0x2018}, // modifier letter turned comma: left single quote
    {0x02BC, 0x2019}, // modifier letter apostrophe: right single quote
    {0x2000, ' '}, {0x2001, ' '}, {0x2002, ' '}, {0x2003, ' '}, {0x2004, ' '}, {0x2005, ' '},
    {0x2006, ' '}, {0x2007, 0x00A0}, {0x2008, ' '}, {0x2009, ' '}, {0x200A, ' '},
    {0x2010, '-'},    // hyphen
    {0x2011, '-'},    // non-breaking hyphen
    {0x2012, '-'},    // figure dash
    {0x2015, 0x2014}, // horizontal bar: em dash
    {0x201B, 0x2018}, // reversed single quote
    {0x201F, 0x201C}, // reversed double quote
    {0x2023, 0x2022}, // triangular bullet
    {0x2024, '.'},    // one dot leader
    {0x2027, 0x00B7}, // hyphenation point: middle dot
    {0x202F, 0x00A0}, // narrow no-break space
    {0x2032, '\''},   // prime
    {0x2033, '"'},    // double prime
    {0x2043, '-'},    // hyphen bullet
    {0x2044, '/'},    // fraction slash
    {0x205F, ' '},    // medium mathematical space
    {0x2212, '-'},    // minus sign
    {0x2215, '/'},    // division slash
    {0x2217, '*'},    // asterisk operator
    {0x2219, 0x00B7}, // bullet operator: middle dot
    {0x22C5, 0x00B7}, // dot operator: middle dot
    {0x275B, 0x2018}, {0x275C, 0x2019}, {0x275D, 0x201C}, {0x275E, 0x201D}, // heavy quotes
    {0x3000, ' '},    // ideographic space
    {0xFE58, 0x2014}, // small em dash
    {0xFE63, '-'},    // small hyphen-minus
}};

static_assert(std::is_sorted(kTwins.begin(), kTwins.end(), [](Twin a, Twin b) { return a.from < b.from; }));

struct Stand {
    QString text;  // characters the code page holds
    bool accentDropped = false;
};

void append(QString& out, char32_t cp)
{
    if (QChar::requiresSurrogates(cp)) {
        out += QChar(QChar::highSurrogate(cp));
        out += QChar(QChar::lowSurrogate(cp));
    } else {
        out += QChar(static_cast<char16_t>(cp));
    }
}

bool allHeld(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return holds(c.unicode()); });
}

// What stands in for cp, which the code page lacks: a listed twin, or what cp decomposes into
// when that is one character (full-width, styled, small forms), a letter and its accents, or
// the letters of a ligature.
std::optional<Stand> twinOf(char32_t cp, int depth = 0)
{
    const auto listed = std::lower_bound(kTwins.begin(), kTwins.end(), cp, [](Twin t, char32_t c) { return t.from < c; });
    if (listed != kTwins.end() && listed->from == cp) {
        Stand twin;
        append(twin.text, listed->to);
        return twin;
    }
    const QString parts = QChar::decomposition(cp);
    if (parts.isEmpty() || depth > 4)
        return std::nullopt;
    const char32_t first = parts.at(0).isHighSurrogate() && parts.size() > 1
                               ? QChar::surrogateToUcs4(parts.at(0), parts.at(1))
                               : parts.at(0).unicode();
    const qsizetype firstLength = QChar::requiresSurrogates(first) ? 2 : 1;
    const bool single = parts.size() == firstLength;
    bool accent = false;
    switch (QChar::decompositionTag(cp)) {
    case QChar::Canonical:
        accent = !single;  // a letter and its marks: the letter stays
        break;
    case QChar::Compat:
        if (!single) {     // a ligature stands for its letters
            const bool letters = std::all_of(parts.begin(), parts.end(), [](QChar c) { return c.isLetter(); });
            return letters && allHeld(parts) ? std::optional(Stand{parts, false}) : std::nullopt;
        }
        break;
    case QChar::Font: case QChar::NoBreak: case QChar::Wide: case QChar::Narrow: case QChar::Small:
        if (!single)
            return std::nullopt;
        break;
    default:
        return std::nullopt;  // super- and subscripts, circled, fractions change meaning
    }
    if (holds(first)) {
        Stand twin{QString(), accent};
        append(twin.text, first);
        return twin;
    }
    auto deeper = twinOf(first, depth + 1);
    if (deeper)
        deeper->accentDropped = deeper->accentDropped || accent;
    return deeper;
}

// Invisible characters that carry nothing to keep: joiners, marks of direction, the byte-order
// mark, and the selectors that pick an emoji's presentation.
bool invisible(char32_t cp)
{
    return QChar::category(cp) == QChar::Other_Format || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           (cp >= 0xE0100 && cp <= 0xE01EF);
}

// Calls each(cp) for every character of text; a lone surrogate comes as itself.
template <typename Each>
void forEachCodePoint(const QString& text, Each each)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            each(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else {
            each(char32_t(c.unicode()));
        }
    }
}

} // namespace

QString toQt(std::string_view ansiText)
{
    QString out;
    out.reserve(static_cast<qsizetype>(ansiText.size()));
    for (unsigned char c : ansiText)
        out += QChar(static_cast<char16_t>(bora::ansiToCodePoint(c)));
    return out;
}

std::string fromQt(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    forEachCodePoint(text, [&out](char32_t cp) {
        if (holds(cp))
            out += bora::codePointToAnsi(cp);
        else if (const auto twin = twinOf(cp))
            for (const QChar c : twin->text)
                out += bora::codePointToAnsi(c.unicode());
        else
            out += '?';
    });
    return out;
}

AnsiFit fitToAnsi(const QString& text)
{
    if (allHeld(text))
        return {text, 0};
    AnsiFit fit;
    const QString composed = text.normalized(QString::NormalizationForm_C);
    fit.text.reserve(composed.size());
    forEachCodePoint(composed, [&fit](char32_t cp) {
        if (holds(cp)) {
            append(fit.text, cp);
        } else if (const auto twin = twinOf(cp)) {
            fit.text += twin->text;
            fit.removed += twin->accentDropped ? 1 : 0;
        } else if (!invisible(cp)) {
            ++fit.removed;
        }
    });
    return fit;
}

} // namespace bora::kit
