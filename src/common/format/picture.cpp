// SPDX-License-Identifier: MIT
// Reading pictures and the entry rules of their text templates.
#include "common/format/picture.h"

#include "common/validation/text_rules.h"

#include <algorithm>

namespace bora::common {

Picture Picture::parse(std::string_view text)
{
    Picture p;
    if (text.empty() || text.front() != '@') {
        p.m_template = std::string(text);
        return p;
    }
    const auto blank = text.find(' ');
    const std::string_view functions = text.substr(1, blank == std::string_view::npos ? text.npos : blank - 1);
    for (const char f : functions) {
        switch (upperAscii(f)) {
        case 'E': p.m_european = true; break;
        case 'Z': p.m_blankZero = true; break;
        case '!': p.m_upperCase = true; break;
        default: break;
        }
    }
    if (blank != std::string_view::npos)
        p.m_template = std::string(text.substr(blank + 1));
    return p;
}

SlotKind Picture::textSlot(std::size_t pos) const
{
    if (!hasTemplate())
        return SlotKind::Any;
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
