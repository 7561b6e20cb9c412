// SPDX-License-Identifier: MIT
// Modal interactions through the kit: the scripted user meets them in order and reports surprises.
#include "kit/dialogs/modal.h"
#include "support/scripted_user.h"

#include "kit/controls/control.h"
#include "kit/dialogs/dialog.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace bora::kit {
namespace {

using test::ScriptedUser;

// A dialog named ASK whose button 201 asks a question in a nested message box and closes the
// dialog with the answer.
struct AskDialog {
    // The dialog owns the button created with it as parent, so both go when the struct does.
    QDialog dialog;
    QPushButton* button = new QPushButton("&Ok", &dialog);
    // Stays NoButton until the click handler has run the question, so a test can tell whether the
    // nested box appeared.
    QMessageBox::StandardButton answer = QMessageBox::NoButton;

    AskDialog()
    {
        dialog.setObjectName("ASK");
        dialog.setWindowTitle("Domanda");
        // The "id" property holds the number 201 that the tests pass to test::press to find this
        // button.
        button->setProperty("id", 201);
        (new QVBoxLayout(&dialog))->addWidget(button);
        // The question goes through runModal, so the scripted user meets it as the next step while
        // the dialog's own step is still running; only Yes accepts, so a No answer leaves the
        // dialog open.
        QObject::connect(button, &QPushButton::clicked, &dialog, [this] {
            QMessageBox box(QMessageBox::Question, "Attenzione", "Continuo?", QMessageBox::Yes | QMessageBox::No, &dialog);
            answer = QMessageBox::StandardButton(runModal(box));
            if (answer == QMessageBox::Yes)
                dialog.accept();
        });
    }
};

TEST(runModal, NestedQuestionIsAnsweredInsideTheDialogStep)
{
    AskDialog ask;
    ScriptedUser user;
    // The dialog step's press opens the question inside it, and the message step answers Yes; that
    // Yes accepts the dialog, which is why runModal gives Accepted and both steps are used up.
    user.expectDialog("ASK", [](QDialog& d) { test::press(d, 201); })
        .expectMessage("Continuo?", QMessageBox::Yes, "Attenzione");
    EXPECT_EQ(runModal(ask.dialog), QDialog::Accepted);
    EXPECT_EQ(ask.answer, QMessageBox::Yes);
    EXPECT_TRUE(user.done());
    ASSERT_EQ(user.seen().size(), 2);
    // Only the start of the first record is checked: the dialog is described by its object name
    // and then its title.
    EXPECT_TRUE(user.seen()[0].startsWith("Dialog name='ASK' title='Domanda'"));
}

TEST(runModal, ScriptFailuresNameWhatAppeared)
{
    // A message with no step left in the script is reported with its title and text, and runModal
    // gives Rejected; its name is empty since the box has no object name.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUser user;
            QMessageBox box(QMessageBox::Warning, "Attenzione", "Data non valida.");
            EXPECT_EQ(runModal(box), QDialog::Rejected);
        },
        "unexpected modal event: Message name='' title='Attenzione' text='Data non valida.'");
    // The step does nothing, so the dialog is still open when the step returns: the failure names
    // it and runModal gives Rejected.
    EXPECT_NONFATAL_FAILURE(
        {
            AskDialog ask;
            ScriptedUser user;
            user.expectDialog("ASK", [](QDialog&) {});
            EXPECT_EQ(runModal(ask.dialog), QDialog::Rejected);
        },
        "left open after its script step: Dialog name='ASK'");
    // Answered No, the handler does not accept, so the dialog stays open after its step even
    // though every step was met.
    EXPECT_NONFATAL_FAILURE(
        {
            AskDialog ask;
            ScriptedUser user;
            user.expectDialog("ASK", [](QDialog& d) { test::press(d, 201); })
                .expectMessage("Continuo?", QMessageBox::No);
            runModal(ask.dialog);
        },
        "left open after its script step: Dialog name='ASK'");
    // The temporary user is destroyed at the end of the statement with its step unmet, and that is
    // where "never appeared" is reported; the title is empty as none was given.
    EXPECT_NONFATAL_FAILURE({ ScriptedUser().expectMessage("Mai vista", QMessageBox::Ok); },
                            "never appeared: Message name='' title='' text='Mai vista'");
    // With every scripted user gone, no modal user remains registered.
    EXPECT_EQ(modalUser(), nullptr);
}

// A dialog whose closing check always refuses, as an editor does while its question is unanswered.
struct StubbornDialog {
    Dialog dialog;
    QLineEdit* field = new QLineEdit(&dialog);
    QPushButton* button = new QPushButton("&Conferma", &dialog);
    int clicks = 0;
    bool fieldLostFocus = false;

    StubbornDialog()
    {
        dialog.setObjectName("EDIT");
        dialog.setWindowTitle("Modifica");
        field->setProperty("id", 101);
        button->setProperty("id", 201);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(field);
        layout->addWidget(button);
        // The closing check always answers false, so the dialog refuses to close on its own.
        dialog.bValid = [] { return false; };
        QObject::connect(button, &QPushButton::clicked, &dialog, [this] { ++clicks; });
        // QLineEdit emits editingFinished on Return or when it loses the focus; the flag shows
        // that the press moved the focus.
        QObject::connect(field, &QLineEdit::editingFinished, &dialog, [this] { fieldLostFocus = true; });
    }
};

TEST(ScriptedUser, BrokenScriptFailsAtOnceNamingTheOpenDialogs)
{
    // The nested question is not the one expected: the failure names it, the step expected and
    // the dialog it opened in; both dialogs close although the outer one refuses to.
    EXPECT_NONFATAL_FAILURE(
        {
            StubbornDialog edit;
            ScriptedUser user;
            user.expectDialog("EDIT", [](QDialog& d) {
                    // The step opens a question the script does not expect next.
                    QMessageBox box(QMessageBox::Question, "Attenzione", "Annullo le modifiche?",
                                    QMessageBox::Yes | QMessageBox::No, &d);
                    runModal(box);
                })
                .expectMessage("Cliente già presente.", QMessageBox::Ok);
            runModal(edit.dialog);
            EXPECT_TRUE(user.broken());
            EXPECT_FALSE(edit.dialog.isVisible());
        },
        "unexpected modal event: Message name='' title='Attenzione' text='Annullo le modifiche?'\n"
        "  expected: Message name='' title='' text='Cliente già presente.'\n"
        "  open: Dialog name='EDIT' title='Modifica'");
    // An action that throws breaks the script instead of passing through Qt.
    EXPECT_NONFATAL_FAILURE(
        {
            StubbornDialog edit;
            ScriptedUser user;
            user.expectDialog("EDIT", [](QDialog&) { throw std::runtime_error("archivio danneggiato"); });
            runModal(edit.dialog);
        },
        "the script's action threw \"archivio danneggiato\" on: Dialog name='EDIT'");
    // A dialog of the wrong title is not the step's.
    EXPECT_NONFATAL_FAILURE(
        {
            StubbornDialog edit;
            ScriptedUser user;
            user.expectDialog("EDIT", "Aggiungi", [](QDialog&) {});
            runModal(edit.dialog);
        },
        "unexpected modal event: Dialog name='EDIT' title='Modifica'");
}

TEST(ScriptedUser, PressIsARealClickAndAltLetterActs)
{
    StubbornDialog edit;
    // Clearing the closing check lets accept close the dialog.
    edit.dialog.bValid = {};
    ScriptedUser user;
    user.expectDialog("EDIT", [&](QDialog& d) {
        test::typeInto(d, 101, "ROSSI");
        test::press(d, 201);  // the field loses the focus to the button, as under a person's click
        EXPECT_TRUE(edit.fieldLostFocus);
        EXPECT_EQ(d.focusWidget(), edit.button);
        // Alt+C matches the ampersand in "&Conferma", giving the second click.
        test::pressAlt(d, QLatin1Char('C'));
        EXPECT_EQ(edit.clicks, 2);
        edit.button->setEnabled(false);
        // A press on a disabled control fails the test and does not click, so the count stays 2.
        EXPECT_NONFATAL_FAILURE(test::press(d, 201), "control 201 of dialog EDIT is disabled");
        EXPECT_EQ(edit.clicks, 2);
        d.accept();
    });
    EXPECT_EQ(runModal(edit.dialog), QDialog::Accepted);
}

TEST(ScriptedUser, PasteGoesThroughTheFieldsPicture)
{
    StubbornDialog edit;
    edit.dialog.bValid = {};
    double amount = 0;
    // The control binds the field to amount and formats it by the picture.
    Control control(*edit.field, 101);
    control.bind(bindTo(amount));
    control.setPicture("@ZE 99,999,999.99");
    ScriptedUser user;
    user.expectDialog("EDIT", [&](QDialog& d) {
        test::paste(d, 101, "1.234,50", true);
        test::press(d, 201);  // leaving the field stores what it shows
        d.accept();
    });
    runModal(edit.dialog);
    // The pasted "1.234,50" is read with point and comma swapped, so 1234.5 is stored.
    EXPECT_EQ(amount, 1234.5);
    // The field shows 13 characters, the width of "99,999,999.99": five blanks, then 1.234,50 with
    // the separators swapped.
    EXPECT_EQ(edit.field->text(), "     1.234,50");
}

TEST(runModal, FileDialogsAreAnsweredByTheScript)
{
    ScriptedUser user;
    // Each step answers one file dialog with the given title; the save dialog is answered with an
    // empty name.
    user.expectOpenFile("Apri", "/tmp/a.dbf").expectSaveFile("Salva", "");
    EXPECT_EQ(getOpenFileName(nullptr, "Apri", "/tmp", "*.dbf"), "/tmp/a.dbf");
    EXPECT_EQ(getSaveFileName(nullptr, "Salva"), "");
    // With the script used up, a further open dialog fails the test and gives an empty name.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(getOpenFileName(nullptr, "Altro"), ""), "unexpected file dialog: OpenFile");
}

} // namespace
} // namespace bora::kit
