// SPDX-License-Identifier: MIT
// A control of a dialog template seen by the program: its id, its bound variable, its picture,
// its rules and callbacks, whatever Qt widget the template gave it.
#pragma once

#include "common/format/picture.h"
#include "core/value.h"

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QContextMenuEvent;
class QKeyEvent;
class QLineEdit;

namespace bora::kit {

enum class ControlKind {
    Edit,         // QLineEdit: single-line field with picture
    Memo,         // QPlainTextEdit / QTextEdit: multi-line text
    Combo,        // QComboBox: list or editable; value = selected or typed text
    Check,        // QCheckBox: logical value
    Radio,        // a container of QRadioButtons: value = number of the selected one (1..n, 0 none)
    Static,       // QLabel: text or bitmap
    Button,       // QPushButton with text
    BitmapButton, // QPushButton/QToolButton showing a bitmap
    Browse,       // a grid (QAbstractItemView)
    Other,
};

// The get/set pair over one variable of the editing function.
struct Binding {
    std::function<bora::Value()> get;
    std::function<void(const bora::Value&)> set;
};

// Binding over a variable of one of the value types the editors use.
Binding bindTo(std::string& variable);
Binding bindTo(double& variable);
Binding bindTo(int& variable);
Binding bindTo(bora::Date& variable);
Binding bindTo(bool& variable);

class Control : public QObject {
    Q_OBJECT
public:
    // Attaches to widget (and becomes its child); kind follows the widget's class.
    Control(QWidget& widget, int id);
    // The control attached to widget, or nullptr.
    static Control* of(const QWidget* widget);
    // The control of window that last lost the focus (a field left for a button clicked), or
    // nullptr.
    static Control* lastLeft(const QWidget& window);

    QWidget* widget() const { return m_widget; }
    ControlKind kind() const { return m_kind; }

    int nId = 0;
    std::string cVarName;                     // short name for callbacks ("cli", "dat")
    std::function<bool()> bWhen;              // enabling condition; false: disabled and not validated
    std::function<bool(Control&)> Cargo;      // validity rule
    bool lDelete = false;                     // Delete empties a read-only field
    bool lBackspace = false;                  // with lDelete: Backspace empties it too
    std::function<void(Control&)> onChange;   // the user changed the value
    std::function<void(Control&)> onLostFocus;
    std::function<bool(Control&, int key)> onKeyDown; // Qt::Key; true when it consumed the key
    std::function<void(Control&)> onClick;    // buttons

    void setReadOnly(bool readOnly);
    bool lReadOnly() const { return m_readOnly; }
    void setPicture(std::string_view picture);
    const common::Picture& picture() const { return m_picture; }

    void bind(Binding binding);
    bool isBound() const { return m_binding.has_value(); }
    bora::Value value() const;           // the bound variable (nil when unbound)
    void setValue(const bora::Value& v); // stores into the variable and redisplays

    // Shows the variable in the widget.
    void refresh();
    // Stores what the widget shows into the variable (typed text, selected entry, tick...).
    // A date field whose text is not a date leaves the variable alone; a date with a two-digit
    // year is read on the program's epoch.
    void store();
    // Completes the lost-focus processing now: stores, runs onLostFocus, reformats.
    void completeEntry();
    // Re-evaluates bWhen and enables or disables the widget; true when enabled.
    bool evaluateWhen();

    // The text the widget shows ("" for controls without text).
    QString displayedText() const;
    // The variable formatted as this control shows it (picture for numbers, "dd/mm/yyyy" or 8
    // blanks for dates, texts unchanged).
    QString formattedValue() const;
    // A date field holding text that is neither empty, the empty mask, nor a valid date.
    bool typedDateInvalid() const;
    // A numeric field whose variable does not fit its picture.
    bool numberTooBig() const;
    // Whether the widget no longer shows the variable (right-trimmed texts differ; a field being
    // typed into compares by number; a field holding an invalid typed date is left alone).
    bool needsRefresh() const;

    // Paints the background (fields) with colour, or restores the palette when nullopt.
    void setBackground(std::optional<QColor> colour);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The event filter's work, run behind the barrier.
    bool filterEvent(QEvent& event);
    bool showEntryMenu(const QContextMenuEvent& event);
    void connectChangeSignals();
    void userChanged();
    // store(); complete false while the user is typing (a two-digit year may still grow).
    void storeShown(bool complete);
    void fitShownText();
    void clearValue();
    bool refusesKey(const QKeyEvent& event);
    void caretToEndOfEntry();
    bool pasteThroughPicture();
    void followAlternativeOf(QLineEdit& edit, const std::string& text);
    void followTypedAlternative(QLineEdit& edit, QChar typed);
    void applyEntryMask();
    QString editingText() const;
    std::vector<QWidget*> radioButtons() const;

    QPointer<QWidget> m_widget;
    ControlKind m_kind = ControlKind::Other;
    common::Picture m_picture;
    common::Picture m_entryPicture;  // the one template of m_picture the field's mask follows now
    std::optional<Binding> m_binding;
    bool m_readOnly = false;
    bool m_refreshing = false;
    bool m_telling = false;  // the message about removed characters is on screen
    bool m_editing = false;  // a numeric field shows its plain editing text while focused
    QPalette m_savedPalette;
    bool m_savedAutoFill = false;
};

} // namespace bora::kit
