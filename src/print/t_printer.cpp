// SPDX-License-Identifier: MIT
#include "print/t_printer.h"

#include "data/access/current_workspace.h"
#include "kit/dialogs/modal.h"
#include "kit/messages/popmsg.h"
#include "kit/print/pdf_output.h"
#include "kit/print/preview_window.h"
#include "kit/print/print_outcome.h"
#include "kit/print/printer_catalog.h"
#include "kit/text/text_codec.h"
#include "print/print_state.h"
#include "print/progress_window.h"

#include <QApplication>
#include <QMainWindow>
#include <QPageLayout>
#include <QPrinter>

namespace bora::print {
namespace {

// The title of the program's main window, which the preview window's title begins with.
QString mainWindowTitle()
{
    // The first main window that has a title supplies it; otherwise the application's display name
    // is used.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(window) && !window->windowTitle().isEmpty())
            return window->windowTitle();
    return QApplication::applicationDisplayName();
}

void reportMissingPrinter(const std::string& name)
{
    kit::PopMsgArgs message;
    message.text = "Impossibile trovare la stampante " + name + ".";
    message.mode = 1;
    kit::POPMSG(message);
}

} // namespace

TPrinter::TPrinter(std::string document, bool preview, bool noPrint, std::string model)
    : cDocument(std::move(document)), cModel(std::move(model)), lPreview(preview), lNoPrint(noPrint)
{
    const QString docName = kit::toQt(cDocument);
    // Without a model, the default printer's name is stored in cModel only once that printer has
    // opened.
    if (cModel.empty()) {
        const QString name = kit::defaultPrinterName();
        m_printer = kit::openPrinter(name, docName);
        if (m_printer)
            cModel = kit::fromQt(name);
    } else {
        m_printer = kit::openPrinter(kit::toQt(cModel), docName);
    }
    // Without a printer the job stays inert: no window is disabled and no progress window is
    // shown.
    if (!m_printer) {
        reportMissingPrinter(cModel);
        return;
    }
    beginJob(preview);
}

TPrinter::~TPrinter()
{
    finish(false);
}

void TPrinter::beginJob(bool preview)
{
    // The printable area's top-left corner, in device pixels, becomes the offset that Cmtr2Pix
    // subtracts.
    const QRectF paint = m_printer->pageLayout().paintRectPixels(m_printer->resolution());
    nXOffset = paint.left();
    nYOffset = paint.top();
    PFEED(1);
    // Recorded pages take the printable size, so the preview matches the printer's page.
    m_pages.setPageSize(QSize(nHorzRes(), nVertRes()));
    // A preview starts nothing on the printer; an abandoned or refused document leaves the job
    // inert before any window is disabled.
    if (!preview && !startDocument())
        return;
    m_disabledWindow = QApplication::activeWindow();
    if (m_disabledWindow) {
        // Disabling takes the keyboard from the control that has it (the button that printed).
        m_focusBefore = m_disabledWindow->focusWidget();
        m_disabledWindow->setEnabled(false);
    }
    // The cancel button only sets lCancel; canDraw and StartPage then check it, so drawing stops
    // from that point on.
    m_progress = std::make_unique<ProgressWindow>(kit::toQt(cDocument), [this] { lCancel = true; });
    m_progress->setPage(nPage);
    m_sinceEvents.start();
    // The current table's record is remembered here, so finish can go back to it after a report
    // has moved the record pointer.
    if (dbf::workspace::WorkArea* area = data::workspace().current())
        m_nRec = area->recno();
}

bool TPrinter::startDocument()
{
    // On the PDF printer the file is chosen first; giving up resets the printer, which makes the
    // job inert without a message.
    if (m_printer->outputFormat() == QPrinter::PdfFormat) {
        const auto file = kit::choosePdfFile(QApplication::activeWindow(), kit::toQt(cDocument));
        if (!file) {  // the user gave up the document: the job is inert, and there is nothing to say
            m_printer.reset();
            return false;
        }
        m_printer->setOutputFileName(*file);
    }
    const bool pdf = m_printer->outputFormat() == QPrinter::PdfFormat;
    // A PDF file that cannot be written, or a painter that will not start, is reported and the job
    // made inert.
    if ((pdf && !kit::canWritePdfFile(m_printer->outputFileName())) || !m_painter.begin(m_printer.get())) {
        kit::reportPrintFailure(*m_printer, kit::toQt(cModel));
        m_printer.reset();
        return false;
    }
    return true;
}

void TPrinter::paint(kit::RecordedPage::Operation operation)
{
    // When previewing, each drawing is kept on the last recorded page for later replay; otherwise
    // it is drawn now, between save and restore, so its pen, font or clip does not carry into the
    // next drawing.
    if (lPreview) {
        m_pages.lastPage().record(std::move(operation));
        return;
    }
    m_painter.save();
    operation(m_painter);
    m_painter.restore();
}

void TPrinter::CloseWnd()
{
    m_progress.reset();
}

void TPrinter::End()
{
    finish(true);
}

void TPrinter::finish(bool tellUser)
{
    // Runs only once: the destructor after End, or End after Preview, returns here.
    if (isInert() || m_ended)
        return;
    m_ended = true;
    CloseWnd();
    enableDisabledWindow();
    m_disabledWindow.clear();
    // The painter is active only when printing directly, so a preview ends with no printer output
    // and no message.
    if (m_painter.isActive()) {
        const bool reached = kit::endPrinting(m_painter, *m_printer);
        if (tellUser && !reached)
            kit::reportPrintFailure(*m_printer, kit::toQt(cModel));
        else if (tellUser)
            kit::reportPdfWritten(*m_printer);
    }
    m_pageOpen = false;
    // Releasing the printer makes isInert true, so later calls do nothing.
    m_printer.reset();
    m_pages = kit::RecordedPages();
    if (dbf::workspace::WorkArea* area = data::workspace().current(); area && m_nRec)
        area->goTo(*m_nRec);
}

void TPrinter::enableDisabledWindow()
{
    if (!m_disabledWindow)
        return;
    m_disabledWindow->setEnabled(true);
    // The keyboard goes back only to a control that still exists, is still in that window and is
    // enabled.
    if (m_focusBefore && m_focusBefore->window() == m_disabledWindow && m_focusBefore->isEnabled())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    m_focusBefore.clear();
}

void TPrinter::Preview()
{
    // A job that is not previewing, or has nothing recorded, shows nothing and is not ended here.
    if (isInert() || m_ended || !lPreview || m_pages.count() == 0)
        return;
    CloseWnd();
    enableDisabledWindow();
    const QString title = mainWindowTitle() + QStringLiteral(" - ") + kit::toQt(cDocument);
    {
        // The window is destroyed when this block closes, before End resets the recorded pages it
        // shows.
        kit::PreviewWindow window(m_pages, title, kit::toQt(cDocument), lNoPrint);
        window.setWindowState(Qt::WindowMaximized);
        kit::runModal(window);
    }
    End();
}

bool TPrinter::canDraw() const
{
    return !isInert() && !m_ended && !lCancel && m_pageOpen;
}

void TPrinter::StartPage()
{
    if (isInert() || m_ended)
        return;
    if (m_progress)
        m_progress->setPage(nPage);
    // The progress window stays live (its Cancel included) without paying an event round for
    // every page of a long report, nor for the first page of a job that is over at once.
    if (!m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= 40) {
        QApplication::processEvents();
        m_sinceEvents.start();
    }
    // A cancel seen while events were processed stops here, before a page opens, so canDraw stays
    // false and later drawing is skipped.
    if (lCancel)
        return;
    if (lPreview) {
        m_pages.addPage();
    } else if (m_anyPage && !m_printer->newPage()) {
        return;
    }
    m_anyPage = true;
    m_pageOpen = true;
    // Each new page starts with the pen at its top-left corner.
    m_pen = QPointF();
}

void TPrinter::EndPage()
{
    if (isInert() || m_ended)
        return;
    m_pageOpen = false;
    // The page count goes up even when StartPage opened no page because of a cancel or a refused
    // new page.
    ++nPage;
}

} // namespace bora::print
