// SPDX-License-Identifier: MIT
#include "kit/print/recorded_pages.h"

#include "kit/print/pdf_output.h"
#include "kit/print/print_outcome.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace bora::kit {

void RecordedPage::play(QPainter& painter) const
{
    for (const Operation& operation : m_operations) {
        // save and restore around each operation keep pen, brush, transform or clip set by one
        // operation from reaching the next, and keep the scale and clip that paintPage set.
        painter.save();
        operation(painter);
        painter.restore();
    }
}

RecordedPage& RecordedPages::addPage()
{
    m_pages.emplace_back();
    return m_pages.back();
}

void RecordedPages::paintPage(int index, QPainter& painter, const QRectF& target) const
{
    // A page size with a zero or negative side would break the division below, so nothing is
    // drawn.
    if (m_pageSize.isEmpty())
        return;
    // Example: a 4000x6000 page into an 800x900 target gives scales 0.2 and 0.15; the smaller,
    // 0.15, keeps proportions, the drawn size is 600x900 and x is offset by (800-600)/2 = 100.
    const double scale = std::min(target.width() / m_pageSize.width(), target.height() / m_pageSize.height());
    const QSizeF drawn(m_pageSize.width() * scale, m_pageSize.height() * scale);
    painter.save();
    painter.translate(target.x() + (target.width() - drawn.width()) / 2,
                      target.y() + (target.height() - drawn.height()) / 2);
    painter.scale(scale, scale);
    // The clip is in page units after scaling, so an operation cannot draw outside its page.
    painter.setClipRect(QRect(QPoint(0, 0), m_pageSize));
    page(index).play(painter);
    painter.restore();
}

namespace {

// Replays the pages on an open painter, one device page each; the caller owns the device.
bool playPages(const RecordedPages& pages, QPainter& painter, QPagedPaintDevice& device, int first, int last,
               int copies, const std::function<void(int)>& afterPage)
{
    const QRectF target(0, 0, device.width(), device.height());
    bool firstSheet = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int number = first; number <= last; ++number) {
            // begin() already opened the first sheet, so newPage comes only before later ones; a
            // failing newPage stops the job.
            if (!firstSheet && !device.newPage())
                return false;
            firstSheet = false;
            // Page numbers are 1-based and page indexes 0-based.
            pages.paintPage(number - 1, painter, target);
            if (afterPage)
                afterPage(number);
        }
    }
    return true;
}

} // namespace

bool printRecordedPages(const RecordedPages& pages, QPrinter& printer, int first, int last, int copies,
                        const std::function<void(int)>& afterPage)
{
    // An empty or out-of-range request fails before the printer is touched; for example first 3
    // with last 2, or copies 0, returns false.
    if (first < 1 || last > pages.count() || first > last || copies < 1)
        return false;
    if (printer.outputFormat() == QPrinter::PdfFormat && !canWritePdfFile(printer.outputFileName()))
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const bool played = playPages(pages, painter, printer, first, last, copies, afterPage);
    // endPrinting runs even when playing failed, so the painter is always ended; the result needs
    // both to succeed.
    return endPrinting(painter, printer) && played;
}

bool saveRecordedPagesAsPdf(const RecordedPages& pages, const QString& path, const QString& title)
{
    if (pages.count() == 0 || !canWritePdfFile(path))
        return false;
    QPdfWriter writer(path);
    writer.setTitle(title);
    // 1200 dpi fixes the device units and so the target rectangle playPages scales into; the paper
    // is always A4 with 5 mm margins, whatever the pages were laid out for.
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const bool played = playPages(pages, painter, writer, 1, pages.count(), 1, {});
    // A file that exists but is empty still counts as failure.
    return painter.end() && played && QFileInfo(path).size() > 0;
}

} // namespace bora::kit
