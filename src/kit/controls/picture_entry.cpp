// SPDX-License-Identifier: MIT
// Entry masks and validators built from pictures.
#include "kit/controls/picture_entry.h"

#include <QLineEdit>

namespace bora::kit {

// Turns a picture into Qt's entry rules for single-line fields. textInputMask builds the mask, the
// two validators check or rewrite the whole entry, and refusesTyped and endOfEntry read the cursor
// and shown text. All of them index the template position by position, and each template character
// gives exactly one shown character, so a shown position is also a template position.
QString textInputMask(const common::Picture& picture)
{
    if (!picture.hasTemplate())
        return {};
    QString mask;
    if (picture.upperCase())
        mask += QLatin1Char('>');
    const std::string& tmpl = picture.templateText();
    for (std::size_t pos = 0; pos < tmpl.size(); ++pos) {
        switch (picture.textSlot(pos)) {
        case common::SlotKind::Digit: mask += QLatin1Char('0'); break;   // a digit, may stay blank
        case common::SlotKind::Letter: mask += QLatin1Char('a'); break;  // an ASCII letter, may stay blank
        case common::SlotKind::Any: mask += QLatin1Char('x'); break;
        case common::SlotKind::Literal:
            mask += QLatin1Char('\\');
            mask += QLatin1Char(tmpl[pos]);
            break;
        }
    }
    // The blank is a space, so empty slots show as spaces, which endOfEntry counts as not entered.
    return mask + QLatin1String("; ");
}

NumberValidator::NumberValidator(const common::Picture& picture, QObject* parent)
    : QValidator(parent),
      m_decimalMark(picture.european() ? QLatin1Char(',') : QLatin1Char('.')),
      m_integerDigits(picture.integerDigits()),
      m_decimalDigits(picture.decimalDigits()),
      m_unbounded(!picture.hasTemplate())
{
}

QValidator::State NumberValidator::validate(QString& text, int&) const
{
    const QString input = text.trimmed();  // the shown number is right-aligned in blanks
    int integers = 0;
    int decimals = 0;
    bool afterMark = false;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if (c == QLatin1Char('-') && i == 0)
            continue;
        // A second mark, or any mark when the template has no decimals, falls through to the digit
        // test and makes the entry Invalid.
        if (c == m_decimalMark && !afterMark && (m_unbounded || m_decimalDigits > 0)) {
            afterMark = true;
            continue;
        }
        // Intermediate is never returned, and an empty or all-blank entry is Acceptable.
        if (!c.isDigit() || c.unicode() > 127)
            return Invalid;
        ++(afterMark ? decimals : integers);
    }
    // With three integer and two decimal digits under E, "1234,5" counts four integers and
    // "12,345" three decimals: both Invalid.
    if (!m_unbounded && (integers > m_integerDigits || decimals > m_decimalDigits))
        return Invalid;
    return Acceptable;
}

bool refusesTyped(const QLineEdit& edit, const common::Picture& picture, QChar typed)
{
    if (!picture.hasTemplate() || !typed.isPrint())
        return false;
    if (typed.unicode() > 127)
        return true;  // no template position takes a character outside ASCII
    // Typing over a selection replaces it from its start, so the check starts there too.
    std::size_t pos = std::size_t(edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition());
    const std::size_t length = picture.templateText().size();
    while (pos < length && !picture.isEditable(pos))
        ++pos;  // literals are skipped while typing
    return pos >= length || !picture.acceptTyped(pos, char(typed.unicode()));
}

int endOfEntry(const QLineEdit& edit, const common::Picture& picture)
{
    const QString shown = edit.displayText();
    // For "12/  /    " under the date picture the scan passes the blanks and literals from the end
    // and stops after "2", returning 2.
    for (qsizetype pos = shown.size(); pos > 0; --pos)
        if (shown[pos - 1] != QLatin1Char(' ') && picture.isEditable(std::size_t(pos - 1)))
            return int(pos);
    return 0;
}

QValidator::State UpperCaseValidator::validate(QString& input, int&) const
{
    // Every text is accepted once upper-cased; its length is left to maxLength.
    input = input.toUpper();
    return Acceptable;
}

} // namespace bora::kit
