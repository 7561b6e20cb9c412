// SPDX-License-Identifier: MIT
// Modal interactions through the kit: the scripted user meets them in order and reports surprises.
#include "kit/dialogs/modal.h"
#include "support/scripted_user.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace bora::kit {
namespace {

using test::ScriptedUser;

// A dialog named ASK whose button 201 asks a question in a nested message box and closes the
// dialog with the answer.
struct AskDialog {
    QDialog dialog;
    QPushButton* button = new QPushButton("&Ok", &dialog);
    QMessageBox::StandardButton answer = QMessageBox::NoButton;

    AskDialog()
    {
        dialog.setObjectName("ASK");
        dialog.setWindowTitle("Domanda");
        button->setProperty("id", 201);
        (new QVBoxLayout(&dialog))->addWidget(button);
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
    user.expectDialog("ASK", [](QDialog& d) { test::press(d, 201); })
        .expectMessage("Continuo?", QMessageBox::Yes, "Attenzione");
    EXPECT_EQ(runModal(ask.dialog), QDialog::Accepted);
    EXPECT_EQ(ask.answer, QMessageBox::Yes);
    EXPECT_TRUE(user.done());
    ASSERT_EQ(user.seen().size(), 2);
    EXPECT_TRUE(user.seen()[0].startsWith("Dialog name='ASK' title='Domanda'"));
}

TEST(runModal, ScriptFailuresNameWhatAppeared)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUser user;
            QMessageBox box(QMessageBox::Warning, "Attenzione", "Data non valida.");
            EXPECT_EQ(runModal(box), QDialog::Rejected);
        },
        "unexpected modal event: Message name='' title='Attenzione' text='Data non valida.'");
    EXPECT_NONFATAL_FAILURE(
        {
            AskDialog ask;
            ScriptedUser user;
            user.expectDialog("ASK", [](QDialog&) {});
            EXPECT_EQ(runModal(ask.dialog), QDialog::Rejected);
        },
        "left open after its script step: Dialog name='ASK'");
    EXPECT_NONFATAL_FAILURE(
        {
            AskDialog ask;
            ScriptedUser user;
            user.expectDialog("ASK", [](QDialog& d) { test::press(d, 201); })
                .expectMessage("Continuo?", QMessageBox::No);
            runModal(ask.dialog);
        },
        "left open after its script step: Dialog name='ASK'");
    EXPECT_NONFATAL_FAILURE({ ScriptedUser().expectMessage("Mai vista", QMessageBox::Ok); },
                            "never appeared: Message name='' title='' text='Mai vista'");
    EXPECT_EQ(modalUser(), nullptr);
}

TEST(runModal, FileDialogsAreAnsweredByTheScript)
{
    ScriptedUser user;
    user.expectOpenFile("Apri", "/tmp/a.dbf").expectSaveFile("Salva", "");
    EXPECT_EQ(getOpenFileName(nullptr, "Apri", "/tmp", "*.dbf"), "/tmp/a.dbf");
    EXPECT_EQ(getSaveFileName(nullptr, "Salva"), "");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(getOpenFileName(nullptr, "Altro"), ""), "unexpected file dialog: OpenFile");
}

} // namespace
} // namespace bora::kit
