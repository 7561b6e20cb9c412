// SPDX-License-Identifier: MIT
#include "kit/text/text_codec.h"

#include "core/ansi.h"

namespace bora::kit {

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
    for (QChar c : text)
        out += bora::codePointToAnsi(c.unicode());
    return out;
}

} // namespace bora::kit
