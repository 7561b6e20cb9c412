// SPDX-License-Identifier: MIT
// The preview window: navigation, zoom, other windows hidden, printing a range and saving as PDF.
#include "kit/dialogs/modal.h"
#include "kit/print/preview_window.h"
#include "kit/print/pdf_output.h"
#include "kit/print/printer_catalog.h"
#include "print/support/pdf_words.h"
#include "support/scripted_user.h"

#include <QAction>
#include <QApplication>
#include <QWheelEvent>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace bora::test {
namespace {

// Three A4 pages at 300 dpi, each reading "PAGINA n".
kit::RecordedPages threePages()
{
    // n is captured by value, so each recorded page keeps its own number; capturing by reference
    // would leave every callback reading the loop variable after the loop has ended.
    kit::RecordedPages pages(QSize(2362, 3390));
    for (int n = 1; n <= 3; ++n) {
        pages.addPage().record([n](QPainter& painter) {
            QFont font(QStringLiteral("Arial"));
            font.setPixelSize(40);
            painter.setFont(font);
            painter.drawText(QPointF(200, 300), QStringLiteral("PAGINA %1").arg(n));
        });
    }
    return pages;
}

// Gives one string per entry that readPdfLayout returns for the file at pdf, with whitespace runs
// collapsed by simplified(), so a page laid out as "PAGINA  2\n" compares equal to "PAGINA 2".
QStringList pageTexts(const QString& pdf)
{
    QStringList result;
    for (const QString& page : readPdfLayout(pdf))
        result << page.simplified();
    return result;
}

// Each test sends PDF output to printed.pdf inside its own temporary directory and clears that
// setting afterwards, so printing in one test cannot write into another test's directory.
class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the temporary directory could not be made, the test stops here, before any output
        // path is set.
        ASSERT_TRUE(m_dir.isValid());
        kit::setPdfOutputFile(m_dir.filePath(QStringLiteral("printed.pdf")));
    }
    // The output path is cleared because QTemporaryDir removes the directory when the fixture is
    // destroyed, and a later print would otherwise aim at a path that no longer exists.
    void TearDown() override { kit::setPdfOutputFile({}); }

    // Shows the preview through the modal door with action as the person's part.
    void run(bool noPrint, ScriptedUser::Action action)
    {
        ScriptedUser user;
        // The preview's own expectation is registered first; m_extraSteps then add the dialogs
        // that the preview itself opens, such as the print dialog or the save-file chooser.
        user.expectDialog(QStringLiteral("TPreview"), std::move(action));
        for (auto& step : m_extraSteps)
            step(user);
        kit::PreviewWindow window(m_pages, QStringLiteral("BORA - Prova"), QStringLiteral("Prova"), noPrint);
        // runModal returns only after the action has closed the preview, so every action below
        // ends by triggering EXIT or by accepting the dialog.
        kit::runModal(window);
        // done() confirms that every expected dialog appeared and was handled.
        EXPECT_TRUE(user.done());
    }

    QTemporaryDir m_dir;
    // Rebuilt for each test from threePages(), so every test starts with pages 1 to 3.
    kit::RecordedPages m_pages = threePages();
    std::vector<std::function<void(ScriptedUser&)>> m_extraSteps;
};

TEST_F(Preview, NavigatesByKeysZoomsByClickAndPlusAndHidesOtherWindows)
{
    QMainWindow main;
    main.show();
    run(false, [&](QDialog& dialog) {
        auto& preview = static_cast<kit::PreviewWindow&>(dialog);
        // The main window was shown before the preview opened; it must be hidden while the preview
        // is up and visible again once it closes.
        EXPECT_FALSE(main.isVisible());
        EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(preview.findChild<QStatusBar*>()->currentMessage(), QStringLiteral("Anteprima di stampa"));
        EXPECT_NE(preview.findChild<QAction*>(QStringLiteral("PRINTER")), nullptr);
        struct Step {
            int key;
            int page;
        };
        // Page Down on page 3 stays on 3 and Page Up on page 1 stays on 1, so navigation clamps at
        // both ends and does not wrap; the sequence ends on page 2.
        const Step steps[] = {{Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 3}, {Qt::Key_PageDown, 3},
                              {Qt::Key_Home, 1},     {Qt::Key_PageUp, 1},   {Qt::Key_End, 3},
                              {Qt::Key_PageUp, 2}};
        for (const Step& step : steps) {
            QTest::keyClick(&preview, static_cast<Qt::Key>(step.key));
            // On failure the key code is printed, which identifies the step that went wrong.
            EXPECT_EQ(preview.currentPage(), step.page) << step.key;
        }
        EXPECT_EQ(preview.pageLabelText(), QStringLiteral("Pagina: 2 di 3"));
        QWidget* page = preview.findChild<kit::PreviewPage*>();
        // Sends a purely vertical wheel event at (20, 20) on the page widget. A negative delta
        // (-120, one notch toward the user) moves from page 2 to 3, and +120 moves back to 2.
        const auto wheel = [page](int delta) {
            QWheelEvent event(QPointF(20, 20), page->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(page, &event);
        };
        wheel(-120);
        EXPECT_EQ(preview.currentPage(), 3) << "the wheel turns the pages";
        wheel(120);
        EXPECT_EQ(preview.currentPage(), 2);
        // A left click on the page zooms in, and the ZOOM action then zooms back out, so the
        // action toggles zoom.
        QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_TRUE(preview.isZoomed());
        preview.findChild<QAction*>(QStringLiteral("ZOOM"))->trigger();
        EXPECT_FALSE(preview.isZoomed());
        QTest::keyClick(&preview, Qt::Key_Plus);
        EXPECT_TRUE(preview.isZoomed()) << "\"+\" zooms in";
        // Keypad plus while already zoomed keeps the zoom, so "+" only zooms in and never toggles;
        // only Minus zooms out.
        QTest::keyClick(&preview, Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_TRUE(preview.isZoomed()) << "and only in";
        QTest::keyClick(&preview, Qt::Key_Minus);
        EXPECT_FALSE(preview.isZoomed());
        // EXIT closes the preview, runModal returns, and main is checked for visibility once more.
        preview.findChild<QAction*>(QStringLiteral("EXIT"))->trigger();
    });
    EXPECT_TRUE(main.isVisible());
}

// A modal window that opens the preview (a list printing itself) stays open and keeps running
// after the preview closes: hiding it would have ended its event loop.
TEST_F(Preview, TheModalWindowThatPrintsKeepsRunning)
{
    QDialog list;
    bool stillRunning = false;
    // The zero-delay timer runs inside list.exec(), so the preview opens nested within a modal
    // dialog whose own event loop is already running.
    QTimer::singleShot(0, &list, [&] {
        run(false, [](QDialog& dialog) { dialog.findChild<QAction*>(QStringLiteral("EXIT"))->trigger(); });
        // The list's visibility is sampled 20 ms after the preview closes, and the list is then
        // ended with code 5; exec() returning 5 shows that done(5) ended the list's loop and that
        // nothing ended it earlier.
        QTimer::singleShot(20, &list, [&] {
            stillRunning = list.isVisible();
            list.done(5);
        });
    });
    EXPECT_EQ(list.exec(), 5);
    EXPECT_TRUE(stillRunning);
}

// A list prints itself: its window is disabled while the pages are made and enabled again as the
// preview opens, hidden under it. When the preview closes, the list is on screen as it now is,
// its buttons enabled, and it is the active window, without waiting for a click.
TEST_F(Preview, TheWindowUnderThePreviewIsPaintedAndActiveWhenItCloses)
{
    QMainWindow main;
    main.show();
    QDialog list(&main);
    auto* button = new QPushButton(QStringLiteral("&Chiudi"), &list);
    button->setGeometry(10, 10, 80, 24);
    list.resize(200, 60);
    QImage shown;
    QImage drawn;
    QWidget* active = nullptr;
    QTimer::singleShot(0, &list, [&] {
        // Disabling the list and processing events lets its disabled look reach the screen, just
        // as happens when a list builds its pages before opening the preview.
        list.setEnabled(false);
        QCoreApplication::processEvents();
        list.setEnabled(true);
        run(false, [](QDialog& dialog) { dialog.findChild<QAction*>(QStringLiteral("EXIT"))->trigger(); });
        // Pending paint and activation events are handled here, so the screen grab and
        // activeWindow() reflect the state after the preview has closed.
        QCoreApplication::processEvents();
        active = QApplication::activeWindow();
        // shown is what the screen currently holds for the window and drawn is what the widget
        // renders now; both are converted to RGB32 so that differing pixel formats cannot make the
        // comparison fail.
        shown = list.screen()->grabWindow(list.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        drawn = list.grab().toImage().convertToFormat(QImage::Format_RGB32);
        list.done(0);
    });
    list.exec();
    ASSERT_FALSE(shown.isNull());
    const QRect face = button->geometry();
    // Only the button's rectangle is compared: if the screen still showed the disabled button, it
    // would differ from the enabled rendering.
    EXPECT_TRUE(shown.copy(face) == drawn.copy(face)) << "the button is shown as it was while disabled";
    // The list must become the active window with no click or other input after the preview
    // closes.
    EXPECT_EQ(active, &list);
}

TEST_F(Preview, PrintsTheChosenRangeAsOneJobPerCopyOrder)
{
    // Answers the print dialog that PRINTER opens: the PDF printer is picked in 101, 104 is ticked
    // so the range fields 105 and 106 take 2 and 3, 107 takes two copies, and 201 confirms.
    m_extraSteps.push_back([](ScriptedUser& user) {
        user.expectDialog(QStringLiteral("PRINT"), [](QDialog& dialog) {
            pickEntry(dialog, 101, kit::kPdfPrinterName);
            tick(dialog, 104, true);
            typeInto(dialog, 105, QStringLiteral("2"));
            typeInto(dialog, 106, QStringLiteral("3"));
            typeInto(dialog, 107, QStringLiteral("2"));
            press(dialog, 201);
        });
    });
    run(false, [](QDialog& dialog) {
        dialog.findChild<QAction*>(QStringLiteral("PRINTER"))->trigger();
        dialog.accept();
    });
    // Two copies of pages 2 to 3 come out as one full copy after another (2, 3, 2, 3) in a single
    // PDF, not as 2, 2, 3, 3.
    EXPECT_EQ(pageTexts(m_dir.filePath(QStringLiteral("printed.pdf"))),
              (QStringList{"PAGINA 2", "PAGINA 3", "PAGINA 2", "PAGINA 3"}));
}

TEST_F(Preview, SavesEveryPageAsPdfWithoutPrintButtonInNoPrintMode)
{
    // The name is given without an extension, and the check reads saved + ".pdf", so saving
    // appends .pdf to the chosen name.
    const QString saved = m_dir.filePath(QStringLiteral("copia"));
    m_extraSteps.push_back(
        [saved](ScriptedUser& user) { user.expectSaveFile(QStringLiteral("Salva come PDF"), saved); });
    run(true, [](QDialog& dialog) {
        // In noPrint mode there is no PRINTER action, but PDF is still there.
        EXPECT_EQ(dialog.findChild<QAction*>(QStringLiteral("PRINTER")), nullptr);
        dialog.findChild<QAction*>(QStringLiteral("PDF"))->trigger();
        dialog.accept();
    });
    // Every page is saved, not just the current one or a chosen range.
    EXPECT_EQ(pageTexts(saved + QStringLiteral(".pdf")), (QStringList{"PAGINA 1", "PAGINA 2", "PAGINA 3"}));
}

} // namespace
} // namespace bora::test
