// SPDX-License-Identifier: MIT
// Controls: moving values between the bound variable and the widget, focus and key handling.
#include "kit/controls/control.h"

#include "kit/barrier/qt_barrier.h"

#include "common/format/transform.h"
#include "data/user/user_interface.h"
#include "kit/controls/ansi_entry.h"
#include "kit/controls/picture_entry.h"
#include "kit/text/text_codec.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <utility>

namespace bora::kit {
namespace {

std::string paddedTo(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

QString rightTrimmed(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return text.left(end);
}

bool isBlankDateText(const QString& text)
{
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('/'))
            return false;
    return true;
}

// The date a date field shows: the empty date for the empty mask; a full date, or, once the entry
// is complete, one whose year has two digits ("31/12/24", read on the program's epoch; while the
// user types, it is a year not finished yet); nullopt for a date typed only in part ("12/  /    ")
// or not valid.
std::optional<bora::Date> shownDate(const QString& text, bool complete = true)
{
    if (isBlankDateText(text))
        return bora::Date();
    const QString typed = rightTrimmed(text);
    constexpr qsizetype kFull = qsizetype(std::char_traits<char>::length(kDatePicture));
    const bool shortYear = complete && typed.size() == kFull - 2;
    if ((typed.size() != kFull && !shortYear) || typed.contains(QLatin1Char(' ')))
        return std::nullopt;
    return bora::Date::fromText(fromQt(typed));
}

// The characters of a pasted text that a number field takes: digits, a leading minus and the
// first decimal mark; thousands separators, blanks and currency signs are dropped.
QString numberCharacters(const QString& pasted, const common::Picture& picture)
{
    const QChar mark = picture.european() ? QLatin1Char(',') : QLatin1Char('.');
    QString kept;
    bool markSeen = false;
    for (const QChar c : pasted) {
        if (c.isDigit() && c.unicode() < 128)
            kept += c;
        else if (c == QLatin1Char('-') && kept.isEmpty())
            kept += c;
        else if (c == mark && !markSeen) {
            kept += c;
            markSeen = true;
        }
    }
    return kept;
}

} // namespace

void Control::refresh()
{
    if (!m_binding || !m_widget)
        return;
    m_refreshing = true;
    const bora::Value v = value();
    QWidget* w = m_widget;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (v.isText() && m_picture.hasAlternatives())
            followAlternativeOf(*edit, v.text());
        const QString text = m_editing ? editingText() : formattedValue();
        edit->setText(v.isText() && !m_picture.hasTemplate() ? rightTrimmed(text) : text);
        if (!edit->hasFocus())
            edit->setCursorPosition(0);  // a long value shows its start, not its tail
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        memo->setPlainText(rightTrimmed(formattedValue()));
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        rich->setPlainText(rightTrimmed(formattedValue()));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        const QString text = rightTrimmed(formattedValue());
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setChecked(v.isLogical() && v.logical());
    } else if (m_kind == ControlKind::Radio) {
        const int selected = v.isNumber() ? int(v.number()) : 0;
        const auto buttons = radioButtons();
        for (std::size_t i = 0; i < buttons.size(); ++i)
            static_cast<QRadioButton*>(buttons[i])->setChecked(int(i) + 1 == selected);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(rightTrimmed(formattedValue()));
    }
    m_refreshing = false;
}

void Control::store()
{
    storeShown(true);
}

void Control::storeShown(bool complete)
{
    if (!m_binding || !m_widget)
        return;
    const bora::Value old = value();
    if (old.isText())
        fitShownText();
    const QString shown = displayedText();
    switch (m_kind) {
    case ControlKind::Edit:
        if (old.isNumber()) {
            if (const auto number = common::readNumber(fromQt(shown), m_picture)) {
                const bora::Number& info = old.numberInfo();
                m_binding->set(bora::Number{*number, info.width, info.decimals});
            }
        } else if (old.isDate()) {
            if (const auto date = shownDate(shown, complete))
                m_binding->set(*date);
        } else {
            m_binding->set(paddedTo(fromQt(shown), old.isText() ? old.text().size() : 0));
        }
        break;
    case ControlKind::Memo:
        m_binding->set(fromQt(shown));
        break;
    case ControlKind::Combo:
        m_binding->set(paddedTo(fromQt(shown), old.isText() ? old.text().size() : 0));
        break;
    case ControlKind::Check:
        m_binding->set(static_cast<QCheckBox*>(m_widget.data())->isChecked());
        break;
    case ControlKind::Radio: {
        const auto buttons = radioButtons();
        int selected = 0;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (static_cast<QRadioButton*>(buttons[i])->isChecked())
                selected = int(i) + 1;
        m_binding->set(selected);
        break;
    }
    default:
        break;
    }
}

// Whatever way text came in (typed, pasted, dropped, set through the accessibility interface),
// what the code page lacks is cut off before it is stored, and the user is told. The message takes
// the focus while it is shown: the field is not being left, so its entry is not completed then.
void Control::fitShownText()
{
    const bool wasRefreshing = std::exchange(m_refreshing, true);
    const int removed = fitEntryToAnsi(*m_widget);
    m_refreshing = wasRefreshing;
    if (removed > 0) {
        const bool wasTelling = std::exchange(m_telling, true);
        data::user().message(kCharactersRemovedMessage);
        m_telling = wasTelling;
    }
}

void Control::completeEntry()
{
    store();
    if (m_editing || !typedDateInvalid()) {
        m_editing = false;
        refresh();
    }
    if (onLostFocus)
        onLostFocus(*this);
}

bool Control::evaluateWhen()
{
    const bool enabled = !bWhen || bWhen();
    if (m_widget)
        m_widget->setEnabled(enabled && (!m_readOnly || m_kind == ControlKind::Edit || m_kind == ControlKind::Memo));
    return enabled;
}

QString Control::displayedText() const
{
    QWidget* w = m_widget;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->displayText();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return memo->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(w))
        return rich->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    return QString();
}

bool Control::typedDateInvalid() const
{
    if (m_kind != ControlKind::Edit || !value().isDate())
        return false;
    return !shownDate(displayedText());
}

bool Control::numberTooBig() const
{
    const bora::Value v = value();
    return m_kind == ControlKind::Edit && v.isNumber() && m_picture.hasTemplate() &&
           !common::fitsPicture(v.number(), m_picture);
}

bool Control::needsRefresh() const
{
    if (!m_binding || typedDateInvalid())
        return false;
    if (m_editing) {
        const auto typed = common::readNumber(fromQt(displayedText()), m_picture);
        return !typed || *typed != value().number();
    }
    return rightTrimmed(formattedValue()) != rightTrimmed(displayedText());
}

void Control::setBackground(std::optional<QColor> colour)
{
    if (!colour) {
        m_widget->setPalette(m_savedPalette);
        m_widget->setAutoFillBackground(m_savedAutoFill);
        return;
    }
    m_savedPalette = m_widget->palette();
    m_savedAutoFill = m_widget->autoFillBackground();
    QPalette palette = m_savedPalette;
    palette.setColor(QPalette::Base, *colour);
    palette.setColor(QPalette::Window, *colour);
    m_widget->setPalette(palette);
    m_widget->setAutoFillBackground(true);
}

void Control::clearValue()
{
    const bora::Value old = value();
    if (old.isText())
        m_binding->set(std::string(old.text().size(), ' '));
    else if (old.isNumber())
        m_binding->set(bora::Number{0.0, old.numberInfo().width, old.numberInfo().decimals});
    else if (old.isDate())
        m_binding->set(bora::Date());
    else if (old.isLogical())
        m_binding->set(false);
    refresh();
    if (onChange)
        onChange(*this);
}

bool Control::refusesKey(const QKeyEvent& event)
{
    auto* edit = qobject_cast<QLineEdit*>(m_widget);
    if (!edit || edit->inputMask().isEmpty() || event.text().size() != 1 ||
        (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;  // shortcuts are not typing
    static const common::Picture datePicture = common::Picture::parse(kDatePicture);
    if (!value().isDate())
        followTypedAlternative(*edit, event.text().front());
    const common::Picture& picture = value().isDate() ? datePicture : m_entryPicture;
    return refusesTyped(*edit, picture, event.text().front());
}

// A click lands the caret where the mouse was; in the blanks of a mask (all of an empty postcode
// or date) typing there would find no free position, so the caret goes back to the end of what
// was entered. A click inside the entry or a selection keeps its place.
void Control::caretToEndOfEntry()
{
    auto* edit = qobject_cast<QLineEdit*>(m_widget);
    if (!edit || edit->inputMask().isEmpty() || edit->isReadOnly() || edit->hasSelectedText())
        return;
    static const common::Picture datePicture = common::Picture::parse(kDatePicture);
    const int end = endOfEntry(*edit, value().isDate() ? datePicture : m_entryPicture);
    if (edit->cursorPosition() > end)
        edit->setCursorPosition(end);
}

// Pasting into a field with a picture keeps the pasted characters in their order and drops those
// the picture refuses, as if they had been typed one by one; other fields paste as Qt does.
bool Control::pasteThroughPicture()
{
    auto* edit = qobject_cast<QLineEdit*>(m_widget);
    if (!edit || edit->isReadOnly() || !m_binding)
        return false;
    const bora::Value v = value();
    const QString pasted = QGuiApplication::clipboard()->text();
    if (v.isNumber()) {
        edit->insert(numberCharacters(pasted, m_picture));
        return true;
    }
    if (edit->inputMask().isEmpty())
        return false;
    static const common::Picture datePicture = common::Picture::parse(kDatePicture);
    for (const QChar c : pasted) {
        if (!v.isDate())
            followTypedAlternative(*edit, c);
        if (!refusesTyped(*edit, v.isDate() ? datePicture : m_entryPicture, c))
            edit->insert(QString(c));
    }
    return true;
}

// A field whose picture has alternatives shows the mask of the one its value takes.
void Control::followAlternativeOf(QLineEdit& edit, const std::string& text)
{
    const common::Picture chosen = m_picture.alternativeFor(text);
    if (chosen.templateText() == m_entryPicture.templateText())
        return;
    m_entryPicture = chosen;
    edit.setInputMask(textInputMask(m_entryPicture));
}

// The first character typed into a field whose picture has alternatives chooses among them: one
// that the mask in use refuses there but another alternative takes starts the field again under
// that alternative's mask (a digit first turns a person's tax code into a company's).
void Control::followTypedAlternative(QLineEdit& edit, QChar typed)
{
    if (!m_picture.hasAlternatives() || edit.isReadOnly() || !typed.isPrint() || typed.unicode() > 127)
        return;
    std::size_t first = 0;
    while (first < m_entryPicture.templateText().size() && !m_entryPicture.isEditable(first))
        ++first;
    const int at = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    const char c = char(typed.unicode());
    if (std::size_t(at) > first || m_entryPicture.acceptTyped(first, c))
        return;
    const auto other = m_picture.alternativeStartingWith(c);
    if (!other)
        return;
    m_entryPicture = *other;
    edit.setInputMask(textInputMask(m_entryPicture));
    edit.setText(QString());
    edit.setCursorPosition(int(first));
}

// The entry field's own menu, whose "Paste" pastes as Ctrl+V does: through the picture.
bool Control::showEntryMenu(const QContextMenuEvent& event)
{
    auto* edit = qobject_cast<QLineEdit*>(m_widget);
    if (!edit)
        return false;
    QMenu* menu = edit->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's item is known by its caption, in the language Qt speaks (the shortcut follows a tab).
    const QString pasteCaption = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions())
        if (action->text().section(QLatin1Char('\t'), 0, 0) == pasteCaption) {
            action->setObjectName(QStringLiteral("edit-paste"));
            action->disconnect(edit);
            connect(action, &QAction::triggered, this, guarded([this, edit] {
                if (!pasteThroughPicture())
                    edit->paste();
            }));
        }
    menu->popup(event.globalPos());
    return true;
}

bool Control::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget)
        return false;
    // Key handlers, entry completion, validity rules and lost-focus handlers run from here: an
    // error goes to the barrier. A key whose handler failed is used up; focus changes go on.
    return guardedCall(event->type() == QEvent::KeyPress, [&] { return filterEvent(*event); });
}

bool Control::filterEvent(QEvent& e)
{
    QEvent* event = &e;
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) && pasteThroughPicture())
            return true;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (onKeyDown && onKeyDown(*this, key))
            return true;
        const bool emptying = key == Qt::Key_Delete || (key == Qt::Key_Backspace && lBackspace);
        if (emptying && m_readOnly && lDelete && m_binding) {
            clearValue();
            return true;
        }
        return refusesKey(*static_cast<QKeyEvent*>(event));
    }
    case QEvent::MouseButtonRelease:
        caretToEndOfEntry();
        return false;
    case QEvent::ContextMenu:
        return showEntryMenu(static_cast<QContextMenuEvent&>(e));
    case QEvent::FocusIn:
        if (m_kind == ControlKind::Edit && value().isNumber() && !m_readOnly) {
            m_editing = true;
            refresh();
        }
        return false;
    case QEvent::FocusOut:
        if (m_telling)
            return false;
        if (m_widget)
            m_widget->window()->setProperty("boraLastLeftControl", QVariant::fromValue<QObject*>(this));
        if (m_binding || onLostFocus)
            completeEntry();
        return false;
    default:
        return false;
    }
}

} // namespace bora::kit
