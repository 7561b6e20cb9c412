// SPDX-License-Identifier: MIT
#include "print/support/pdf_words.h"

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace bora::test {
namespace {

// Five millimetres in points, 5 × 72 / 25.4 ≈ 14.17. Both grid functions take it off each side of
// the sheet, so grid column 0 and row 0 fall on the corner of the printable area.
constexpr double kBorder = 5.0 * 72.0 / 25.4;  // 5 mm in points

// Returns pdftotext's standard output decoded as UTF-8. If the process is not done within 30000
// ms, or it exits with a nonzero code, it adds a non-fatal test failure with pdftotext's error
// text, kills the process and returns an empty string. Callers then simply parse no words and no
// pages.
QString runPdfToText(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed: " << process.readAllStandardError().toStdString();
        process.kill();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Turns the XML entities of the -bbox output back into characters, so word texts compare equal to
// the strings the tests printed.
QString unescaped(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // "&amp;" is replaced last. This way "&amp;lt;" ends as the literal text "&lt;" and is not
    // turned a second time into "<".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace

std::vector<PdfWord> PdfDocument::onPage(int page) const
{
    std::vector<PdfWord> result;
    for (const PdfWord& word : words)
        if (word.page == page)
            result.push_back(word);
    return result;
}

std::vector<PdfWord> PdfDocument::find(const QString& text, int page) const
{
    std::vector<PdfWord> result;
    for (const PdfWord& word : words)
        if (word.text == text && (page == 0 || word.page == page))
            result.push_back(word);
    return result;
}

PdfDocument readPdf(const QString& path)
{
    PdfDocument doc;
    const QString html = runPdfToText({QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression pageRe(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // Page tags and word elements are matched together in document order. Each word is therefore
    // given the number of pages counted so far, and pageCount doubles as the 1-based page of the
    // words that follow a page tag.
    static const QRegularExpression anyRe(QStringLiteral("<page [^>]*>|<word [^>]*>[^<]*</word>"));
    auto it = anyRe.globalMatch(html);
    while (it.hasNext()) {
        const QString piece = it.next().captured(0);
        if (const auto page = pageRe.match(piece); page.hasMatch()) {
            ++doc.pageCount;
            // Each page tag overwrites the size, so the last page's size is kept. The grid
            // functions apply it to every page.
            doc.pageWidth = page.captured(1).toDouble();
            doc.pageHeight = page.captured(2).toDouble();
        } else if (const auto word = wordRe.match(piece); word.hasMatch()) {
            doc.words.push_back({doc.pageCount, word.captured(1).toDouble(), word.captured(2).toDouble(),
                                 word.captured(3).toDouble(), word.captured(4).toDouble(),
                                 unescaped(word.captured(5))});
        }
    }
    return doc;
}

QStringList readPdfLayout(const QString& path)
{
    // pdftotext ends each page with a form feed, so splitting leaves a blank piece after the last
    // one. For example "a\fb\f" splits into "a", "b", "" and is trimmed to two pages.
    QStringList pages = runPdfToText({QStringLiteral("-layout"), path, QStringLiteral("-")}).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList readPdfPageLines(const QString& path)
{
    const QStringList pages = readPdfLayout(path);
    // The check is non-fatal. With no pages at all, value(0) gives an empty string and the result
    // is an empty list.
    EXPECT_EQ(pages.size(), 1) << path.toStdString();
    QStringList lines;
    for (const QString& line : pages.value(0).split('\n', Qt::SkipEmptyParts))
        lines << line.simplified();
    return lines;
}

double gridColumnOf(const PdfDocument& doc, double x)
{
    // On an A4 sheet 595.28 points wide, 595.28 − 2 × 14.17 ≈ 566.9 points span 80 columns, about
    // 7.09 points each. So x = 14.17 gives column 0 and x ≈ 85.1 gives column 10.
    return (x - kBorder) * 80.0 / (doc.pageWidth - 2 * kBorder);
}

double gridRowOf(const PdfDocument& doc, double y)
{
    // On an A4 sheet 841.89 points high, about 813.5 points span 66 rows, about 12.33 points each.
    // A word's yMin is its top edge, so the row returned is where the text's box begins.
    return (y - kBorder) * 66.0 / (doc.pageHeight - 2 * kBorder);
}

std::vector<PdfWord> wordsOn(const PdfDocument& doc, int page, double line)
{
    std::vector<PdfWord> found;
    for (const PdfWord& word : doc.onPage(page))
        if (std::abs(gridRowOf(doc, word.yMin) - line) < 0.4)
            found.push_back(word);
    // Sorting on xMin gives left-to-right order whatever order pdftotext reported the words in.
    std::sort(found.begin(), found.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    return found;
}

QString textOn(const PdfDocument& doc, int page, double line)
{
    QStringList texts;
    for (const PdfWord& word : wordsOn(doc, page, line))
        texts << word.text;
    return texts.join(' ');
}

double lineOf(const PdfDocument& doc, const QString& text, int page)
{
    const std::vector<PdfWord> found = doc.find(text, page);
    // Takes the first match in document order. The -1 sentinel cannot be a real row, because
    // on-sheet rows are never negative.
    return found.empty() ? -1 : gridRowOf(doc, found.front().yMin);
}

} // namespace bora::test
