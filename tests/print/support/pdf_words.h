// SPDX-License-Identifier: MIT
// Reading a printed PDF back for tests: its words with their boxes, and its text as laid out.
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

// Readable QStrings in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace bora::test {

struct PdfWord {
    int page = 0;  // 1-based
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points from the sheet's top left corner
    QString text;
};

struct PdfDocument {
    double pageWidth = 0, pageHeight = 0;  // points
    std::vector<PdfWord> words;
    int pageCount = 0;

    // Words of one page, in reading order as pdftotext gives them.
    std::vector<PdfWord> onPage(int page) const;
    // The words of page whose text is text.
    std::vector<PdfWord> find(const QString& text, int page = 0) const;
};

// Reads path with pdftotext -bbox (waits at most 30 s). Fails the current test when it cannot.
PdfDocument readPdf(const QString& path);

// The text of path as pdftotext -layout lays it out, one entry per page.
QStringList readPdfLayout(const QString& path);

// The lines of the one page of path as laid out, empty lines left out and blanks folded (a
// folded line reads "Vite Pz 0,50"). Fails the test when path has not exactly one page.
QStringList readPdfPageLines(const QString& path);

// Grid geometry of the PDF printer's sheet: A4 with a 5 mm unprintable border, 80 x 66 grid.
double gridColumnOf(const PdfDocument& doc, double x);
double gridRowOf(const PdfDocument& doc, double y);

// The words of one grid line of a page (within 0.4 of a line), left to right.
std::vector<PdfWord> wordsOn(const PdfDocument& doc, int page, double line);
// Those words joined by single blanks.
QString textOn(const PdfDocument& doc, int page, double line);
// The grid line of the first word text on page (-1 when there is none).
double lineOf(const PdfDocument& doc, const QString& text, int page = 1);

} // namespace bora::test
