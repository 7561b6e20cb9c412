// SPDX-License-Identifier: MIT
#include "print/text_grid.h"

#include "common/format/accents.h"
#include "core/blanks.h"
#include "print/print_state.h"
#include "print/t_printer.h"

#include <algorithm>
#include <cmath>

namespace bora::print {
namespace {

std::string joined(const std::vector<std::string>& texts)
{
    // The texts are joined with single blanks, and an empty vector gives "".
    std::string text;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += texts[i];
    }
    return text;
}


// Sets the pen and the alignment for a text at column (margin included); returns the text to
// draw (a justified text trimmed and without its marker), or nullopt when nothing is drawn.
std::optional<std::string> placeText(std::string text, double column, bool right, std::optional<double> length,
                                     bool centre, TPrinter& job, const QFont& font,
                                     std::optional<double> band, bool justify)
{
    // Columns are grid units: the page width divided by kGridColumns.
    const double unit = job.nHorzRes() / double(kGridColumns);
    const double row = SETPROW();
    if (right) {
        // Right-aligned text ends at column + length. Without a length, the text's character count
        // is used.
        const double len = length.value_or(static_cast<double>(text.size()));
        job.SetPos(row, (column + len) * unit);
        job.setTextAlign(TextAlign::Right, true);
    } else if (centre) {
        // Centred text sits in the middle of its length, or in the middle of the page when no
        // length is given.
        job.SetPos(row, length ? (column + *length / 2) * unit : job.nHorzRes() / 2.0);
        job.setTextAlign(TextAlign::Center, true);
    } else {
        job.SetPos(row, column * unit);
        job.setTextAlign(TextAlign::Left, true);
    }
    // Only left-aligned text with justify set is trimmed, checked for the marker or stretched.
    if (!justify || right || centre)
        return text;
    text = std::string(bora::trimBlanks(text));
    if (text.empty())
        return std::nullopt;
    // A trailing end-of-paragraph marker marks the last line of a paragraph, so the marker is
    // removed and the line is not stretched.
    if (text.back() == kEndOfParagraph) {
        text.pop_back();
        return text;
    }
    if (SPACES(text) > 0) {
        // The extra space is the band width, or what lies between the column (which already
        // includes one margin) and the page width less one more margin, minus the text's own
        // width.
        const double available =
            band ? *band * unit : job.nHorzRes() - (printMargin() + column) * unit;
        job.setTextJustification(available - job.GetTextWidth(text, font));
    }
    return text;
}

} // namespace

void PRINTTXT(const std::vector<std::string>& texts, std::optional<double> column, bool right,
              std::optional<double> length, bool centre, TPrinter& job, const QFont& font,
              std::optional<double> band, bool justify, std::optional<int> clrText, std::optional<int> clrBack)
{
    if (job.isInert())
        return;
    // Column 0 means the current pen position, and no column means the left margin.
    const bool atCursor = column && *column == 0;
    const int bkMode = clrBack ? kOpaque : kTransparent;
    const double col = column.value_or(0.0) + printMargin();
    const double rowHeight = job.nVertRes() / double(kGridRows);
    // The first text on a page starts two grid rows down.
    if (SETPROW() == 0)
        SETPROW(2 * rowHeight);
    // Only text at the left margin, and not at the pen, feeds PFEED() rows first. Texts at other
    // columns stay on the same row.
    if (!atCursor && col == printMargin())
        SETPROW(SETPROW() + PFEED() * rowHeight);
    if (texts.empty())
        return;
    const std::string text = common::O2A(joined(texts));
    const int oldBack = job.backgroundColor();
    if (clrBack)
        job.setBackgroundColor(*clrBack);
    const int colour = clrText.value_or(0);
    if (atCursor) {
        job.sayAtPen(text, font, colour, bkMode);
    } else if (auto shown = placeText(text, col, right, length, centre, job, font, band, justify)) {
        // With a band, the text is drawn left-aligned in that band. Otherwise it is drawn at the
        // pen placeText set, with its alignment.
        if (band)
            job.Say(SETPROW(), col * job.nHorzRes() / double(kGridColumns), *shown, font,
                    *band * job.nHorzRes() / double(kGridColumns), colour, bkMode, TextAlign::Left);
        else
            job.sayAtPen(*shown, font, colour, bkMode);
    }
    // Justification and background are reset so the next text is not stretched or filled.
    job.setTextJustification(0);
    job.setBackgroundColor(oldBack);
}

std::string PLEFT(const std::string& text, double width, const TPrinter& job, const QFont& font)
{
    const double maxWidth = width * job.nHorzRes() / double(kGridColumns);
    // Trailing blanks are dropped so they never count toward the fit. Everything after the first
    // CRLF is cut off, but the CRLF itself is kept so AMEMOLINE can find it.
    std::string piece(bora::trimRight(text));
    if (const auto crlf = piece.find("\r\n"); crlf != std::string::npos)
        piece.resize(crlf + 2);
    const auto fits = [&](size_t length) { return job.GetTextWidth(piece.substr(0, length), font) <= maxWidth; };
    // The longest beginning that fits (the whole text, or what cutting ten characters at a time
    // and adding them back one by one finds): first estimated from the characters' own widths,
    // then settled by measuring beginnings whole, since pairs of letters may sit closer than
    // their widths add up to. A longer beginning is never narrower.
    size_t length = 0;
    for (double sum = 0.0; length < piece.size(); ++length) {
        sum += job.GetTextWidth(piece.substr(length, 1), font);
        if (sum > maxWidth)
            break;
    }
    while (length > 0 && !fits(length))
        --length;
    while (length < piece.size() && fits(length + 1))
        ++length;
    return piece.substr(0, length);
}

std::vector<std::string> AMEMOLINE(const std::string& text, std::optional<double> width, const TPrinter& job,
                                   const QFont& font)
{
    const std::string source = common::O2A(text);
    // Without a width, the lines span the grid less a margin on each side.
    const double columns = width.value_or(kGridColumns - 2.0 * printMargin());
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < source.size()) {
        std::string piece = PLEFT(source.substr(pos), columns, job, font);
        if (const auto crlf = piece.find("\r\n"); crlf != std::string::npos) {
            // A CRLF ends the line, which gets the paragraph marker, and the scan resumes after
            // the CRLF.
            lines.push_back(piece.substr(0, crlf) + kEndOfParagraph);
            pos += crlf + 2;
            continue;
        }
        if (piece.empty()) {
            // Only blanks are left, or not even one character fits: a blank tail ends the
            // text, a character too wide goes on a line of its own.
            if (bora::trimRight(std::string_view(source).substr(pos)).empty())
                break;
            piece = source.substr(pos, 1);
        }
        pos += piece.size();
        // If the piece ends at the text's end or just before a blank, it is taken whole and that
        // blank is skipped.
        if (pos >= source.size() || source[pos] == ' ') {
            lines.push_back(piece);
            ++pos;
        } else if (const auto blank = piece.rfind(' '); blank != std::string::npos) {
            lines.push_back(piece.substr(0, blank));
            // Otherwise the line ends at the piece's last blank and the broken word is re-read.
            // Example: the piece "the quick br" (12 characters, blank at 9) gives "the quick", and
            // pos moves back 2 to "br".
            pos -= piece.size() - blank - 1;
        } else {
            // A piece with no blank is a word too long for the line, and it is split where it
            // stops fitting.
            lines.push_back(piece);
        }
    }
    if (lines.empty())
        lines.emplace_back();
    // The result always has at least one line, and its last line always ends with the paragraph
    // marker.
    if (lines.back().empty() || lines.back().back() != kEndOfParagraph)
        lines.back() += kEndOfParagraph;
    return lines;
}

std::string MEMOADJ(const std::string& text)
{
    std::string result;
    result.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        // A marker is inserted before each CRLF, and the CR and LF themselves are kept.
        if (text.compare(i, 2, "\r\n") == 0)
            result += kEndOfParagraph;
        result += text[i];
    }
    if (result.empty() || result.back() != kEndOfParagraph)
        result += kEndOfParagraph;
    return result;
}

int SPACES(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), ' '));
}

int currentGridRow(const TPrinter& job)
{
    if (job.nVertRes() <= 0)
        return 0;
    // The pen row in device units is converted to the nearest grid row. A page with no height
    // gives 0.
    return static_cast<int>(std::lround(SETPROW() * kGridRows / job.nVertRes()));
}

} // namespace bora::print
