// SPDX-License-Identifier: MIT
// Entry fields keep only what the tables can store, and say so when they drop something.
#include "kit/controls/ansi_entry.h"
#include "kit/controls/control.h"

#include "core/ansi.h"
#include "kit/messages/popmsg_user_interface.h"
#include "support/scripted_user.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace bora::kit {
namespace {

using test::ScriptedUser;

const QString kRemoved = QString::fromLatin1(kCharactersRemovedMessage);

// Types text as one key press, as an input method delivers a character QTest cannot type.
void typeText(QWidget& field, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(&field, &press);
}

// A shown window with a name field (35 characters), a note and another field to leave them for.
struct EntryWindow {
    EntryWindow()
    {
        kit::installPopMsgUserInterface();
        name->move(0, 30);
        note->move(0, 60);
        nameControl.bind(bindTo(nameValue));
        noteControl.bind(bindTo(noteValue));
        window.show();
        window.activateWindow();
    }

    void paste(QWidget& field, const char* utf8)
    {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8));
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    }

    QWidget window;
    QLineEdit* other = new QLineEdit(&window);
    QLineEdit* name = new QLineEdit(&window);
    QPlainTextEdit* note = new QPlainTextEdit(&window);
    std::string nameValue = std::string(35, ' ');
    std::string noteValue;
    Control nameControl{*name, 101};
    Control noteControl{*note, 102};
};

TEST(AnsiEntry, PasteIntoAFieldDropsWhatTheCodePageLacksWithOneMessage)
{
    EntryWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    int lostFocus = 0;
    w.nameControl.onLostFocus = [&](Control&) { ++lostFocus; };
    ScriptedUser user;
    user.expectMessage(kRemoved, QMessageBox::Ok, "Attenzione");
    w.name->setFocus();
    QTest::keyClicks(w.name, "Bar ");
    w.paste(*w.name, "“Sole” – 中文 😀😀 −1");
    EXPECT_TRUE(user.done());
    EXPECT_EQ(w.name->text(), QString::fromUtf8("Bar “Sole” –   -1"));
    EXPECT_EQ(w.name->cursorPosition(), w.name->text().size()) << "the caret stays after the paste";
    EXPECT_EQ(lostFocus, 0) << "the message does not complete the entry";
    w.window.activateWindow();  // back from the message, as the window system does
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    EXPECT_TRUE(w.name->hasFocus());
    QTest::keyClicks(w.name, "0");
    w.other->setFocus();
    EXPECT_EQ(lostFocus, 1);
    EXPECT_EQ(w.nameValue, bora::ansi("Bar “Sole” –   -10") + std::string(17, ' '));
    EXPECT_EQ(user.seen().size(), 1) << "one message for the paste";
}

TEST(AnsiEntry, TwinsAloneChangeTheTextWithoutAMessage)
{
    EntryWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    ScriptedUser user;
    w.paste(*w.name, "e‐mail −5 l\u02BCuno");
    w.other->setFocus();
    EXPECT_EQ(w.nameValue, bora::ansi("e-mail -5 l’uno") + std::string(20, ' '));
    EXPECT_TRUE(user.seen().isEmpty());
}

TEST(AnsiEntry, MemoTypedAndPastedKeepsTheCaretInThePlaceOfTheChange)
{
    EntryWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    ScriptedUser user;
    user.expectMessage(kRemoved, QMessageBox::Ok).expectMessage(kRemoved, QMessageBox::Ok);
    w.note->setFocus();
    QTest::keyClicks(w.note, "Riga uno");
    QTest::keyClick(w.note, Qt::Key_Return);
    QTest::keyClicks(w.note, "Riga due");
    QTextCursor caret = w.note->textCursor();
    caret.setPosition(8);  // the end of the first line
    w.note->setTextCursor(caret);
    w.paste(*w.note, " 🙂 ok");
    QTest::keyClicks(w.note, "!");
    typeText(*w.note, QString::fromUtf8("中"));  // a typed character the code page lacks
    EXPECT_TRUE(user.done());
    EXPECT_EQ(w.note->toPlainText(), QString::fromUtf8("Riga uno  ok!\nRiga due"));
    EXPECT_EQ(w.note->textCursor().position(), 13);
    w.other->setFocus();
    EXPECT_EQ(w.noteValue, "Riga uno  ok!\nRiga due");
}

// Text that reaches a field without typing (the accessibility interface sets it) is cut down
// when the entry completes, not stored with '?'.
TEST(AnsiEntry, TextSetFromOutsideIsCutDownWhenTheEntryCompletes)
{
    EntryWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    ScriptedUser user;
    user.expectMessage(kRemoved, QMessageBox::Ok);
    w.name->setFocus();
    w.name->setText(QString::fromUtf8("Caffè 😀"));
    w.other->setFocus();
    EXPECT_TRUE(user.done());
    EXPECT_EQ(w.nameValue, bora::ansi("Caffè ") + std::string(29, ' '));
    EXPECT_EQ(w.name->text(), QString::fromUtf8("Caffè"));
}

TEST(AnsiEntry, EditableComboIsCutDownToo)
{
    kit::installPopMsgUserInterface();
    QComboBox combo;
    combo.setEditable(true);
    std::string value(20, ' ');
    Control control(combo, 103);
    control.bind(bindTo(value));
    ScriptedUser user;
    user.expectMessage(kRemoved, QMessageBox::Ok);
    QTest::keyClicks(combo.lineEdit(), "Nord");
    typeText(*combo.lineEdit(), QString::fromUtf8("中"));
    EXPECT_TRUE(user.done());
    EXPECT_EQ(value, "Nord" + std::string(16, ' '));
}

} // namespace
} // namespace bora::kit
