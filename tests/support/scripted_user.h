// SPDX-License-Identifier: MIT
// A scripted person for GUI tests: expects each modal event in order and acts on the real widgets.
#pragma once

#include "kit/dialogs/modal.h"

#include <QMessageBox>
#include <QString>
#include <deque>
#include <functional>
#include <string>

namespace bora::test {

// While alive, stands in for the person at every modal interaction. Any event that does not match
// the next expected step, any dialog left open after its step, and any step never reached fail the
// current test with a description of what appeared.
class ScriptedUser : public kit::ModalUser {
public:
    using Action = std::function<void(QDialog&)>;

    ScriptedUser();
    ~ScriptedUser() override;
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    // A dialog whose objectName is name; action types, picks and presses on it.
    ScriptedUser& expectDialog(const QString& name, Action action);
    // A message box showing text (and title, when given) answered with button.
    ScriptedUser& expectMessage(const QString& text, QMessageBox::StandardButton button,
                                const QString& title = {});
    // A message box showing text (and title, when given) on which action acts (keys, checks).
    ScriptedUser& expectMessage(const QString& text, Action action, const QString& title = {});
    // A file dialog with the given caption, answered with fileName (empty = cancel).
    ScriptedUser& expectOpenFile(const QString& caption, const QString& fileName);
    ScriptedUser& expectSaveFile(const QString& caption, const QString& fileName);
    ScriptedUser& expectFolder(const QString& caption, const QString& folder);

    // True once every expected step has been met.
    bool done() const { return m_steps.empty(); }
    // Events seen so far, one line each ("Message 'Attenzione' 'Data non valida.'").
    const QStringList& seen() const { return m_seen; }

    void act(QDialog& dialog, const kit::ModalEvent& event) override;
    QString chooseFile(const kit::ModalEvent& event) override;
    void leftOpen(const kit::ModalEvent& event) override;

private:
    struct Step {
        kit::ModalKind kind;
        QString name;  // dialogs
        QString title; // empty = any
        QString text;  // messages, file captions
        Action action;
        QString fileName;
    };

    bool matches(const Step& step, const kit::ModalEvent& event) const;
    static QString describe(const kit::ModalEvent& event);
    static QString describe(const Step& step);

    std::deque<Step> m_steps;
    QStringList m_seen;
    kit::ModalUser* m_previous = nullptr;
};

// Actions on the controls of a dialog, addressed by id. Each fails the test when the control is
// missing or of the wrong kind.
void typeInto(QDialog& dialog, int id, const QString& keys); // focuses, erases all, types keys
void pressKey(QDialog& dialog, int id, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void press(QDialog& dialog, int id);                          // clicks a button
void pickEntry(QDialog& dialog, int id, const QString& text); // selects a combo entry by text
void tick(QDialog& dialog, int id, bool checked);             // check box or radio button

// The system's Windows-1252 text (as bora::ansi yields it) as Qt text, for expected captions.
QString qt(const std::string& ansiText);

} // namespace bora::test
