// SPDX-License-Identifier: MIT
// The text grid: texts placed on 80 columns by 66 rows of the printable area, and word wrapping
// measured with the printer's fonts.
#pragma once

#include <QFont>
#include <optional>
#include <string>
#include <vector>

namespace bora::print {

class TPrinter;

// The end-of-paragraph marker the wrapping functions put after a paragraph's last line.
inline constexpr char kEndOfParagraph = '\x7F';

// Writes texts (joined with single blanks) on the grid of job:
//  - column omitted: on a new row (the current row moves down by the line feed) at the margin;
//  - column 0: right after the text printed last on the current row;
//  - positive column: on the current row at that column (plus the margin).
// right: the text ends at column + length (length defaults to the text's length); centre: the
// text is centred on column + length / 2, or on the page without a length; band: the text is
// drawn clipped to that many columns; justify: the text is stretched over the blanks to reach the
// band's (or the right margin's) end, except a text ending with kEndOfParagraph, which loses the
// marker. An empty texts array only moves to the new row. A fresh page starts at grid row 2.
// Colours are Windows colour numbers (0x00BBGGRR); a background colour makes the text opaque.
void PRINTTXT(const std::vector<std::string>& texts, std::optional<double> column, bool right,
              std::optional<double> length, bool centre, TPrinter& job, const QFont& font,
              std::optional<double> band = std::nullopt, bool justify = false,
              std::optional<int> clrText = std::nullopt, std::optional<int> clrBack = std::nullopt);

// The lines text wraps into at width grid columns (default 80 - 2 x margin) measured with font
// on job's printer; each paragraph's last line ends with kEndOfParagraph. An empty text gives one
// line holding only the marker.
std::vector<std::string> AMEMOLINE(const std::string& text, std::optional<double> width, const TPrinter& job,
                                   const QFont& font);

// The longest leading part of text (right-trimmed, cut after its first CR LF) that fits in width
// grid columns.
std::string PLEFT(const std::string& text, double width, const TPrinter& job, const QFont& font);

// The text with kEndOfParagraph before every CR LF and at its end.
std::string MEMOADJ(const std::string& text);

// The number of blanks in text.
int SPACES(const std::string& text);

// The current grid row: SETPROW() in grid rows of job, rounded to the nearest whole row.
int currentGridRow(const TPrinter& job);

} // namespace bora::print
