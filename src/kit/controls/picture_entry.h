// SPDX-License-Identifier: MIT
// Entry masks of single-line edit fields: which characters may be typed where, from a picture.
#pragma once

#include "common/format/picture.h"

#include <QString>
#include <QValidator>

class QLineEdit;

namespace bora::kit {

// The Qt input mask of a text picture's template: digit and letter positions accept only those
// characters (blank when empty), other template characters are fixed and skipped while typing,
// '!' upper-cases. Empty when the picture has no template.
QString textInputMask(const common::Picture& picture);

// Whether a masked field refuses the character typed at its cursor: the first position that is
// not a literal, at or after the cursor, must accept it (Qt's own mask would move on to a later
// position that does, which the tax code, for one, must not allow).
bool refusesTyped(const QLineEdit& edit, const common::Picture& picture, QChar typed);

// Where typing goes on in a masked field: just after the last entered (not blank) character that
// is not a literal, or at the first position when nothing was entered.
int endOfEntry(const QLineEdit& edit, const common::Picture& picture);

// The mask of date fields: "dd/mm/yyyy", shown as "  /  /    " when empty.
inline constexpr char kDateInputMask[] = "00/00/0000; ";
inline constexpr char kDatePicture[] = "99/99/9999";

// Typing of numbers under a numeric picture: an optional leading '-', at most the template's
// integer digits, and after the decimal mark ("," under E) at most its decimal digits. Without a
// template any digits are accepted.
class NumberValidator : public QValidator {
public:
    NumberValidator(const common::Picture& picture, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    QChar m_decimalMark;
    int m_integerDigits;
    int m_decimalDigits;
    bool m_unbounded;
};

// Upper-cases what is typed into a field whose picture has '!' but no template, within maxLength.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace bora::kit
