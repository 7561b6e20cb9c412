// SPDX-License-Identifier: MIT
// The editing conventions driven end to end through the test dialog and the scripted user.
#include "app/dialog/conventions.h"
#include "app/dialog/editor.h"
#include "app/dialog/test_editor.h"
#include "support/scripted_user.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace bora::app {
namespace {

using testing::Record;
using test::ScriptedUser;
using test::press;
using test::typeInto;

// Runs the dialog TESTEDIT with every control bound to rec. The save callback counts each attempt
// and refuses the first `refusals` of them. With refusals = 1, the first call makes saves 1, and 1
// > 1 refuses; the second makes saves 2 and is accepted. So saves counts attempts, not successful
// saves.
struct EditorRun {
    Record rec;
    int saves = 0;
    int refusals = 0;  // save-time refusals before a save succeeds

    // The tests show the title "Aggiungi" when newRecord is true and "Modifica" when it is false.
    // The result is true after a confirmed save and false after a cancel.
    bool run(bool newRecord = true)
    {
        return runEditor({.resource = "TESTEDIT",
                          .newRecord = newRecord,
                          .setup = [this](kit::Dialog& d) { testing::bindTestEditor(d, rec); },
                          .save = [this] { return ++saves > refusals; }});
    }
};

// Gives the text as the control displays it, formatted by its picture, which can differ from the
// bound value: a lookup field shows "BIANCHI" while storing "BIANCHI   ".
QString shown(QDialog& d, int id)
{
    return ITEM(static_cast<kit::Dialog&>(d), id)->displayedText();
}

// The control that has the focus in the dialog (the window's focus, whether or not the window
// has been activated again after a message box).
QWidget* focusedControl(QDialog& d)
{
    return d.focusWidget();
}

QWidget* widgetOf(QDialog& d, int id)
{
    return ITEM(static_cast<kit::Dialog&>(d), id)->widget();
}

// Fills one control of each kind and confirms once, then checks how each bound variable stores
// what was typed.
TEST(runEditor, ConfirmStoresWhatWasTypedInEveryKindOfControl)
{
    EditorRun editor;
    ScriptedUser user;
    user.expectDialog("TESTEDIT", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Aggiungi");
        typeInto(d, 101, "Rossi Mario");
        // Digits typed into the date mask fill day, month and year in turn, so 31122024 becomes 31
        // December 2024.
        typeInto(d, 102, "31122024");
        typeInto(d, 103, "1234,5");
        typeInto(d, 104, "rssmra80a01h501u");
        // The picture "@ZE 99,999,999.99" displays Italian separators, so "1234,5" shows as
        // "1.234,50".
        EXPECT_EQ(shown(d, 103).trimmed(), "1.234,50");
        typeInto(d, 105, "mi");
        typeInto(d, 106, "0930");
        test::pickEntry(d, 107, "Bonifico");
        test::tick(d, 108, true);
        typeInto(d, 109, "Ferie");
        d.findChild<QRadioButton*>("rad2")->click();
        typeInto(d, 113, "Consegna al mattino");
        typeInto(d, 114, "10");
        press(d, 201);
    });
    EXPECT_TRUE(editor.run());
    const Record& r = editor.rec;
    // Strings keep their field width: "Rossi Mario" has 11 characters, plus 19 spaces makes the 30
    // of nom.
    EXPECT_EQ(r.nom, "Rossi Mario" + std::string(19, ' '));
    EXPECT_EQ(r.dat, *bora::Date::fromYmd(2024, 12, 31));
    EXPECT_DOUBLE_EQ(r.imp, 1234.5);
    // The "@!" picture turns what is typed into upper case.
    EXPECT_EQ(r.cfi, "RSSMRA80A01H501U");
    EXPECT_EQ(r.prv, "MI");
    // The "99:99" picture stores its separator too, so "0930" becomes "09:30".
    EXPECT_EQ(r.ora, "09:30");
    EXPECT_EQ(r.pag, "Bonifico" + std::string(12, ' '));
    EXPECT_TRUE(r.sos);
    EXPECT_EQ(r.mot, "Ferie" + std::string(15, ' '));
    EXPECT_EQ(r.tip, 2);
    EXPECT_EQ(r.note, "Consegna al mattino");
    EXPECT_DOUBLE_EQ(r.sco, 10);
    EXPECT_EQ(editor.saves, 1);
}

// An untouched date mask counts as empty and passes. Two digits alone fail with "Data non valida."
// and keep the dialog open until the field is cleared.
TEST(VALID2, EmptyDateMaskPassesAndAPartialDateFails)
{
    EditorRun editor;
    ScriptedUser user;
    user.expectDialog("TESTEDIT", [](QDialog& d) {
        typeInto(d, 101, "Rossi");
        EXPECT_EQ(shown(d, 102), "  /  /    ");
        typeInto(d, 102, "12");
        press(d, 201);
        EXPECT_TRUE(d.isVisible());
        typeInto(d, 102, "");
        press(d, 201);
    });
    user.expectMessage("Data non valida.", QMessageBox::Ok, "Attenzione");
    EXPECT_TRUE(editor.run());
    EXPECT_TRUE(editor.rec.dat.isEmpty());
}

// On the first confirm, both the empty name and the date 31/02 fail. Only the name is reported,
// because it was created first. It is painted red while the message is up and loses that colour
// afterwards. The date is reported on the next confirm.
TEST(VALID2, TwoInvalidFieldsReportTheFirstInCreationOrderAndFocusIt)
{
    EditorRun editor;
    ScriptedUser user;
    QColor colourDuringMessage;
    QWidget* nameField = nullptr;
    user.expectDialog("TESTEDIT", [&](QDialog& d) {
        nameField = widgetOf(d, 101);
        typeInto(d, 102, "31022024");
        press(d, 201);
        EXPECT_EQ(focusedControl(d), widgetOf(d, 101));
        EXPECT_NE(widgetOf(d, 101)->palette().color(QPalette::Base), QColor(255, 0, 0));
        typeInto(d, 101, "Rossi");
        press(d, 201);
        EXPECT_EQ(focusedControl(d), widgetOf(d, 102));
        typeInto(d, 102, "28022024");
        press(d, 201);
    });
    user.expectMessage("Campo non valido.", [&](QDialog& box) {
        colourDuringMessage = nameField->palette().color(QPalette::Base);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    user.expectMessage("Data non valida.", QMessageBox::Ok);
    EXPECT_TRUE(editor.run());
    EXPECT_EQ(colourDuringMessage, QColor(255, 0, 0));
    EXPECT_EQ(editor.rec.dat, *bora::Date::fromYmd(2024, 2, 28));
}

// A cancel with no change closes without asking. After a change, answering No keeps the dialog
// open and leaves the focus on the changed field. Escape asks again, and Yes closes the dialog
// without saving.
TEST(VALID, CancelAsksOnlyAfterAChangeAndNoKeepsTheFocus)
{
    {
        EditorRun editor;
        ScriptedUser user;
        user.expectDialog("TESTEDIT", [](QDialog& d) { press(d, 202); });
        EXPECT_FALSE(editor.run());
        EXPECT_EQ(editor.saves, 0);
    }
    EditorRun editor;
    ScriptedUser user;
    user.expectDialog("TESTEDIT", [](QDialog& d) {
        typeInto(d, 106, "12");
        press(d, 202);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(focusedControl(d), widgetOf(d, 106));
        QTest::keyClick(widgetOf(d, 106), Qt::Key_Escape);
    });
    user.expectMessage("Annullo le modifiche?", QMessageBox::No);
    user.expectMessage("Annullo le modifiche?", QMessageBox::Yes);
    EXPECT_FALSE(editor.run());
    EXPECT_EQ(editor.saves, 0);
}

// The reason (109) is enabled only while 108 is ticked. Empty and enabled, it fails. Once
// unticked, it is skipped, and the confirm succeeds.
TEST(VALID2, FieldDisabledByItsConditionIsNeverValidated)
{
    EditorRun editor;
    ScriptedUser user;
    user.expectDialog("TESTEDIT", [](QDialog& d) {
        typeInto(d, 101, "Rossi");
        EXPECT_FALSE(widgetOf(d, 109)->isEnabled());
        test::tick(d, 108, true);
        EXPECT_TRUE(widgetOf(d, 109)->isEnabled());
        press(d, 201);
        EXPECT_EQ(focusedControl(d), widgetOf(d, 109));
        test::tick(d, 108, false);
        press(d, 201);
    });
    user.expectMessage("Campo non valido.", QMessageBox::Ok);
    EXPECT_TRUE(editor.run());
}

// The discount 60 breaks the limit of 50 on the second page. The confirm, pressed from the first
// page, turns to page 1 and focuses field 114.
TEST(VALID2, FolderPagesAreShownAndCheckedInTurn)
{
    EditorRun editor;
    ScriptedUser user;
    user.expectDialog("TESTEDIT", [](QDialog& d) {
        typeInto(d, 101, "Rossi");
        d.findChild<QTabWidget*>()->setCurrentIndex(1);
        typeInto(d, 114, "60");
        d.findChild<QTabWidget*>()->setCurrentIndex(0);
        press(d, 201);
        EXPECT_EQ(d.findChild<QTabWidget*>()->currentIndex(), 1);
        EXPECT_EQ(focusedControl(d), widgetOf(d, 114));
        typeInto(d, 114, "5");
        press(d, 201);
    });
    user.expectMessage("Campo non valido.", QMessageBox::Ok);
    EXPECT_TRUE(editor.run());
    EXPECT_DOUBLE_EQ(editor.rec.sco, 5);
}

// 123456789 does not fit "99,999,999.99", so it displays as asterisks. Confirming the unchanged
// value reports "Numero troppo grande." and focuses the field. run(false) edits an existing
// record.
TEST(VALID2, NumberThatDoesNotFitItsPictureIsTooBig)
{
    EditorRun editor;
    editor.rec.nom = "Rossi";
    editor.rec.imp = 123456789.0;
    ScriptedUser user;
    user.expectDialog("TESTEDIT", [](QDialog& d) {
        EXPECT_TRUE(shown(d, 103).startsWith('*'));
        press(d, 201);
        EXPECT_EQ(focusedControl(d), widgetOf(d, 103));
        typeInto(d, 103, "99");
        press(d, 201);
    });
    user.expectMessage("Numero troppo grande.", QMessageBox::Ok);
    EXPECT_TRUE(editor.run(false));
    EXPECT_DOUBLE_EQ(editor.rec.imp, 99);
}

// Typing into the lookup field changes nothing and leaves lModify false. Delete empties it and
// marks the dialog modified. Both F4 and F12 run the list button, which puts "ROSSI     " there.
TEST(makeLookupField, TypingDoesNothingDeleteEmptiesF4AndF12OpenTheList)
{
    EditorRun editor;
    editor.rec.nom = "Rossi";
    editor.rec.cli = "BIANCHI   ";
    ScriptedUser user;
    user.expectDialog("TESTEDIT", [](QDialog& d) {
        auto& dialog = static_cast<kit::Dialog&>(d);
        typeInto(d, 110, "xyz");
        EXPECT_EQ(shown(d, 110), "BIANCHI");
        EXPECT_FALSE(dialog.lModify);
        test::pressKey(d, 110, Qt::Key_Delete);
        EXPECT_EQ(shown(d, 110), "");
        EXPECT_TRUE(dialog.lModify);
        test::pressKey(d, 110, Qt::Key_F4);
        EXPECT_EQ(shown(d, 110), "ROSSI");
        test::pressKey(d, 110, Qt::Key_Delete);
        test::pressKey(d, 110, Qt::Key_F12);
        EXPECT_EQ(shown(d, 110), "ROSSI");
        press(d, 201);
    });
    EXPECT_TRUE(editor.run(false));
    EXPECT_EQ(editor.rec.cli, "ROSSI     ");
}

// The first save is refused, so the dialog opens again with the values as typed and lModify
// cleared. The second confirm saves.
TEST(runEditor, SaveRefusalReopensWithTheValuesAsLeft)
{
    EditorRun editor;
    editor.refusals = 1;
    ScriptedUser user;
    user.expectDialog("TESTEDIT", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Modifica");
        typeInto(d, 101, "Verdi");
        typeInto(d, 103, "7,25");
        press(d, 201);
    });
    user.expectDialog("TESTEDIT", [](QDialog& d) {
        EXPECT_EQ(shown(d, 101), "Verdi");
        EXPECT_EQ(shown(d, 103).trimmed(), "7,25");
        EXPECT_FALSE(static_cast<kit::Dialog&>(d).lModify);
        press(d, 201);
    });
    EXPECT_TRUE(editor.run(false));
    EXPECT_EQ(editor.saves, 2);
}

// Typing a full province while the name is empty fills the name through the change handler, and
// REFRESHALL shows it in 101. CTL finds a control by ordinal (1 is 101) or by cVarName. Ordinal 0,
// ordinal 99, an unknown name and ITEM 999 all give nullptr.
TEST(REFRESHALL, RedisplaysControlsWhoseVariableChangedAndFindsControls)
{
    EditorRun editor;
    ScriptedUser user;
    user.expectDialog("TESTEDIT", [](QDialog& d) {
        auto& dialog = static_cast<kit::Dialog&>(d);
        typeInto(d, 105, "to");
        EXPECT_EQ(shown(d, 101), "Cliente di TO");
        EXPECT_EQ(CTL(dialog, 1), ITEM(dialog, 101));
        EXPECT_EQ(CTL(dialog, "cfi"), ITEM(dialog, 104));
        EXPECT_EQ(CTL(dialog, "sco"), ITEM(dialog, 114));
        EXPECT_EQ(CTL(dialog, 0), nullptr);
        EXPECT_EQ(CTL(dialog, 99), nullptr);
        EXPECT_EQ(CTL(dialog, "xyz"), nullptr);
        EXPECT_EQ(ITEM(dialog, 999), nullptr);
        press(d, 201);
    });
    EXPECT_TRUE(editor.run());
    EXPECT_EQ(editor.rec.nom.substr(0, 13), "Cliente di TO");
}

} // namespace
} // namespace bora::app
