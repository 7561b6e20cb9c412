// SPDX-License-Identifier: MIT
// The drawing and measuring methods of the print job.
#include "print/print_state.h"
#include "print/t_printer.h"
#include "print/text_widths.h"

#include "core/date.h"
#include "kit/text/text_codec.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPen>
#include <QPrinter>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace bora::print {
namespace {

QColor colorOf(int clr)
{
    return QColor(clr & 0xFF, (clr >> 8) & 0xFF, (clr >> 16) & 0xFF);
}

// The left edge of text textWidth wide aligned at x, within a band of that width when one is
// given (without one, right and centre alignment are about x itself).
double leftEdge(double x, std::optional<double> band, TextAlign how, double textWidth)
{
    const double room = band.value_or(0.0) - textWidth;
    return how == TextAlign::Right ? x + room : how == TextAlign::Center ? x + room / 2 : x;
}

// What text said in a band may cover: the band and a little either side, one and a half lines high.
QRectF bandClip(double x, double top, double band, double fontHeight)
{
    return QRectF(QPointF(x - 3, top), QPointF(x + band + 2, top + 1.5 * fontHeight));
}

// The part of text, drawn with its left edge at left, whose characters lie wholly between from and
// to, with its own left edge. A clip alone would draw a letter cut in half at the band's edge and
// keep the hidden rest in the document's text (a PDF's text still holds it); the characters it
// would cut are left out instead.
std::pair<double, QString> insideBand(double left, const QString& text, double from, double to,
                                      const QFontMetricsF& metrics)
{
    const auto edge = [&](qsizetype characters) { return left + metrics.horizontalAdvance(text.left(characters)); };
    if (left >= from && edge(text.size()) <= to)
        return {left, text};
    // Edges grow with the number of characters: search for the first character starting at or after
    // from and the last ending at or before to.
    qsizetype low = 0, high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        if (edge(mid) < from)
            low = mid + 1;
        else
            high = mid;
    }
    const qsizetype first = low;
    high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (edge(mid) <= to)
            low = mid;
        else
            high = mid - 1;
    }
    if (low <= first)
        return {left, QString()};
    return {edge(first), text.mid(first, low - first)};
}

} // namespace

// A thin black line: a quarter of a point at the printer's resolution.
QPen TPrinter::defaultPen() const
{
    return QPen(Qt::black, std::max(1.0, nLogPixelX() / 288.0));
}

int TPrinter::nHorzRes() const
{
    return m_printer ? m_printer->width() : 0;
}

int TPrinter::nVertRes() const
{
    return m_printer ? m_printer->height() : 0;
}

int TPrinter::nHorzSize() const
{
    return m_printer ? m_printer->widthMM() : 0;
}

int TPrinter::nVertSize() const
{
    return m_printer ? m_printer->heightMM() : 0;
}

int TPrinter::nLogPixelX() const
{
    return m_printer ? m_printer->logicalDpiX() : 0;
}

int TPrinter::nLogPixelY() const
{
    return m_printer ? m_printer->logicalDpiY() : 0;
}

QFont TPrinter::makeFont(const QString& face, int height, bool bold, bool italic, bool underline) const
{
    QFont font(face);
    const int dpi = m_printer ? m_printer->logicalDpiY() : 72;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::abs(height) * dpi / 72.0))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double TPrinter::textWidth(const QString& text, const QFont& font) const
{
    if (!m_printer)
        return 0.0;
    return textAdvance(font, text, m_printer.get());
}

double TPrinter::GetTextWidth(const std::string& text, const QFont& font) const
{
    return textWidth(kit::toQt(text), font);
}

void TPrinter::Cmtr2Pix(double& row, double& col) const
{
    if (isInert())
        return;
    row = row * 10.0 * nVertRes() / nVertSize() - nYOffset;
    col = col * 10.0 * nHorzRes() / nHorzSize() - nXOffset;
}

void TPrinter::setTextAlign(TextAlign align, bool updatePen)
{
    m_align = align;
    m_updatePen = updatePen;
}

// Draws text with its left edge at x and its top at top; the justification in force spreads
// its extra space over the blanks. Positions are measured on the printer, so that the preview
// shows the page as the printer prints it.
void TPrinter::drawText(double x, double top, const QString& text, const QFont& font, int clrText, int bkMode,
                        const QRectF* clip)
{
    const QFontMetricsF& metrics = fontMetrics(font, m_printer.get());
    const int blanks = static_cast<int>(text.count(u' '));
    const double extra = blanks > 0 ? m_justify : 0.0;
    const double baseline = top + metrics.ascent();
    // Justified: every blank widened by its share of the extra space, the line drawn whole.
    QFont spaced = font;
    if (extra != 0.0)
        spaced.setWordSpacing(extra / blanks);
    QPointF at(x, baseline);
    QString shown = text;
    if (clip && !(x >= clip->left() && x + textWidth(text, font) + extra <= clip->right())) {
        const QFontMetricsF spacedMetrics(spaced, m_printer.get());
        std::tie(at.rx(), shown) = insideBand(x, text, clip->left(), clip->right(), spacedMetrics);
    }
    const std::optional<QRectF> clipRect = clip ? std::optional<QRectF>(*clip) : std::nullopt;
    const std::optional<QRectF> background =
        bkMode == kOpaque ? std::optional<QRectF>(QRectF(x, top, textWidth(text, font) + extra, metrics.height()))
                          : std::nullopt;
    const QColor colour = colorOf(clrText);
    const QColor backColour = colorOf(m_bkColor);
    paint([at, shown, clipRect, background, spaced, colour, backColour](QPainter& painter) {
        if (clipRect)
            painter.setClipRect(*clipRect);
        if (background)
            painter.fillRect(*background, backColour);
        painter.setFont(spaced);
        painter.setPen(colour);
        painter.drawText(at, shown);
    });
}

void TPrinter::sayAtPen(const std::string& text, const QFont& font, int clrText, int bkMode)
{
    if (!canDraw())
        return;
    const QString qtext = kit::toQt(text);
    const double width = textWidth(qtext, font) + (qtext.contains(u' ') ? m_justify : 0.0);
    const double left = leftEdge(m_pen.x(), std::nullopt, m_align, width);
    drawText(left, m_pen.y(), qtext, font, clrText, bkMode, nullptr);
    if (m_updatePen) {
        if (m_align == TextAlign::Left)
            m_pen.setX(left + width);
        else if (m_align == TextAlign::Right)
            m_pen.setX(left);
    }
}

void TPrinter::Say(std::optional<double> row, std::optional<double> col, const std::string& text, const QFont& font,
                   std::optional<double> width, int clrText, int bkMode, std::optional<TextAlign> align)
{
    if (!canDraw())
        return;
    if (!row && !col && !width) {
        sayAtPen(text, font, clrText, bkMode);
        return;
    }
    const TextAlign how = align.value_or(TextAlign::Left);
    setTextAlign(how, false);
    const QString qtext = kit::toQt(text);
    const double top = row.value_or(0.0);
    const double x = col.value_or(0.0);
    if (m_justify != 0.0 && qtext.contains(u' ')) {
        sayJustified(top, x, width, how, qtext, font, clrText, bkMode);
        return;
    }
    // Measured when drawn, not now: recording a report of many pages shapes no text until a page
    // is shown or printed. Fonts made for a job have pixel sizes, so their metrics are the same on
    // the printer and on the screen.
    const QColor colour = colorOf(clrText);
    const std::optional<QColor> background =
        bkMode == kOpaque ? std::optional<QColor>(colorOf(m_bkColor)) : std::nullopt;
    paint([top, x, width, how, qtext, font, colour, background](QPainter& painter) {
        const QFontMetricsF& metrics = fontMetrics(font);
        const double textW = textAdvance(font, qtext);
        const double left = leftEdge(x, width, how, textW);
        double shownLeft = left;
        QString shown = qtext;
        if (width) {
            const QRectF clip = bandClip(x, top, *width, metrics.height());
            painter.setClipRect(clip);
            std::tie(shownLeft, shown) = insideBand(left, qtext, clip.left(), clip.right(), metrics);
        }
        if (background)
            painter.fillRect(QRectF(left, top, textW, metrics.height()), *background);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QPointF(shownLeft, top + metrics.ascent()), shown);
    });
}

// Text with extra space spread over its blanks: its pieces are placed now, word by word.
void TPrinter::sayJustified(double top, double x, std::optional<double> width, TextAlign how, const QString& qtext,
                            const QFont& font, int clrText, int bkMode)
{
    const double left = leftEdge(x, width, how, textWidth(qtext, font) + m_justify);
    if (!width) {
        drawText(left, top, qtext, font, clrText, bkMode, nullptr);
        return;
    }
    const QRectF clip = bandClip(x, top, *width, fontMetrics(font, m_printer.get()).height());
    drawText(left, top, qtext, font, clrText, bkMode, &clip);
}

void TPrinter::CmSay(double row, double col, const std::string& text, const QFont& font,
                     std::optional<double> width, int clrText, int bkMode, std::optional<TextAlign> align)
{
    Cmtr2Pix(row, col);
    Say(row, col, text, font, width, clrText, bkMode, align);
}

void TPrinter::SayImage(double row, double col, const std::string& fileName, double width, double height)
{
    if (!canDraw())
        return;
    const QString path = kit::toQt(fileName);
    if (!QFile::exists(path))
        return;
    const QImage image(path);
    if (image.isNull())
        return;
    const QSizeF size(width > 0 ? width : image.width(), height > 0 ? height : image.height());
    const QRectF target(QPointF(col, row), size);
    paint([target, image](QPainter& painter) { painter.drawImage(target, image); });
}

void TPrinter::SayBitmap(double row, double col, const std::string& fileName, double width, double height)
{
    SayImage(row, col, fileName, width, height);
}

void TPrinter::SetPos(double row, double col)
{
    if (canDraw())
        m_pen = QPointF(col, row);
}

void TPrinter::Line(double top, double left, double bottom, double right, const QPen* pen)
{
    if (!canDraw())
        return;
    const QPen line = pen ? *pen : defaultPen();
    paint([line, from = QPointF(left, top), to = QPointF(right, bottom)](QPainter& painter) {
        painter.setPen(line);
        painter.drawLine(from, to);
    });
}

void TPrinter::Box(double top, double left, double bottom, double right, const QPen* pen)
{
    if (!canDraw())
        return;
    const QPen line = pen ? *pen : defaultPen();
    paint([line, rect = QRectF(QPointF(left, top), QPointF(right, bottom))](QPainter& painter) {
        painter.setPen(line);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
    });
}

void TPrinter::FillRect(const QRectF& rect, const QBrush& brush)
{
    if (canDraw())
        paint([rect, brush](QPainter& painter) { painter.fillRect(rect, brush); });
}

void TPrinter::SayHeader(const std::string& title, const QFont& font, bool pageOnly)
{
    if (!canDraw())
        return;
    const double column = nHorzRes() / double(kGridColumns);
    const double top = PFEED() * nVertRes() / double(kGridRows);
    const std::string page = "PAG. " + std::to_string(nPage);
    if (!pageOnly) {
        Say(top, column, title, font);
        const bora::Date today = bora::Date::today();
        Say(top, nHorzRes() / 2.0, today.isEmpty() ? std::string() : today.toText(), font, std::nullopt, 0,
            kTransparent, TextAlign::Center);
    }
    Say(top, (1 + 78) * column, page, font, std::nullopt, 0, kTransparent, TextAlign::Right);
}

void TPrinter::SayFooter(const QFont& font)
{
    if (!canDraw())
        return;
    const double top = (63 + PFEED()) * nVertRes() / double(kGridRows);
    Say(top, nHorzRes() / 2.0, "- " + std::to_string(nPage) + " -", font, std::nullopt, 0, kTransparent,
        TextAlign::Center);
}

} // namespace bora::print
