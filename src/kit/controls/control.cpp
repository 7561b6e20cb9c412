// SPDX-License-Identifier: MIT
// Controls: kind detection, showing and storing the bound variable, change and key handling.
#include "kit/controls/control.h"

#include "common/format/transform.h"
#include "kit/barrier/qt_barrier.h"
#include "kit/controls/picture_entry.h"
#include "kit/text/text_codec.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace bora::kit {
namespace {

// Order matters: QCheckBox is a QAbstractButton, so it is tested before buttons, and any widget
// with direct QRadioButton children counts as Radio before the label and button tests. A button
// whose text is empty is taken for a bitmap button.
ControlKind kindOf(QWidget& w)
{
    if (qobject_cast<QLineEdit*>(&w))
        return ControlKind::Edit;
    if (qobject_cast<QPlainTextEdit*>(&w) || qobject_cast<QTextEdit*>(&w))
        return ControlKind::Memo;
    if (qobject_cast<QComboBox*>(&w))
        return ControlKind::Combo;
    if (qobject_cast<QCheckBox*>(&w))
        return ControlKind::Check;
    if (!w.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly).isEmpty())
        return ControlKind::Radio;
    if (qobject_cast<QLabel*>(&w))
        return ControlKind::Static;
    if (auto* button = qobject_cast<QAbstractButton*>(&w))
        return button->text().isEmpty() ? ControlKind::BitmapButton : ControlKind::Button;
    if (qobject_cast<QAbstractItemView*>(&w))
        return ControlKind::Browse;
    return ControlKind::Other;
}

} // namespace

Control::Control(QWidget& widget, int id) : QObject(&widget), nId(id), m_widget(&widget), m_kind(kindOf(widget))
{
    // of() finds the control by this name among the widget's direct children.
    setObjectName(QStringLiteral("control"));
    widget.installEventFilter(this);
    connectChangeSignals();
}

Control* Control::of(const QWidget* widget)
{
    return widget ? widget->findChild<Control*>(QStringLiteral("control"), Qt::FindDirectChildrenOnly) : nullptr;
}

namespace {
constexpr char kLastLeft[] = "boraLastLeftControl";
}

Control* Control::lastLeft(const QWidget& window)
{
    // The property holds only a plain QObject pointer, so it is accepted only while it is still
    // one of window's Control descendants.
    auto* control = qobject_cast<Control*>(window.property(kLastLeft).value<QObject*>());
    // Only a control still among the window's own.
    return control && window.findChildren<Control*>().contains(control) ? control : nullptr;
}

void Control::connectChangeSignals()
{
    // Change handlers (and the enabling rules they apply) and button actions run behind the barrier.
    const auto changed = guarded([this] { userChanged(); });
    QWidget* w = m_widget;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        connect(edit, &QLineEdit::textEdited, this, changed);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        connect(memo, &QPlainTextEdit::textChanged, this, changed);
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        connect(rich, &QTextEdit::textChanged, this, changed);
    else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Picking an entry and typing into an editable combo each have their own signal; one pick
        // may raise both, and onChange can then run twice.
        connect(combo, &QComboBox::currentIndexChanged, this, changed);
        connect(combo, &QComboBox::editTextChanged, this, changed);
    } else if (m_kind == ControlKind::Check)
        connect(static_cast<QCheckBox*>(w), &QCheckBox::toggled, this, changed);
    else if (m_kind == ControlKind::Radio) {
        for (QWidget* radio : radioButtons())
            connect(static_cast<QRadioButton*>(radio), &QRadioButton::toggled, this, guarded([this](bool on) {
                // Each toggle also reports the button that was switched off; only the one switched
                // on runs userChanged, so a new choice runs it once.
                if (on)
                    userChanged();
            }));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w))
        connect(button, &QAbstractButton::clicked, this, guarded([this] {
            if (onClick)
                onClick(*this);
        }));
}

std::vector<QWidget*> Control::radioButtons() const
{
    std::vector<QWidget*> buttons;
    for (QRadioButton* radio : m_widget->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        buttons.push_back(radio);
    return buttons;
}

void Control::userChanged()
{
    if (m_refreshing)
        return;
    // The value is stored before onChange, so the callback reads the new value.
    storeShown(false);
    if (onChange)
        onChange(*this);
}

void Control::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Widgets without a read-only state of their own are disabled instead.
    if (auto* edit = qobject_cast<QLineEdit*>(m_widget))
        edit->setReadOnly(readOnly);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(m_widget))
        memo->setReadOnly(readOnly);
    else if (auto* rich = qobject_cast<QTextEdit*>(m_widget))
        rich->setReadOnly(readOnly);
    else
        m_widget->setEnabled(!readOnly);
}

void Control::setPicture(std::string_view picture)
{
    m_picture = common::Picture::parse(picture);
    // Only a text value chooses among the picture's templates; any other value chooses as for an
    // empty text.
    m_entryPicture = m_picture.alternativeFor(value().isText() ? value().text() : std::string());
    applyEntryMask();
    refresh();
}

void Control::bind(Binding binding)
{
    m_binding = std::move(binding);
    applyEntryMask();
    refresh();
}

bora::Value Control::value() const
{
    return m_binding ? m_binding->get() : bora::Value();
}

void Control::setValue(const bora::Value& v)
{
    if (m_binding)
        m_binding->set(v);
    refresh();
}

void Control::applyEntryMask()
{
    auto* edit = qobject_cast<QLineEdit*>(m_widget);
    if (!edit || !m_binding)
        return;
    const bora::Value v = value();
    // The old mask and validator are cleared first, so that a field whose value changed type does
    // not keep the previous type's rule.
    edit->setValidator(nullptr);
    edit->setInputMask(QString());
    if (v.isDate()) {
        edit->setInputMask(QLatin1String(kDateInputMask));
    } else if (v.isNumber()) {
        edit->setValidator(new NumberValidator(m_picture, edit));
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else if (v.isText()) {
        m_entryPicture = m_picture.alternativeFor(v.text());
        if (m_picture.hasTemplate())
            edit->setInputMask(textInputMask(m_entryPicture));
        else if (m_picture.upperCase())
            edit->setValidator(new UpperCaseValidator(edit));
        // Without a template the field takes no more characters than the bound text holds: "ABC  "
        // allows 5. An empty text leaves the length as it was.
        if (!m_picture.hasTemplate() && !v.text().empty())
            edit->setMaxLength(int(v.text().size()));
    }
}

QString Control::editingText() const
{
    const bora::Value v = value();
    if (!v.isNumber())
        return formattedValue();
    if (v.number() == 0 && m_picture.blankZero())
        return QString();
    // The picture's decimals rule when it has a template, otherwise the value's own, never below
    // 0: 3.5 held with 2 decimals gives "3.50", or "3,50" in the European style.
    const int decimals = m_picture.hasTemplate() ? m_picture.decimalDigits()
                                                 : std::max(0, v.numberInfo().decimals);
    // The 'f' format gives plain digits without thousands separators, which is the text the user
    // edits.
    QString text = QString::number(v.number(), 'f', decimals);
    if (m_picture.european())
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString Control::formattedValue() const
{
    const bora::Value v = value();
    if (v.isText())
        return toQt(v.text());
    if (v.isNumber())
        return toQt(common::transform(v, m_picture));
    if (v.isDate())
        return toQt(v.date().toText());
    // Logical values are shown as "T" or "F".
    if (v.isLogical())
        return v.logical() ? QStringLiteral("T") : QStringLiteral("F");
    return QString();
}

} // namespace bora::kit
