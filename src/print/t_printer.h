// SPDX-License-Identifier: MIT
// The print job: one printed document, drawn page by page on a printer or recorded for the
// preview, with a progress window that lets the user cancel.
#pragma once

#include "kit/print/recorded_pages.h"

#include <QElapsedTimer>
#include <QFont>
#include <QPen>
#include <QPainter>
#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QBrush;
class QPrinter;
class QWidget;

namespace bora::print {

class ProgressWindow;

// Horizontal alignment of a text on its reference point (0 left, 1 right, 2 centre).
enum class TextAlign { Left = 0, Right = 1, Center = 2 };

// Background mode of texts: transparent or filled with the background colour.
inline constexpr int kTransparent = 1;
inline constexpr int kOpaque = 2;

class TPrinter {
public:
    // New: opens the named printer, or the default printer when model is empty (its name then
    // goes to cModel). Without such a printer it says "Impossibile trovare la stampante <name>."
    // and the job is inert: every method returns at once. Printing to the PDF file printer asks
    // for the document's file first (giving up makes the job inert). Otherwise the line feed is reset to 1,
    // the document is started on the printer at once unless previewing, the active window is
    // disabled and the progress window shown.
    explicit TPrinter(std::string document = {}, bool preview = false, bool noPrint = false,
                      std::string model = {});
    ~TPrinter();  // ends the job if End was not called, without telling the user anything
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    std::string cDocument;   // document name: progress window, spooler, preview title
    std::string cModel;      // printer name
    double nXOffset = 0.0;   // physical offsets of the printable area, device units
    double nYOffset = 0.0;
    int nPage = 1;           // page being produced
    bool lPreview = false;   // pages recorded for the preview window
    bool lNoPrint = false;   // the preview offers no print button
    bool lCancel = false;    // set by the progress window's cancel button

    // A job without a printer (hDC zero): every method returns at once.
    bool isInert() const { return m_printer == nullptr; }
    // Recorded pages (previewing only).
    const kit::RecordedPages& pages() const { return m_pages; }

    // Closes the progress window, re-enables the remembered window, ends the document on the
    // printer when not previewing and releases the printer and the recorded pages. A document
    // that did not reach the printer is reported; one printed to a PDF file says which file.
    void End();
    // Previewing jobs with at least one page: closes the progress window and shows the pages in
    // the preview window until the user leaves it; the job is then ended.
    void Preview();
    // Closes the progress window.
    void CloseWnd();
    void StartPage();
    void EndPage();

    // Draws text (Windows-1252) at row/column (device units). align defaults to Left when a row
    // is given; without row and column the text goes to the pen with the alignment in force.
    // With a width the text is aligned inside the band column..column+width and clipped.
    void Say(std::optional<double> row, std::optional<double> col, const std::string& text, const QFont& font,
             std::optional<double> width = std::nullopt, int clrText = 0, int bkMode = kTransparent,
             std::optional<TextAlign> align = std::nullopt);
    // Say with row and column in centimetres.
    void CmSay(double row, double col, const std::string& text, const QFont& font,
               std::optional<double> width = std::nullopt, int clrText = 0, int bkMode = kTransparent,
               std::optional<TextAlign> align = std::nullopt);
    // Draws the image file stretched to width x height (device units; 0 keeps its own size);
    // a missing or unreadable file is skipped.
    void SayImage(double row, double col, const std::string& fileName, double width = 0, double height = 0);
    void SayBitmap(double row, double col, const std::string& fileName, double width = 0, double height = 0);
    // The page header on grid row 1 (title, today's date, "PAG. " + page ending at column 79).
    void SayHeader(const std::string& title, const QFont& font, bool pageOnly = false);
    // "- " + page + " -" centred one line feed below grid row 63.
    void SayFooter(const QFont& font);
    void SetPos(double row, double col);
    void Line(double top, double left, double bottom, double right, const QPen* pen = nullptr);
    void Box(double top, double left, double bottom, double right, const QPen* pen = nullptr);
    void FillRect(const QRectF& rect, const QBrush& brush);

    int nHorzRes() const;  // printable width in device pixels
    int nVertRes() const;  // printable height in device pixels
    int nHorzSize() const; // printable width in millimetres
    int nVertSize() const; // printable height in millimetres
    int nLogPixelX() const;
    int nLogPixelY() const;
    double GetTextWidth(const std::string& text, const QFont& font) const;
    // Centimetres to device units, in place: value x 10 x resolution / size in mm - offset.
    void Cmtr2Pix(double& row, double& col) const;

    // A font of face and height (negative: points, as the program gives them) made for this
    // printer.
    QFont makeFont(const QString& face, int height, bool bold = false, bool italic = false,
                   bool underline = false) const;

    // The pen and text settings used by the text grid.
    QPointF penPosition() const { return m_pen; }
    void setTextAlign(TextAlign align, bool updatePen);
    TextAlign textAlign() const { return m_align; }
    // Extra space spread over the blanks of the following texts until reset with 0.
    void setTextJustification(double extra) { m_justify = extra; }
    void setBackgroundColor(int clr) { m_bkColor = clr; }
    int backgroundColor() const { return m_bkColor; }
    // Draws text at the pen with the alignment in force, moving the pen when it updates.
    void sayAtPen(const std::string& text, const QFont& font, int clrText, int bkMode);
    // Whether drawing calls act now: a printer, a page open, not cancelled, not ended.
    bool canDraw() const;

private:
    void beginJob(bool preview);
    // Starts the document on the printer (on the PDF file printer, in the file the user chose);
    // false, with the job made inert, when the user gave up or the printer refused.
    bool startDocument();
    void finish(bool tellUser);
    // Enables the window the job disabled, with the keyboard back on the control that had it.
    void enableDisabledWindow();
    // Draws now on the printer, or records the drawing on the current preview page.
    void paint(kit::RecordedPage::Operation operation);
    void drawText(double x, double top, const QString& text, const QFont& font, int clrText, int bkMode,
                  const QRectF* clip);
    void sayJustified(double top, double x, std::optional<double> width, TextAlign how, const QString& qtext,
                      const QFont& font, int clrText, int bkMode);
    double textWidth(const QString& text, const QFont& font) const;
    QPen defaultPen() const;

    std::unique_ptr<QPrinter> m_printer;
    kit::RecordedPages m_pages;
    QPainter m_painter;  // on the printer (not previewing)
    std::unique_ptr<ProgressWindow> m_progress;
    QPointer<QWidget> m_disabledWindow;
    QPointer<QWidget> m_focusBefore;  // the control of that window that had the keyboard
    QElapsedTimer m_sinceEvents;  // since events were last processed between pages
    bool m_pageOpen = false;
    bool m_anyPage = false;
    bool m_ended = false;
    std::optional<std::uint32_t> m_nRec;  // record of the current table when the job started
    QPointF m_pen;
    TextAlign m_align = TextAlign::Left;
    bool m_updatePen = false;
    double m_justify = 0.0;
    int m_bkColor = 0xFFFFFF;
};

} // namespace bora::print
