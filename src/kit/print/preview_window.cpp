// SPDX-License-Identifier: MIT
#include "kit/print/preview_window.h"

#include "kit/barrier/qt_barrier.h"
#include "kit/dialogs/modal.h"
#include "kit/messages/ask_file_to_write.h"
#include "kit/messages/popmsg.h"
#include "kit/print/pdf_output.h"
#include "kit/print/print_outcome.h"
#include "kit/print/print_range_dialog.h"
#include "kit/print/printer_catalog.h"
#include "kit/text/text_codec.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace bora::kit {
namespace {

// The bitmap of the resources with that name, else the desktop theme's icon, else the style's.
QIcon toolIcon(const QString& name, const QString& themeName, QStyle::StandardPixmap fallback)
{
    // Resource files are tried as .svg, then .png, then .bmp, and the first one that exists is
    // used.
    for (const char* ext : {".svg", ".png", ".bmp"}) {
        const QString path = QStringLiteral(":/bitmaps/") + name + QLatin1String(ext);
        if (QFile::exists(path))
            return QIcon(path);
    }
    // fromTheme falls back to the style's standard icon when the theme has no icon of that name.
    return QIcon::fromTheme(themeName, QApplication::style()->standardIcon(fallback));
}

QCursor zoomCursor()
{
    // The ZOOM bitmap is scaled to 32×32, keeping its aspect ratio; without it the cursor is a
    // plain cross.
    for (const char* ext : {".svg", ".png", ".bmp"}) {
        const QString path = QStringLiteral(":/bitmaps/ZOOM") + QLatin1String(ext);
        if (QFile::exists(path))
            return QCursor(QPixmap(path).scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return QCursor(Qt::CrossCursor);
}

} // namespace

PreviewPage::PreviewPage(const RecordedPages& pages, QWidget* parent) : QWidget(parent), m_pages(pages)
{
    setCursor(zoomCursor());
    // With the window colour dark grey, the area around the white sheet shows as grey.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::darkGray);
    setPalette(pal);
}

void PreviewPage::setPage(int index)
{
    // The index is zero-based and not checked here; paintEvent draws nothing when it is out of
    // range.
    m_index = index;
    update();
}

void PreviewPage::paintEvent(QPaintEvent*)
{
    // An empty page size would make the scale a division by zero, so nothing is painted in that
    // case either.
    if (m_index < 0 || m_index >= m_pages.count() || m_pages.pageSize().isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area = QRectF(rect()).adjusted(10, 10, -10, -10);
    const QSizeF size = m_pages.pageSize();
    // The sheet keeps the page's proportions and is centred in a 10-pixel margin. For example, an
    // area of 780×580 and a 595×842 page give a scale of min(1.31, 0.69) = 0.69, so the sheet is
    // about 410×580 at x = 195.
    const double scale = std::min(area.width() / size.width(), area.height() / size.height());
    const QRectF sheet(area.x() + (area.width() - size.width() * scale) / 2,
                       area.y() + (area.height() - size.height() * scale) / 2, size.width() * scale,
                       size.height() * scale);
    painter.fillRect(sheet, Qt::white);
    // The sheet is filled white first, so a page that draws nothing still shows as a blank sheet.
    guardedCall([&] { m_pages.paintPage(m_index, painter, sheet); });
}

void PreviewPage::mousePressEvent(QMouseEvent* event)
{
    // Only the left button counts; the window connects this signal to toggleZoom.
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void PreviewPage::wheelEvent(QWheelEvent* event)
{
    // This flag is set by updatePageView and is false while zoomed.
    if (!m_wheelTurnsPages) {
        QWidget::wheelEvent(event);  // the scroll area scrolls within the zoomed page
        return;
    }
    // A wheel notch is 120 units, and deltas under one notch give 0 and are dropped. Turning up
    // gives positive steps, which become negative page moves: 240 gives wheelPages(-2), two pages
    // back.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        emit wheelPages(-steps);
    // The event is accepted so the scroll area does not also scroll it.
    event->accept();
}

PreviewWindow::PreviewWindow(const RecordedPages& pages, const QString& title, const QString& documentName,
                             bool noPrint, QWidget* parent)
    : QDialog(parent), m_pages(pages), m_documentName(documentName)
{
    setObjectName(QStringLiteral("TPreview"));
    setWindowTitle(title);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // The whole screen also where no window manager honours the maximised state.
    if (const QScreen* display = screen())
        setGeometry(display->availableGeometry());
    // The geometry is set before the maximised state, so the window covers the available screen in
    // either case.
    setWindowState(Qt::WindowMaximized);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The tool bar is added to the layout first, so it sits above the scroll area and the status
    // bar.
    buildToolBar(noPrint);

    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PreviewPage(m_pages, m_scroll);
    m_scroll->setWidget(m_view);
    // Unzoomed, the scroll area resizes the page widget to its viewport, so the whole sheet fits.
    m_scroll->setWidgetResizable(true);
    layout->addWidget(m_scroll, 1);
    connect(m_view, &PreviewPage::clicked, this, guarded([this] { toggleZoom(); }));
    // The step is added to the current page number; showPage clamps the result to the document.
    connect(m_view, &PreviewPage::wheelPages, this, guarded([this](int steps) { showPage(m_current + steps); }));

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->showMessage(QStringLiteral("Anteprima di stampa"));
    layout->addWidget(status);
    // Called last, because it needs m_view and m_pageLabel to exist.
    showPage(1);
}

PreviewWindow::~PreviewWindow()
{
    // Hidden windows also come back when the window is destroyed without done; after done the list
    // is already empty.
    restoreHiddenWindows();
}

void PreviewWindow::buildToolBar(bool noPrint)
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("previewBar"));
    bar->setIconSize(QSize(24, 24));
    // layout() is the QVBoxLayout made in the constructor, which the static_cast relies on.
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
    const auto add = [this, bar](const QString& name, const QString& tip, const char* theme,
                                 QStyle::StandardPixmap icon, QKeySequence key, auto slot) {
        QAction* action = bar->addAction(toolIcon(name, QLatin1String(theme), icon), tip);
        action->setObjectName(name);
        action->setToolTip(tip);
        if (!key.isEmpty())
            action->setShortcut(key);
        // Adding the action to the dialog as well keeps its shortcut working wherever the keyboard
        // focus is in the window.
        addAction(action);
        // slot is a member pointer called on this through std::invoke; &QDialog::accept works
        // because PreviewWindow derives from QDialog.
        connect(action, &QAction::triggered, this, guarded([this, slot] { std::invoke(slot, this); }));
        if (QWidget* button = bar->widgetForAction(action))
            button->setFixedSize(33, 33);
        return action;
    };
    add(QStringLiteral("TOP"), QStringLiteral("Prima pagina"), "go-first", QStyle::SP_MediaSkipBackward,
        Qt::Key_Home, &PreviewWindow::firstPage);
    add(QStringLiteral("PREVIOUS"), QStringLiteral("Pagina precedente"), "go-previous",
        QStyle::SP_MediaSeekBackward, Qt::Key_PageUp, &PreviewWindow::previousPage);
    add(QStringLiteral("NEXT"), QStringLiteral("Pagina successiva"), "go-next", QStyle::SP_MediaSeekForward,
        Qt::Key_PageDown, &PreviewWindow::nextPage);
    add(QStringLiteral("BOTTOM"), QStringLiteral("Ultima pagina"), "go-last", QStyle::SP_MediaSkipForward,
        Qt::Key_End, &PreviewWindow::lastPage);
    bar->addSeparator();
    add(QStringLiteral("ZOOM"), QStringLiteral("Zoom"), "zoom-in", QStyle::SP_FileDialogContentsView,
        QKeySequence(), &PreviewWindow::toggleZoom);
    // "+" and "-" zoom in and out (the button and a click toggle).
    const auto key = [this](const QString& name, QList<QKeySequence> keys, bool zoomed) {
        // These actions have no button: each "+" and "-" shortcut, keypad form included, sets the
        // zoom directly instead of toggling it.
        auto* action = new QAction(this);
        action->setObjectName(name);
        action->setShortcuts(keys);
        addAction(action);
        connect(action, &QAction::triggered, this, guarded([this, zoomed] { setZoomed(zoomed); }));
    };
    key(QStringLiteral("ZOOMIN"), {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)}, true);
    key(QStringLiteral("ZOOMOUT"), {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)},
        false);
    // With noPrint only the print button is left out; PDF and exit are always there.
    if (!noPrint)
        add(QStringLiteral("PRINTER"), QStringLiteral("Stampa documento"), "document-print",
            QStyle::SP_ComputerIcon, QKeySequence(), &PreviewWindow::printDocument);
    add(QStringLiteral("PDF"), QStringLiteral("Salva come PDF"), "document-save-as", QStyle::SP_DialogSaveButton,
        QKeySequence(), &PreviewWindow::saveAsPdf);
    bar->addSeparator();
    add(QStringLiteral("EXIT"), QStringLiteral("Esci dall'anteprima di stampa"), "application-exit",
        QStyle::SP_DialogCloseButton, QKeySequence(), &QDialog::accept);
    bar->addSeparator();
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
}

QString PreviewWindow::pageLabelText() const
{
    // For example, "Pagina: 3 di 10".
    return QStringLiteral("Pagina: %1 di %2").arg(m_current).arg(pageCount());
}

void PreviewWindow::showPage(int number)
{
    // Even with no pages the number stays at 1, and index 0 is then skipped by paintEvent. At page
    // 10 of 10, two wheel steps forward give 12, which is clamped to 10.
    m_current = std::clamp(number, 1, std::max(1, pageCount()));
    m_view->setPage(m_current - 1);
    m_pageLabel->setText(pageLabelText());
    // While zoomed, a new page starts at its top.
    if (m_zoomed)
        m_scroll->verticalScrollBar()->setValue(0);
}

void PreviewWindow::toggleZoom()
{
    setZoomed(!m_zoomed);
}

void PreviewWindow::setZoomed(bool zoomed)
{
    // Repeating the same state does nothing, so pressing "+" again does not resize the page again.
    if (zoomed == m_zoomed)
        return;
    m_zoomed = zoomed;
    updatePageView();
}

void PreviewWindow::updatePageView()
{
    m_view->m_wheelTurnsPages = !m_zoomed;
    if (!m_zoomed) {
        // Making the widget resizable again fits the page back into the viewport.
        m_scroll->setWidgetResizable(true);
        return;
    }
    // Zoomed: the sheet as wide as twice the window, scrolled in both directions.
    m_scroll->setWidgetResizable(false);
    const QSize page = m_pages.pageSize();
    // The width is twice the viewport, at least 400; the height keeps the page's proportions, or
    // is square without a page size. The 20 pixels added cover paintEvent's 10-pixel margins. A
    // viewport 800 wide and a 595×842 page give 1620×2284.
    const int width = std::max(400, m_scroll->viewport()->width() * 2);
    const int height = page.isEmpty() ? width : width * page.height() / page.width();
    m_view->resize(width + 20, height + 20);
}

void PreviewWindow::printDocument()
{
    // No request means the dialog was cancelled, and nothing is printed.
    const auto request = askPrintRequest(pageCount(), m_current, this);
    if (!request)
        return;
    // An empty printer name in the request means the default printer.
    const QString name = request->printerName.isEmpty() ? defaultPrinterName() : request->printerName;
    auto printer = openPrinter(name, m_documentName);
    if (!printer) {
        PopMsgArgs message;
        message.text = "Impossibile trovare la stampante " + fromQt(name) + ".";
        message.mode = 1;
        POPMSG(message);
        return;
    }
    // The PDF printer needs a file; cancelling the file question ends the print before the wait
    // box opens.
    if (name == kPdfPrinterName) {
        const auto file = choosePdfFile(this, m_documentName);
        if (!file)
            return;
        printer->setOutputFileName(*file);
    }
    // The wait box belongs to the window active when it opens, which must be the preview and
    // not the dialogs just closed in front of it (the window system reports the change later).
    QApplication::setActiveWindow(this);
    activateWindow();
    PopMsgArgs wait;
    wait.print = true;
    // With print set and no text, POPMSG opens the print-form wait box, with its page counter at
    // 0.
    POPMSG(wait);
    PopMsgArgs next;
    next.nextPage = true;
    // After each page the callback advances the wait box's page counter; its page argument is not
    // used.
    const bool reached = printRecordedPages(m_pages, *printer, request->first, request->last, request->copies,
                                            [&next](int) { POPMSG(next); });
    // The wait box is closed before the outcome is reported, because reports may show boxes of
    // their own.
    POPMSG();
    if (!reached)
        reportPrintFailure(*printer, name);
    else
        reportPdfWritten(*printer);
}

void PreviewWindow::saveAsPdf()
{
    // This path always asks for a file, even when an unattended file is set, and remembers the
    // chosen folder as choosePdfFile does.
    const QString file = askFileToWrite(this, QStringLiteral("Salva come PDF"), proposedPdfFile(m_documentName),
                                        QStringLiteral("PDF (*.pdf)"), QStringLiteral(".pdf"));
    if (file.isEmpty())
        return;
    setPdfFolder(QFileInfo(file).absolutePath());
    if (!saveRecordedPagesAsPdf(m_pages, file, m_documentName))
        reportFileNotWritten(file);
}

void PreviewWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A list that is not empty means the windows were already hidden by an earlier show, such as a
    // restore after minimising, so the first record is kept.
    if (!m_hiddenWindows.empty())
        return;
    // The window that was active when the preview first appears is the one to go back to on close.
    if (QWidget* active = QApplication::activeWindow(); active != this)
        m_windowUnder = active;
    // A modal dialog waiting under the preview stays: hiding it would end its event loop, and
    // with it the window that printed.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible() && !window->isModal() && !window->isAncestorOf(this)) {
            // Held as QPointer, so windows destroyed while hidden are skipped when the others are
            // shown again.
            m_hiddenWindows.emplace_back(window);
            window->hide();
        }
}

void PreviewWindow::done(int result)
{
    // Hidden windows come back before the dialog closes, and focus returns only after
    // QDialog::done has hidden the preview.
    restoreHiddenWindows();
    QDialog::done(result);
    returnToWindowUnder();
}

void PreviewWindow::restoreHiddenWindows()
{
    for (const QPointer<QWidget>& window : m_hiddenWindows)
        if (window)
            window->show();
    // Clearing the list makes a second restore, as in the destructor, do nothing.
    m_hiddenWindows.clear();
}

void PreviewWindow::returnToWindowUnder()
{
    // Changes made to the windows while they were hidden or covered (the list enabled again as
    // its print began) can be dropped by the window system's repaint logic: every window is drawn
    // anew, so that none shows a stale state (buttons painted disabled) until it is clicked.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible())
            continue;
        window->update();
        for (QWidget* child : window->findChildren<QWidget*>())
            child->update();
    }
    // The window that opened the preview takes the keyboard again at once, not the main window
    // that has just been shown again nor whichever window the window manager chooses.
    QWidget* back = m_windowUnder ? m_windowUnder.data() : QApplication::activeModalWidget();
    if (back && back->isVisible()) {
        back->raise();
        back->activateWindow();
    }
    // Cleared, so a later close does not return to a stale window.
    m_windowUnder.clear();
}

} // namespace bora::kit
