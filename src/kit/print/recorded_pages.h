// SPDX-License-Identifier: MIT
// Pages recorded for the preview: one picture per page, drawn in the printer's device units,
// later shown on screen or replayed, scaled, on any printer.
#pragma once

#include <QPicture>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class QPainter;
class QPrinter;

namespace bora::kit {

class RecordedPages {
public:
    // pageSize: the printable area of the device the pages were laid out for, in its units.
    explicit RecordedPages(QSize pageSize = {}) : m_pageSize(pageSize) {}

    QSize pageSize() const { return m_pageSize; }
    void setPageSize(QSize size) { m_pageSize = size; }

    // Appends an empty page and returns it for drawing.
    QPicture& addPage();
    int count() const { return static_cast<int>(m_pages.size()); }
    // REQUIRES: 0 <= index < count().
    const QPicture& page(int index) const { return m_pages.at(static_cast<size_t>(index)); }

    // Draws page index scaled into target (keeping the proportions, centred).
    void paintPage(int index, QPainter& painter, const QRectF& target) const;

private:
    QSize m_pageSize;
    std::vector<QPicture> m_pages;
};

// Sends pages first..last (1-based, inclusive) copies times to printer as one document, each
// page scaled to the printer's printable area; afterPage runs after every page sent (it may
// keep a progress box alive). Returns false when the printer could not be started.
bool printRecordedPages(const RecordedPages& pages, QPrinter& printer, int first, int last, int copies,
                        const std::function<void(int pageNumber)>& afterPage = {});

// Writes every page to a PDF file at path. Returns false when the file cannot be written.
bool saveRecordedPagesAsPdf(const RecordedPages& pages, const QString& path, const QString& title);

} // namespace bora::kit
