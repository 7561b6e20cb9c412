// SPDX-License-Identifier: MIT
// A scripted person for GUI tests: expects each modal event in order and acts on the real widgets.
//
// How a flow test reads:
//
//     ScriptedUser user;
//     user.expectDialog("CLIENTI", [](QDialog& list) {
//             EXPECT_EQ(list.windowTitle(), "Clienti - 3 di 3");
//             selectRow(list, "ROSSI");            // a real click on the row
//             typeKeys(list, 101, "BI");           // incremental search in the grid
//             EXPECT_EQ(currentRow(list), "BIANCHI | VIA ROMA 1 | ...");
//             press(list, 203);                    // "&Modifica": the editor opens inside
//             EXPECT_EQ(gridColumn(list, 1), (QStringList{"BIANCHI", "NERI", "ROSSI"}));
//             press(list, 201);                    // "&Chiudi"
//         })
//         .expectDialog("CLIENTE", "Modifica", [](QDialog& editor) {
//             typeInto(editor, 101, "BIANCHINI");
//             pressKey(editor, 105, Qt::Key_F4);   // the agent's drop-down list opens inside
//             press(editor, 201);                  // "&Conferma"
//         })
//         .expectDropDown("AGENTI", "VERDI")        // a click on the row VERDI accepts it
//         .expectMessage("Cliente già presente.", QMessageBox::Ok)
//         .expectWaitBox("Elaborazione in corso...");
//     CLIENTI();                                    // the code under test
//     EXPECT_TRUE(user.done());
//
// Steps are met in the order they were expected, nested exactly as the program opens them: a step
// for a dialog opened by a button of another dialog follows that dialog's step, and its action runs
// while the outer action waits in press(). Each action runs inside the dialog's own event loop,
// with the dialog active, as a person's input would.
//
// Drop-down lists (DBCOMBO, opened by F4 or the field's button) are steps like dialogs: the list's
// step chooses a row by its text, presses Escape (an empty choice), or runs an action on the
// list (typing searches in it). The list's table names it.
//
// Wait boxes and busy boxes ask nothing and are never waited for: each one opened, and each new
// text a wait box is given, is recorded as a seen event. A wait-box step is met when such an event
// matches it while it is the next step; boxes that no step expects are only recorded, so a script
// expects just the boxes it cares about, in order. A modal event that comes while a wait-box step
// is next fails the test (the box was not shown before it).
//
// Failing at once: an event that does not match the next step (or comes when no step is left), a
// dialog or list still open when its action returns, and an action that throws each fail the test
// with the event, the dialog's title, the expected step and the dialogs open at that moment. The
// script is then broken: the dialog is closed without its closing check, and every later modal
// event is closed at once (file dialogs are cancelled, lists escaped), so the program under test
// unwinds instead of waiting for input that will never come. Steps never reached fail the test
// when the user is destroyed.
#pragma once

#include "kit/dialogs/modal.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace bora::test {

// While alive, stands in for the person at every modal interaction (one at a time per process).
class ScriptedUser : public kit::ModalUser {
public:
    using Action = std::function<void(QDialog&)>;
    using ListAction = std::function<void(QWidget& list)>;

    ScriptedUser();
    ~ScriptedUser() override;
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    // A dialog whose objectName (the template's resource name) is name, and whose title is title
    // when one is given; action types, picks and presses on it.
    ScriptedUser& expectDialog(const QString& name, Action action);
    ScriptedUser& expectDialog(const QString& name, const QString& title, Action action);
    // A message box showing text (and title, when given) answered with button.
    ScriptedUser& expectMessage(const QString& text, QMessageBox::StandardButton button,
                                const QString& title = {});
    // A message box showing text (and title, when given) on which action acts (keys, checks).
    ScriptedUser& expectMessage(const QString& text, Action action, const QString& title = {});
    // A file dialog with the given caption, answered with fileName (empty = cancel).
    ScriptedUser& expectOpenFile(const QString& caption, const QString& fileName);
    ScriptedUser& expectSaveFile(const QString& caption, const QString& fileName);
    ScriptedUser& expectFolder(const QString& caption, const QString& folder);
    // The drop-down list over table: choice is clicked (see chooseFromList); an empty choice
    // presses Escape, which puts the field's old value back.
    ScriptedUser& expectDropDown(const QString& table, const QString& choice);
    // The drop-down list over table, on which action acts (it must close the list).
    ScriptedUser& expectDropDown(const QString& table, ListAction action);
    // The wait box showing text (lines broken at ';' as shown) and title, when given.
    ScriptedUser& expectWaitBox(const QString& text, const QString& title = {});
    // The busy box of a table operation waiting for other workstations.
    ScriptedUser& expectBusyBox(const QString& text, const QString& title = {});

    // True once every expected step has been met.
    bool done() const { return m_steps.empty(); }
    // True once the script went wrong (the failure has been reported).
    bool broken() const { return m_broken; }
    // Events seen so far, one line each ("Message name='' title='Attenzione' text='Data non valida.'").
    const QStringList& seen() const { return m_seen; }

    void act(QDialog& dialog, const kit::ModalEvent& event) override;
    QString chooseFile(const kit::ModalEvent& event) override;
    void leftOpen(const kit::ModalEvent& event) override;
    void actOnList(QWidget& list, const kit::ModalEvent& event) override;
    void noticed(const kit::ModalEvent& event) override;

private:
    struct Step {
        kit::ModalKind kind;
        QString name;  // dialogs; a list's table
        QString title; // empty = any
        QString text;  // messages, wait and busy boxes
        Action action;
        QString fileName;
        ListAction listAction;
    };

    // True for the boxes that ask nothing: their steps are met without acting.
    static bool asksNothing(kit::ModalKind kind);
    // Records event; false when the script is broken or event is not the next step (the failure
    // has been reported then).
    bool takeStep(const kit::ModalEvent& event, const char* what, Step& step);

    bool matches(const Step& step, const kit::ModalEvent& event) const;
    // Reports what went wrong with the open dialogs and the next step, and breaks the script.
    void fail(const std::string& what, const kit::ModalEvent& event);
    void runAction(const std::function<void()>& action, const kit::ModalEvent& event);
    static QString describe(const kit::ModalEvent& event);
    static QString describe(const Step& step);

    std::deque<Step> m_steps;
    QStringList m_seen;
    std::vector<kit::ModalEvent> m_open;  // the dialogs whose actions are running, outermost first
    bool m_broken = false;
    kit::ModalUser* m_previous = nullptr;
};

// Closes a dialog at once, without its closing check (a broken script's way out).
void forceClose(QDialog& dialog);

// ---- Actions on the controls of a dialog, addressed by id ----
// A control on a folder page not shown is reached by bringing its page forward first, as a person
// clicks the page's tab. Each fails the test when the control is missing, of the wrong kind,
// hidden (other than by its page) or disabled.

// Focuses the control, erases its text and types keys (an entry field).
void typeInto(QDialog& dialog, int id, const QString& keys);
// Focuses the control and types keys as they come, erasing nothing (a grid's incremental search,
// a list). Backspace and other keys go through pressKey.
void typeKeys(QDialog& dialog, int id, const QString& keys);
// Focuses the control and presses one key (Qt::Key_F4, Qt::Key_Backspace, Qt::Key_Delete...).
void pressKey(QDialog& dialog, int id, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A real mouse click on the control: it takes the focus (the field left completes its entry, as
// when a person clicks) and a button runs its action, opening any dialog inside this call.
void press(QDialog& dialog, int id);
// Alt+letter on the dialog: the button or label whose caption has "&letter" acts.
void pressAlt(QDialog& dialog, QChar letter);
// Puts text on the clipboard, focuses the control, places the caret at the start of the field
// with nothing selected (selectAll: the whole text selected) and pastes with Ctrl+V.
void paste(QDialog& dialog, int id, const QString& text, bool selectAll = false);
void pickEntry(QDialog& dialog, int id, const QString& text); // selects a combo entry by text
void tick(QDialog& dialog, int id, bool checked);             // check box or radio button

// ---- Drop-down lists (the list a drop-down step acts on) ----

// Scrolls to the row whose text is text and clicks it, which accepts it and closes the list.
// Throws when no row has that text: the step fails at once naming the list and its dialog.
void chooseFromList(QWidget& list, const QString& text);
// The rows of the list on screen, top to bottom.
QStringList listRows(QWidget& list);

// ---- Grids (a TWBrowse on control id, 101 in every list window) ----
// Cell texts are trimmed; the cells of a row are joined by " | "; hidden columns are left out; a
// bitmap cell reads as an empty text.

// The rows on screen, top to bottom.
QStringList visibleRows(QDialog& dialog, int id = 101);
// The texts of one column (numbered from 1) of the rows on screen.
QStringList gridColumn(QDialog& dialog, int column, int id = 101);
// The current row; empty when there is none.
QString currentRow(QDialog& dialog, int id = 101);
// Scrolls to the first cell whose text is text (rows on screen first) and clicks it: the grid
// takes the focus and the row becomes current. Fails the test when no row has such a cell.
void selectRow(QDialog& dialog, const QString& text, int id = 101);
// As selectRow, then double-clicks the same cell.
void doubleClickRow(QDialog& dialog, const QString& text, int id = 101);
// Clicks the cell in column (numbered from 1) of the first row with a cell whose text is text,
// then with twice double-clicks it, as a person's double click does. Fails the test when no row
// has such a cell.
void clickCell(QDialog& dialog, const QString& text, int column, bool twice = false, int id = 101);

// ---- Print preview ----

// Expects the print preview: its "PDF" action saves the pages as pdf (through "Salva come PDF",
// which adds ".pdf"), then the preview closes.
void expectPreviewSavedAsPdf(ScriptedUser& user, const QString& pdf);

// The system's Windows-1252 text (as bora::ansi yields it) as Qt text, for expected captions.
QString qt(const std::string& ansiText);

} // namespace bora::test
