// SPDX-License-Identifier: MIT
// Reading pictures and the entry rules of their text templates.
#include "common/format/picture.h"

#include "common/validation/text_rules.h"

#include <algorithm>

namespace bora::common {

Picture Picture::parse(std::string_view text)
{
    Picture p;
    // Without '@' the whole text, even an empty one, is taken as the template.
    if (text.empty() || text.front() != '@') {
        p.setTemplates(text);
        return p;
    }
    const auto blank = text.find(' ');
    // The functions are the characters between '@' and the first blank: "@EZ 99,999.99" gives "EZ"
    // and the template "99,999.99"; "@Z" alone has no blank, so "Z" and no template.
    const std::string_view functions = text.substr(1, blank == std::string_view::npos ? text.npos : blank - 1);
    for (const char f : functions) {
        switch (upperAscii(f)) {
        case 'E': p.m_european = true; break;
        case 'Z': p.m_blankZero = true; break;
        case '!': p.m_upperCase = true; break;
        default: break;
        }
    }
    // With no blank after the functions the picture keeps an empty template.
    if (blank != std::string_view::npos)
        p.setTemplates(text.substr(blank + 1));
    return p;
}

void Picture::setTemplates(std::string_view templates)
{
    for (std::size_t start = 0;;) {
        const auto bar = templates.find('|', start);
        // Each piece between bars becomes one alternative: "A9|99" gives "A9" and "99"; a text
        // without '|' gives one alternative, possibly empty.
        m_alternatives.emplace_back(templates.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    // The first alternative is the template in use; a single alternative is dropped so that
    // hasAlternatives() stays false.
    m_template = m_alternatives.front();
    if (m_alternatives.size() == 1)
        m_alternatives.clear();
}

std::optional<Picture> Picture::alternativeStartingWith(char first) const
{
    if (!hasAlternatives())
        return std::nullopt;
    for (const std::string& alternative : m_alternatives) {
        // Each trial copy keeps the functions but has only this one template, so textSlot and
        // acceptTyped look at it alone.
        Picture one = *this;
        one.m_alternatives.clear();
        one.m_template = alternative;
        std::size_t pos = 0;
        // Leading literals are skipped so the first character is tried at the first editable
        // position; a template of literals only ends at its size, where Literal refuses it.
        while (pos < alternative.size() && !one.isEditable(pos))
            ++pos;
        // With kTaxCodePicture, 'R' fits the first 'A' of the person's code, while '1' is refused
        // there and fits the first '9' of the eleven digits.
        if (one.acceptTyped(pos, first))
            return one;
    }
    return std::nullopt;
}

Picture Picture::alternativeFor(std::string_view text) const
{
    if (!hasAlternatives())
        return *this;
    // Leading blanks are skipped; a blank text falls through to the first alternative.
    const auto first = text.find_first_not_of(' ');
    if (first != std::string_view::npos)
        if (auto chosen = alternativeStartingWith(text[first]))
            return *chosen;
    // m_template already holds the first alternative, so only the list needs clearing.
    Picture one = *this;
    one.m_alternatives.clear();
    return one;
}

SlotKind Picture::textSlot(std::size_t pos) const
{
    if (!hasTemplate())
        return SlotKind::Any;
    // Past the end of the template every position is Literal, so nothing can be typed beyond it.
    if (pos >= m_template.size())
        return SlotKind::Literal;
    switch (m_template[pos]) {
    case '9': return SlotKind::Digit;
    case 'A': return SlotKind::Letter;
    default: return SlotKind::Literal;
    }
}

bool Picture::isEditable(std::size_t pos) const { return textSlot(pos) != SlotKind::Literal; }

std::optional<char> Picture::acceptTyped(std::size_t pos, char typed) const
{
    // The check below looks at the character as typed; only the stored character is upper-cased,
    // so a lower-case letter passes an 'A' slot.
    const char stored = m_upperCase ? upperAscii(typed) : typed;
    switch (textSlot(pos)) {
    case SlotKind::Digit: return isAsciiDigit(typed) ? std::optional(stored) : std::nullopt;
    case SlotKind::Letter: return isAsciiLetter(typed) ? std::optional(stored) : std::nullopt;
    case SlotKind::Any: return stored;
    case SlotKind::Literal: break;
    }
    return std::nullopt;
}

int Picture::integerDigits() const
{
    const auto point = m_template.find('.');
    const auto end = point == std::string::npos ? m_template.end() : m_template.begin() + point;
    // Example: "99,999.99" gives 5 integer digits here and 2 decimal digits below; ',' and other
    // literals are not counted.
    return static_cast<int>(std::count(m_template.begin(), end, '9'));
}

int Picture::decimalDigits() const
{
    const auto point = m_template.find('.');
    if (point == std::string::npos)
        return 0;
    return static_cast<int>(std::count(m_template.begin() + point + 1, m_template.end(), '9'));
}

} // namespace bora::common
