// SPDX-License-Identifier: MIT
// The print job: missing printer, cancelling, page header and footer, preview, memo printing.
#include "print/memo_print.h"
#include "print/print_fixture.h"
#include "print/text_grid.h"

#include "core/date.h"
#include "kit/dialogs/dialog_template.h"
#include "kit/print/preview_window.h"
#include "support/scripted_user.h"

#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

namespace bora::test {
namespace {

using print::PRINTTXT;
using print::SETPROW;

// Passed for PRINTTXT's optional column and length arguments when the tests leave them unset.
constexpr auto kNone = std::nullopt;

class Job : public PrintFixture {};

// A printer name that cannot be found shows one message and leaves a job on which every later call
// draws nothing. The row stays at 0 and no PDF file appears.
TEST_F(Job, MissingNamedPrinterSaysSoAndLeavesAnInertJob)
{
    ScriptedUser user;
    user.expectMessage(QStringLiteral("Impossibile trovare la stampante NESSUNA."), QMessageBox::Ok);
    print::TPrinter job("Prova", false, false, "NESSUNA");
    EXPECT_TRUE(user.done());
    EXPECT_TRUE(job.isInert());
    job.StartPage();
    const QFont font = job.makeFont(QStringLiteral("Arial"), -9);
    PRINTTXT({"TESTO"}, kNone, false, kNone, false, job, font);
    // Called with no argument, SETPROW reads the current row position. A value still at 0 shows
    // that PRINTTXT did not move down on the inert job.
    EXPECT_EQ(SETPROW(), 0.0);
    job.EndPage();
    job.End();
    EXPECT_FALSE(QFile::exists(m_pdf));
}

// Finds the job's progress dialog by its object name among the visible top-level windows. It
// returns nullptr once that dialog is hidden or destroyed.
QDialog* progressWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("PRINTDLG") && window->isVisible())
            return qobject_cast<QDialog*>(window);
    return nullptr;
}

// The window that printed is disabled while the job runs and gets its keyboard back at the end.
TEST_F(Job, ProgressWindowShowsThePageAndItsCancelStopsDrawing)
{
    // The owner window, with focus on its print button, lets the test check that the job disables
    // it while running and gives the focus back to that same button when it ends.
    QWidget owner;
    auto* printButton = new QPushButton(QStringLiteral("&Stampa"), &owner);
    new QPushButton(QStringLiteral("&Chiudi"), &owner);
    owner.show();
    QApplication::setActiveWindow(&owner);
    printButton->setFocus();
    auto job = startJob("Documento");
    EXPECT_FALSE(owner.isEnabled());
    QDialog* progress = progressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Documento"));
    // Control 102 of the progress window shows the page being drawn. It reads "1" because startJob
    // has already started the first page.
    EXPECT_EQ(qobject_cast<QLabel*>(kit::controlById(*progress, 102))->text(), QStringLiteral("1"));
    QTest::keyClick(progress, Qt::Key_Escape);
    EXPECT_TRUE(progress->isVisible()) << "Escape must not close the progress window";

    const QFont font = job->makeFont(QStringLiteral("Arial"), -9);
    PRINTTXT({"PRIMA"}, kNone, false, kNone, false, *job, font);
    job->EndPage();
    // The row is reset before each new page, just as the page loop in the preview test does.
    SETPROW(0);
    job->StartPage();
    EXPECT_EQ(qobject_cast<QLabel*>(kit::controlById(*progress, 102))->text(), QStringLiteral("2"));
    // Control 201 is the cancel button. Clicking it sets lCancel, and from then on nothing more
    // reaches the document: "SECONDA" and "TERZA" are drawn after the click, yet the PDF holds
    // only "PRIMA".
    qobject_cast<QAbstractButton*>(kit::controlById(*progress, 201))->click();
    EXPECT_TRUE(job->lCancel);
    PRINTTXT({"SECONDA"}, kNone, false, kNone, false, *job, font);
    job->EndPage();
    SETPROW(0);
    job->StartPage();
    PRINTTXT({"TERZA"}, kNone, false, kNone, false, *job, font);
    const PdfDocument pdf = finish(*job);
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_EQ(owner.focusWidget(), printButton) << "the keyboard goes back to the button that printed";
    EXPECT_EQ(progressWindow(), nullptr);
    ASSERT_EQ(pdf.words.size(), 1u);
    EXPECT_EQ(pdf.words[0].text, QStringLiteral("PRIMA"));
}

TEST_F(Job, PageHeaderAndFooterSitOnTheirRows)
{
    auto job = startJob();
    // Page number 7 is chosen so that it shows up twice, once in the header and once in the
    // footer, where the test looks for it.
    job->nPage = 7;
    const QFont font = job->makeFont(QStringLiteral("Arial"), -9);
    // A marked row value before the header and footer, checked again afterwards, shows that
    // neither call moves the current row.
    SETPROW(1234);
    job->SayHeader("TITOLO", font);
    job->SayFooter(font);
    EXPECT_EQ(SETPROW(), 1234.0);
    const PdfDocument pdf = finish(*job);

    const PdfWord title = pdf.find(QStringLiteral("TITOLO")).at(0);
    EXPECT_NEAR(gridColumnOf(pdf, title.xMin), 1.0, 0.2);
    EXPECT_NEAR(gridRowOf(pdf, title.yMin), 1.0, 0.3);
    // The date in the header is centred on column 40, the middle of the 80-column grid.
    const PdfWord date = pdf.find(QString::fromStdString(bora::Date::today().toText())).at(0);
    EXPECT_NEAR(gridColumnOf(pdf, (date.xMin + date.xMax) / 2), 40.0, 0.2);
    const auto sevens = pdf.find(QStringLiteral("7"));
    ASSERT_EQ(sevens.size(), 2u);
    // Of the two "7"s, the header's is the one higher on the sheet, with the smaller yMin. It is
    // right-aligned, ending at column 79.
    const PdfWord page = sevens[0].yMin < sevens[1].yMin ? sevens[0] : sevens[1];
    EXPECT_NEAR(gridColumnOf(pdf, page.xMax), 79.0, 0.1);
    EXPECT_EQ(pdf.find(QStringLiteral("PAG.")).size(), 1u);
    std::vector<PdfWord> footer;
    // Only footer words lie below row 60; the header sits near row 1. Exactly three words must be
    // found there, with the page number in the middle.
    for (const PdfWord& word : pdf.words)
        if (gridRowOf(pdf, word.yMin) > 60)
            footer.push_back(word);
    ASSERT_EQ(footer.size(), 3u);
    EXPECT_EQ(footer[1].text, QStringLiteral("7"));
    EXPECT_NEAR(gridRowOf(pdf, footer[1].yMin), 64.0, 0.3);
    EXPECT_NEAR(gridColumnOf(pdf, (footer[0].xMin + footer[2].xMax) / 2), 40.0, 0.2);
}

// A text wider than its band is cut on a character boundary: the characters the band's clip
// would cut are not drawn, so the document holds no half letter and no hidden rest.
TEST_F(Job, TextWiderThanItsBandKeepsOnlyWholeCharactersInside)
{
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    struct Case {
        const char* name;
        print::TextAlign align;
        double row;
    } const cases[] = {
        {"left: the start", print::TextAlign::Left, 10},
        {"right: the end", print::TextAlign::Right, 12},
        {"centre: the middle", print::TextAlign::Center, 14},
    };
    // The band starts at column 20 and is 6 columns wide. The 26 capitals of the alphabet at this
    // size are far wider than that, so each case has to be cut.
    constexpr double kColumn = 20, kBand = 6;
    auto job = startJob();
    const QFont font = job->makeFont(QStringLiteral("Arial"), -10);
    // The width of one grid column in device units: the horizontal resolution divided into 80
    // columns.
    const double column = job->nHorzRes() / 80.0;
    // Each alignment prints on its own row (10, 12 or 14), so the word it leaves can be told apart
    // by row alone.
    for (const Case& c : cases)
        job->Say(c.row * rowHeight(*job), kColumn * column, alphabet.toStdString(), font, kBand * column, 0,
                 print::kTransparent, c.align);
    const PdfDocument pdf = finish(*job);
    // Exactly one word per case shows that no cut-off rest of the alphabet reached the document as
    // text of its own.
    ASSERT_EQ(pdf.words.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = std::find_if(pdf.words.begin(), pdf.words.end(),
                                      [&](const PdfWord& w) { return std::abs(gridRowOf(pdf, w.yMin) - c.row) < 0.5; });
        ASSERT_NE(row, pdf.words.end());
        const QString& shown = row->text;
        EXPECT_GE(shown.size(), 4);
        EXPECT_LT(shown.size(), alphabet.size());
        // Left alignment keeps a prefix and right alignment a suffix. Centring keeps a piece
        // strictly inside the alphabet, neither its start nor its end.
        if (c.align == print::TextAlign::Left)
            EXPECT_TRUE(alphabet.startsWith(shown)) << shown.toStdString();
        else if (c.align == print::TextAlign::Right)
            EXPECT_TRUE(alphabet.endsWith(shown)) << shown.toStdString();
        else
            EXPECT_TRUE(alphabet.contains(shown) && !alphabet.startsWith(shown) && !alphabet.endsWith(shown))
                << shown.toStdString();
        // Every character drawn lies inside the band (and its few points of margin).
        EXPECT_GE(gridColumnOf(pdf, row->xMin), kColumn - 0.1);
        EXPECT_LE(gridColumnOf(pdf, row->xMax), kColumn + kBand + 0.1);
    }
}

TEST_F(Job, PreviewShowsTheRecordedPagesAndEndsTheJob)
{
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("BORA - Gestione Commerciale"));
    main.show();
    // A job built with these flags records its pages instead of printing them. Three recorded
    // pages and no PDF file show that nothing has been output yet.
    print::TPrinter job("Stampa ordine cliente", true, true);
    const QFont font = job.makeFont(QStringLiteral("Arial"), -9);
    for (int page = 1; page <= 3; ++page) {
        job.StartPage();
        PRINTTXT({"PAGINA " + std::to_string(page)}, kNone, false, kNone, false, job, font);
        job.EndPage();
        SETPROW(0);
    }
    EXPECT_EQ(job.pages().count(), 3);
    EXPECT_FALSE(QFile::exists(m_pdf)) << "a previewed job prints nothing by itself";

    ScriptedUser user;
    // Inside the preview the title joins the main window's title and the job's title, and the main
    // window is hidden. There is no PRINTER action. The PDF action asks for a file name, which
    // expectSaveFile answers with m_pdf, and EXIT leaves the preview.
    user.expectDialog(QStringLiteral("TPreview"), [&](QDialog& dialog) {
        auto& preview = static_cast<kit::PreviewWindow&>(dialog);
        EXPECT_EQ(preview.windowTitle(), QStringLiteral("BORA - Gestione Commerciale - Stampa ordine cliente"));
        EXPECT_FALSE(main.isVisible()) << "the other windows hide behind the preview";
        EXPECT_EQ(preview.pageLabelText(), QStringLiteral("Pagina: 1 di 3"));
        EXPECT_EQ(preview.findChild<QAction*>(QStringLiteral("PRINTER")), nullptr);
        preview.findChild<QAction*>(QStringLiteral("PDF"))->trigger();
        preview.findChild<QAction*>(QStringLiteral("EXIT"))->trigger();
    });
    user.expectSaveFile(QStringLiteral("Salva come PDF"), m_pdf);
    // Preview returns only once the preview is left. After that the main window is shown again and
    // the job is inert.
    job.Preview();
    EXPECT_TRUE(user.done());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(job.isInert()) << "leaving the preview ends the job";
    const PdfDocument pdf = readPdf(m_pdf);
    ASSERT_EQ(pdf.pageCount, 3);
    for (int page = 1; page <= 3; ++page) {
        const auto words = pdf.onPage(page);
        // Each page holds "PAGINA" and its number as two words. The first starts at row 3, column
        // 5, the same place as direct printing puts it.
        ASSERT_EQ(words.size(), 2u);
        EXPECT_EQ(words[1].text, QString::number(page));
        EXPECT_NEAR(gridRowOf(pdf, words[0].yMin), 3.0, 0.3) << "the recorded page keeps the grid";
        EXPECT_NEAR(gridColumnOf(pdf, words[0].xMin), 5.0, 0.2);
    }
}

TEST_F(Job, MemoPrintRepeatsTheHeaderOnEveryPageWithFooters)
{
    std::string text;
    // 120 numbered lines, each ended by CRLF, are too many for one page, so MEMOPRT has to break
    // them across at least two pages.
    for (int i = 1; i <= 120; ++i)
        text += "RIGA" + std::to_string(i) + "\r\n";
    // The header function returns "INTESTAZIONE". The loop below requires it to be the first word
    // on every page.
    print::MEMOPRT(text, "Stampa note", {[] { return std::string("INTESTAZIONE"); }, {}}, true, false);
    const PdfDocument pdf = readPdf(m_pdf);
    ASSERT_GE(pdf.pageCount, 2);
    // seen counts the RIGA words over all pages. Each one must carry the next number, so a line
    // lost, repeated or out of order fails the test.
    int seen = 0;
    for (int page = 1; page <= pdf.pageCount; ++page) {
        SCOPED_TRACE(page);
        const auto words = pdf.onPage(page);
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(words.front().text, QStringLiteral("INTESTAZIONE"));
        EXPECT_NEAR(gridRowOf(pdf, words.front().yMin), 3.0, 0.3);
        double lowest = 0;
        for (const PdfWord& word : words) {
            if (word.text.startsWith(QLatin1String("RIGA"))) {
                EXPECT_EQ(word.text, QStringLiteral("RIGA%1").arg(++seen));
                lowest = std::max(lowest, gridRowOf(pdf, word.yMin));
            }
        }
        // Row 61 plus the 0.3 tolerance. Memo lines stop there, above the footer.
        EXPECT_LE(lowest, 61.3) << "no line below the row after 60";
        // Every page's own number appears exactly once on that page, in its footer.
        EXPECT_EQ(pdf.find(QString::number(page), page).size(), 1u) << "footer - n -";
    }
    EXPECT_EQ(seen, 120);
}

} // namespace
} // namespace bora::test
