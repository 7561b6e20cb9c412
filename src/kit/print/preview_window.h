// SPDX-License-Identifier: MIT
// The print preview: recorded pages shown one at a time, with page navigation, zoom, printing of
// a page range on any printer and saving as a PDF file.
#pragma once

#include "kit/print/recorded_pages.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class QAction;
class QLabel;
class QScrollArea;

namespace bora::kit {

class PreviewPage;

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    // title: the whole window title; documentName: the name the printed document gets;
    // noPrint: no print button.
    PreviewWindow(const RecordedPages& pages, const QString& title, const QString& documentName, bool noPrint,
                  QWidget* parent = nullptr);
    ~PreviewWindow() override;

    int currentPage() const { return m_current; }  // 1-based
    int pageCount() const { return m_pages.count(); }
    const RecordedPages& pages() const { return m_pages; }
    bool isZoomed() const { return m_zoomed; }
    QString pageLabelText() const;

    void showPage(int number);  // clamped to 1..pageCount()
    void firstPage() { showPage(1); }
    void previousPage() { showPage(m_current - 1); }
    void nextPage() { showPage(m_current + 1); }
    void lastPage() { showPage(pageCount()); }
    void toggleZoom();
    void setZoomed(bool zoomed);  // "+" and "-"
    // Asks for printer, range and copies (dialog PRINT) and prints.
    void printDocument();
    // Asks for a file name and writes the pages there as PDF.
    void saveAsPdf();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildToolBar(bool noPrint);
    void updatePageView();
    void restoreHiddenWindows();
    void returnToWindowUnder();

    const RecordedPages& m_pages;
    QString m_documentName;
    int m_current = 1;
    bool m_zoomed = false;
    QLabel* m_pageLabel = nullptr;
    QScrollArea* m_scroll = nullptr;
    PreviewPage* m_view = nullptr;
    std::vector<QPointer<QWidget>> m_hiddenWindows;
    QPointer<QWidget> m_windowUnder;  // the window active when the preview opened
};

// The widget that paints the current page; a left click toggles the zoom and the mouse wheel
// turns pages while the page is not zoomed.
class PreviewPage : public QWidget {
    Q_OBJECT
public:
    PreviewPage(const RecordedPages& pages, QWidget* parent);
    void setPage(int index);

signals:
    void clicked();
    void wheelPages(int steps);  // positive: towards the end

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    const RecordedPages& m_pages;
    int m_index = 0;
    bool m_wheelTurnsPages = true;
    friend class PreviewWindow;
};

} // namespace bora::kit
