// SPDX-License-Identifier: MIT
// Cutting the text of an entry field down to Windows-1252 in place.
#include "kit/controls/ansi_entry.h"

#include "kit/text/text_codec.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace bora::kit {
namespace {

// The part of before that became something else in after: the text in common at each end is
// left alone, so that only the changed middle is replaced.
struct Change {
    qsizetype start = 0;      // first position that differs
    qsizetype oldLength = 0;  // length of the changed part in before
    QString replacement;      // what it became
};

Change changeBetween(const QString& before, const QString& after)
{
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {head, before.size() - head - tail, after.mid(head, after.size() - head - tail)};
}

int fitLineEdit(QLineEdit& edit)
{
    if (!edit.inputMask().isEmpty())
        return 0;  // a mask takes only the characters of its picture
    const QString before = edit.text();
    AnsiFit fit = fitToAnsi(before);
    if (fit.text == before)
        return 0;
    const Change change = changeBetween(before, fit.text);
    qsizetype caret = edit.cursorPosition();
    if (caret >= change.start + change.oldLength)
        caret += change.replacement.size() - change.oldLength;
    else if (caret > change.start)
        caret = change.start + change.replacement.size();
    edit.setText(fit.text);
    edit.setCursorPosition(int(caret));
    return fit.removed;
}

int fitDocument(QTextDocument& document)
{
    const QString before = document.toPlainText();
    AnsiFit fit = fitToAnsi(before);
    if (fit.text == before)
        return 0;
    // One edit of the changed part: the caret and the undo history stay with the document.
    const Change change = changeBetween(before, fit.text);
    QTextCursor cursor(&document);
    cursor.setPosition(int(change.start));
    cursor.setPosition(int(change.start + change.oldLength), QTextCursor::KeepAnchor);
    cursor.insertText(change.replacement);
    return fit.removed;
}

// The line edit of a field (itself, or an editable combo box's), or nullptr.
QLineEdit* lineEditOf(QWidget& widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(&widget))
        return edit;
    auto* combo = qobject_cast<QComboBox*>(&widget);
    return combo && combo->isEditable() ? combo->lineEdit() : nullptr;
}

// The document of a multi-line text, or nullptr.
QTextDocument* documentOf(QWidget& widget)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(&widget))
        return memo->document();
    if (auto* rich = qobject_cast<QTextEdit*>(&widget))
        return rich->document();
    return nullptr;
}

} // namespace

int fitEntryToAnsi(QWidget& widget)
{
    if (QLineEdit* edit = lineEditOf(widget))
        return fitLineEdit(*edit);
    if (QTextDocument* document = documentOf(widget))
        return fitDocument(*document);
    return 0;
}

} // namespace bora::kit
