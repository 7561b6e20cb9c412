// SPDX-License-Identifier: MIT
// POPMSG: message boxes and questions through the scripted user, and the wait box's life.
#include "kit/messages/popmsg.h"

#include "core/ansi.h"
#include "data/access/busy_box.h"
#include "data/user/user_interface.h"
#include "kit/dialogs/dialog_template.h"
#include "kit/messages/msg_box.h"
#include "kit/messages/popmsg_user_interface.h"
#include "support/scripted_user.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace bora::kit {
namespace {

using test::ScriptedUser;

// messageText turns each semicolon into a line break, an empty line included, and maps the
// accented letters of DOS text to Unicode, while text already converted by bora::ansi keeps its
// letters.
TEST(POPMSG, TextConvertsAccentsAndBreaksLinesAtSemicolons)
{
    struct Case {
        const char* name;
        std::string text;
        QString shown;
    } const cases[] = {
        {"plain", "Campo non valido.", "Campo non valido."},
        {"two lines", "Riga uno;Riga due", "Riga uno\nRiga due"},
        {"empty line", "Sopra;;Sotto", "Sopra\n\nSotto"},
        {"dos accents", "Perch\x8A citt\x85 pi\x97 cos\x8D", QString::fromUtf8("Perchè città più così")},
        {"windows accents kept", bora::ansi("Il sistema è occupato"), QString::fromUtf8("Il sistema è occupato")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(messageText(c.text), c.shown);
    }
}

// Modes by worked case: 1 shows Ok only, an information icon and no default, and gives false; 2
// shows Ok and Cancel as a question with Ok by default, true only on Ok; 5 shows Yes and No with
// No by default, true only on Yes. With no title given the box is titled Attenzione.
TEST(POPMSG, ModalModesShowTheirButtonsAndAnswer)
{
    ScriptedUser user;
    // Builds a step action that checks the box and then clicks the button given.
    auto expectButtons = [](QMessageBox::StandardButtons buttons, QMessageBox::StandardButton byDefault,
                            QMessageBox::Icon icon, QMessageBox::StandardButton pressed) {
        return [=](QDialog& dialog) {
            // The message step hands the box over as a QDialog, so it is cast back to QMessageBox.
            auto& box = static_cast<QMessageBox&>(dialog);
            EXPECT_EQ(box.standardButtons(), buttons);
            EXPECT_EQ(box.defaultButton(), box.button(byDefault));
            EXPECT_EQ(box.icon(), icon);
            box.button(pressed)->click();
        };
    };
    user.expectMessage("Fatto.", expectButtons(QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::Information, QMessageBox::Ok), "Attenzione")
        .expectMessage("Procedo?", expectButtons(QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Question, QMessageBox::Ok))
        .expectMessage("Procedo?", QMessageBox::Cancel)
        .expectMessage("Elimino?", expectButtons(QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::Question, QMessageBox::Yes), "Conferma")
        .expectMessage("Elimino?", QMessageBox::No);
    EXPECT_FALSE(POPMSG({.text = "Fatto.", .mode = 1}));
    EXPECT_TRUE(POPMSG({.text = "Procedo?", .mode = 2}));
    EXPECT_FALSE(POPMSG({.text = "Procedo?", .mode = 2}));
    EXPECT_TRUE(POPMSG({.text = "Elimino?", .mode = 5, .title = "Conferma"}));
    EXPECT_FALSE(POPMSG({.text = "Elimino?", .mode = 5}));
}

// The window system draws the title in the frame beside its buttons, often in bold: a box with a
// short text is still as wide as its title needs with room for three frame buttons.
TEST(POPMSG, MessageBoxIsWideEnoughForItsTitle)
{
    const std::string longTitle = "Controllo dei codici fiscali dei clienti e dei fornitori";
    ScriptedUser user;
    auto fitsTitle = [](QDialog& box) {
        // Approximates the window system's title with the MDI title bar font made bold.
        QFont bold = QApplication::font("QMdiSubWindowTitleBar");
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // Three frame buttons, each allowed two line heights of that font.
        EXPECT_GE(box.width(), metrics.horizontalAdvance(box.windowTitle()) + 3 * 2 * metrics.height())
            << box.windowTitle().toStdString();
        static_cast<QMessageBox&>(box).button(QMessageBox::Ok)->click();
    };
    user.expectMessage("Data non valida.", fitsTitle, "Attenzione")
        .expectMessage("Data non valida.", fitsTitle, QString::fromStdString(longTitle))
        .expectMessage(QString("Una riga molto lunga di testo. ").repeated(12).trimmed(), [](QDialog& box) {
            // A long text wraps instead of widening the box past the screen's free width.
            EXPECT_LE(box.width(), box.screen()->availableGeometry().width());  // a long text still wraps
            static_cast<QMessageBox&>(box).button(QMessageBox::Ok)->click();
        });
    POPMSG({.text = "Data non valida.", .mode = 1});
    POPMSG({.text = "Data non valida.", .mode = 1, .title = longTitle});
    POPMSG({.text = QString("Una riga molto lunga di testo. ").repeated(12).trimmed().toStdString(), .mode = 1});
    EXPECT_TRUE(user.done());
}

// With No the default in mode 5, Return and Enter both answer No, and Escape does too.
TEST(POPMSG, YesNoQuestionAnsweredWithEnterIsNo)
{
    ScriptedUser user;
    // Three steps, one per key, met in order by the three calls below.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        user.expectMessage("Annullo le modifiche?", [key](QDialog& box) { QTest::keyClick(&box, key); });
    EXPECT_FALSE(POPMSG({.text = "Annullo le modifiche?", .mode = 5}));
    EXPECT_FALSE(POPMSG({.text = "Annullo le modifiche?", .mode = 5}));
    EXPECT_FALSE(POPMSG({.text = "Annullo le modifiche?", .mode = 5}));
}

QString shownText(const TMsgBox& box)
{
    // The box's text is in the QLabel named "text" of its dialog.
    return box.oDlg()->findChild<QLabel*>("text")->text();
}

// A box with no mode does not wait: it stays open with a wait cursor and disables the active
// window, which it keeps as hWnd.
TEST(POPMSG, WaitBoxKeepsItsFirstTextUntilUpdatedAndCloses)
{
    QWidget window;
    window.show();
    // The window must be active, since the box takes the active window as the one to disable.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    POPMSG({.text = "Elaborazione in corso..."});
    TMsgBox* box = waitBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->oDlg()->windowTitle(), "Attendere");
    EXPECT_TRUE(box->oDlg()->isVisible());
    EXPECT_EQ(box->oDlg()->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(box->hWnd(), &window);
    EXPECT_FALSE(window.isEnabled());

    const QSize size = box->oDlg()->size();
    // A new text without update is ignored while the box is open.
    POPMSG({.text = "Altro testo"});
    EXPECT_EQ(waitBox(), box);
    EXPECT_EQ(shownText(*box), "Elaborazione in corso...");
    EXPECT_EQ(waitBoxText(), "Elaborazione in corso...");

    // With update the text is replaced and shown with a line break, while waitBoxText keeps the
    // semicolon and the box keeps its size.
    POPMSG({.text = "Archivio;CLIENTI", .update = true});
    EXPECT_EQ(shownText(*box), "Archivio\nCLIENTI");
    EXPECT_EQ(waitBoxText(), "Archivio;CLIENTI");
    EXPECT_EQ(box->oDlg()->size(), size);

    // POPMSG with no arguments closes the box, clears its text and enables the window again.
    POPMSG();
    EXPECT_EQ(waitBox(), nullptr);
    EXPECT_EQ(waitBoxText(), "");
    EXPECT_TRUE(window.isEnabled());
}

// Close, Escape and Alt+F4 all leave the box open; only POPMSG() ends it.
TEST(POPMSG, UserCannotCloseTheWaitBox)
{
    POPMSG({.text = "Attendere prego", .title = "Copia"});
    QDialog* dialog = waitBox()->oDlg();
    EXPECT_EQ(dialog->windowTitle(), "Copia");
    dialog->close();
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTest::keyClick(dialog, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(dialog->isVisible());
    POPMSG();
    EXPECT_EQ(waitBox(), nullptr);
}

TEST(POPMSG, WaitBoxSizeFollowsTheTextAndTheBlankRule)
{
    // A row is the line height of 15-pixel Arial.
    const int rowHeight = [] {
        QFont font("Arial");
        font.setPixelSize(15);
        return QFontMetrics(font).height();
    }();
    // 300 blanks give 310 by 6 rows; two lines with a trailing break give the longer line's width
    // in the application font plus 110, by 8 rows.
    EXPECT_EQ(TMsgBox::textFormSize(QString(300, ' ')), QSize(310, 6 * rowHeight));
    const QFontMetrics metrics(QApplication::font());
    EXPECT_EQ(TMsgBox::textFormSize("corto\nuna riga lunga\n"),
              QSize(metrics.horizontalAdvance("una riga lunga") + 110, 8 * rowHeight));

    // The wait box takes the size textFormSize gives for its text.
    POPMSG({.text = std::string(300, ' ')});
    EXPECT_EQ(waitBox()->oDlg()->size(), QSize(310, 6 * rowHeight));
    POPMSG();
}

TEST(POPMSG, ModalMessageClosesTheWaitBoxFirst)
{
    POPMSG({.text = "Elaborazione in corso..."});
    ScriptedUser user;
    user.expectMessage("Fine.", [](QDialog& box) {
        // The wait box is already closed while the message is on screen, not only after it.
        EXPECT_EQ(waitBox(), nullptr);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    POPMSG({.text = "Fine.", .mode = 1});
    EXPECT_EQ(waitBox(), nullptr);
    EXPECT_EQ(waitBoxText(), "");
}

TEST(POPMSG, PrintFormCountsPages)
{
    // A print box is made from the PRINTDLG template; control 201 is hidden and the dialog is 33
    // pixels shorter than the template.
    POPMSG({.print = true});
    TMsgBox* box = waitBox();
    ASSERT_NE(box, nullptr);
    QDialog* dialog = box->oDlg();
    EXPECT_EQ(dialog->objectName(), "PRINTDLG");
    EXPECT_EQ(dialog->windowTitle(), "Attendere");
    EXPECT_FALSE(controlById(*dialog, 201)->isVisible());
    EXPECT_EQ(dialog->height(), loadDialogTemplate("PRINTDLG")->height() - 33);
    // Control 102 counts pages from 0, one per nextPage call.
    auto* counter = qobject_cast<QLabel*>(controlById(*dialog, 102));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text(), "0");
    POPMSG({.nextPage = true});
    POPMSG({.nextPage = true});
    EXPECT_EQ(counter->text(), "2");
    EXPECT_EQ(box->nPag(), 2);
    // A second print call while the box is open changes nothing: the text is ignored and the count
    // stays 2.
    POPMSG({.text = "ignorato", .print = true});
    EXPECT_EQ(counter->text(), "2");
    POPMSG();
    EXPECT_EQ(waitBox(), nullptr);
}

TEST(POPMSG, ProgressBarOnlyWithARange)
{
    // Without a range no progress bar is made.
    POPMSG({.text = "Copia"});
    EXPECT_EQ(waitBox()->oPrg(), nullptr);
    POPMSG();
    // A range makes one; a later call with a position moves it.
    POPMSG({.text = "Copia", .minimum = 0, .maximum = 10});
    ASSERT_NE(waitBox()->oPrg(), nullptr);
    POPMSG({.text = "Copia", .position = 7});
    EXPECT_EQ(waitBox()->oPrg()->value(), 7);
    POPMSG();
}

// Records the text of the wait box's label each time it is painted.
class PaintWatcher : public QObject {
public:
    // Filters every object's events for the life of the watcher.
    PaintWatcher() { qApp->installEventFilter(this); }
    ~PaintWatcher() override { qApp->removeEventFilter(this); }
    QStringList painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Records the text at each paint of a QLabel named "text"; returning false lets the paint
        // go on.
        if (event->type() == QEvent::Paint && watched->objectName() == "text")
            if (auto* label = qobject_cast<QLabel*>(watched))
                painted << label->text();
        return false;
    }
};

TEST(TMsgBox, TextIsOnScreenBeforeTheWorkGoesOn)
{
    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    PaintWatcher watcher;
    // No event processing between these calls, as during a long operation.
    std::unique_ptr<TMsgBox> box = TMsgBox::New("Manutenzione degli archivi in corso...", "Attendere", false);
    EXPECT_TRUE(watcher.painted.contains("Manutenzione degli archivi in corso..."));
    // The box's window is transient for the active window.
    EXPECT_EQ(box->oDlg()->windowHandle()->transientParent(), window.windowHandle());
    box->SetMsg("Archivio CLIENTI");
    // SetMsg repaints at once, so the last painted text is the new one.
    EXPECT_EQ(watcher.painted.last().toStdString(), "Archivio CLIENTI");
    box->End();
}

// Input made while the program works is dropped: what reached the program directly and what
// waited in the queue until the wait box closed. Afterwards input flows again.
TEST(POPMSG, InputDuringTheWaitBoxIsDroppedNotReplayed)
{
    QWidget other; // a second window of the program, not the one the box disables
    auto* button = new QPushButton("Esci", &other);
    auto* edit = new QLineEdit(&other);
    edit->move(0, 40);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const QPoint centre = button->rect().center();
    // Queues mouse events at the button's centre, in local and global coordinates, to be delivered
    // only when events are next processed.
    auto post = [&](QEvent::Type type) {
        QCoreApplication::postEvent(button, new QMouseEvent(type, centre, button->mapToGlobal(centre), Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
    };
    POPMSG({.text = "Manutenzione degli archivi in corso..."});
    // The box disables the active window only, so this one stays enabled and input can reach it.
    ASSERT_TRUE(other.isEnabled());
    // A click and typing sent directly while the box is open.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClicks(edit, "abc");
    post(QEvent::MouseButtonPress); // queued while the program works without looking at events
    post(QEvent::MouseButtonRelease);
    QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    POPMSG();
    // After POPMSG() closes the box, this delivers whatever is still queued; the checks show the
    // queued press, release and key were dropped too.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(edit->text(), "");

    // Once the box is gone, a click and typing act again.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClicks(edit, "ok");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(edit->text(), "ok");
}

} // namespace
} // namespace bora::kit

namespace bora::kit {
namespace {

// Wait boxes and busy boxes are recorded in order without being waited for; a script expects
// only the ones it cares about.
TEST(ScriptedUser, WaitAndBusyBoxesAreMetInOrderWithoutBlocking)
{
    // Installs the POPMSG interface as the data layer's user interface, so the busy box shows
    // through it; the previous one is put back at the end.
    PopMsgUserInterface ui;
    data::UserInterface* previous = data::installUserInterface(&ui);
    {
        ScriptedUser user;
        // Steps for the updated wait box, the busy box and a message; boxes no step expects are
        // only recorded.
        user.expectWaitBox("Archivio\nCLIENTI")
            .expectBusyBox("Spegnere tutti i terminali...", "Attenzione")
            .expectMessage("Fatto.", QMessageBox::Ok);
        POPMSG({.text = "Controllo degli archivi..."});  // expected by no step: only recorded
        POPMSG({.text = "Archivio;CLIENTI", .update = true});
        {
            data::BusyBox busy;  // as a table operation waiting for other workstations shows it
            busy.show("Spegnere tutti i terminali...", "Attenzione");
            // The wait box still exists while the busy box shows.
            EXPECT_NE(waitBox(), nullptr);
        }
        EXPECT_EQ(waitBoxText(), "Archivio;CLIENTI");  // the wait box is back with its text
        POPMSG({.text = "Fatto.", .mode = 1});
        EXPECT_TRUE(user.done());
        // The wait box is recorded at each change of text and again when it returns after the busy
        // box; the message gets the default title.
        EXPECT_EQ(user.seen(), (QStringList{
                                   "WaitBox name='TMsgBox' title='Attendere' text='Controllo degli archivi...'",
                                   "WaitBox name='TMsgBox' title='Attendere' text='Archivio\nCLIENTI'",
                                   "BusyBox name='TMsgBox' title='Attenzione' text='Spegnere tutti i terminali...'",
                                   "WaitBox name='TMsgBox' title='Attendere' text='Archivio\nCLIENTI'",
                                   "Message name='' title='Attenzione' text='Fatto.'",
                               }));
    }
    // Put back outside the user's scope, after the scripted user has been destroyed.
    data::installUserInterface(previous);
}

TEST(ScriptedUser, WaitBoxNotShownFailsAtTheNextModalEvent)
{
    // The box was expected before the message: the message breaks the script at once, and is
    // closed instead of waiting for an answer.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUser user;
            user.expectWaitBox("Stampa in corso...").expectMessage("Fatto.", QMessageBox::Ok);
            POPMSG({.text = "Elaborazione in corso..."});
            POPMSG({.text = "Fatto.", .mode = 1});
            EXPECT_TRUE(user.broken());
        },
        "unexpected modal event: Message name='' title='Attenzione' text='Fatto.'\n"
        "  expected: WaitBox name='' title='' text='Stampa in corso...'");
    // A wait box of the same text does not meet a busy-box step, so the step is still unmet when
    // the user is destroyed.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUser user;
            user.expectBusyBox("E' in corso un'operazione di sistema...");
            POPMSG({.text = "E' in corso un'operazione di sistema..."});  // a wait box, not the busy box
            POPMSG();
        },
        "never appeared: BusyBox name='' title='' text='E' in corso un'operazione di sistema...'");
}

} // namespace
} // namespace bora::kit
