// SPDX-License-Identifier: MIT
// Pages recorded for the preview: each page keeps the drawing operations made on it, in the
// printer's device units, to be shown on screen or replayed, scaled, on any printer.
#pragma once

#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class QPainter;
class QPrinter;

namespace bora::kit {

// One recorded page: drawing operations replayed in order on any painter.
class RecordedPage {
public:
    using Operation = std::function<void(QPainter&)>;

    void record(Operation operation) { m_operations.push_back(std::move(operation)); }
    void play(QPainter& painter) const;
    bool isEmpty() const { return m_operations.empty(); }

private:
    std::vector<Operation> m_operations;
};

class RecordedPages {
public:
    // pageSize: the printable area of the device the pages were laid out for, in its units.
    explicit RecordedPages(QSize pageSize = {}) : m_pageSize(pageSize) {}

    QSize pageSize() const { return m_pageSize; }
    void setPageSize(QSize size) { m_pageSize = size; }

    // Appends an empty page and returns it for recording.
    RecordedPage& addPage();
    int count() const { return static_cast<int>(m_pages.size()); }
    // REQUIRES: 0 <= index < count().
    const RecordedPage& page(int index) const { return m_pages.at(static_cast<size_t>(index)); }
    // REQUIRES: count() > 0.
    RecordedPage& lastPage() { return m_pages.back(); }

    // Draws page index scaled into target (keeping the proportions, centred).
    void paintPage(int index, QPainter& painter, const QRectF& target) const;

private:
    QSize m_pageSize;
    std::vector<RecordedPage> m_pages;
};

// Sends pages first..last (1-based, inclusive) copies times to printer as one document, each
// page scaled to the printer's printable area; afterPage runs after every page sent (it may
// keep a progress box alive). Returns false when the document did not reach the printer (see
// endPrinting).
bool printRecordedPages(const RecordedPages& pages, QPrinter& printer, int first, int last, int copies,
                        const std::function<void(int pageNumber)>& afterPage = {});

// Writes every page to a PDF file at path. Returns false when the file cannot be written.
bool saveRecordedPagesAsPdf(const RecordedPages& pages, const QString& path, const QString& title);

} // namespace bora::kit
