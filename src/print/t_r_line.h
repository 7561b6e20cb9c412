// SPDX-License-Identifier: MIT
// One line object of a column report: a column (titles, data lines, pictures, alignment, fonts,
// totals) or a full-width header, title or footer line.
#pragma once

#include "core/value.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bora::print {

class TReport;

using ValueBlock = std::function<bora::Value()>;
using NumberBlock = std::function<int()>;

// Alignments of report lines: 1 left, 2 right, 3 centre.
inline constexpr int kAlignLeft = 1;
inline constexpr int kAlignRight = 2;
inline constexpr int kAlignCenter = 3;

// "LEFT", "RIGHT", "CENTER" (any case, "CENTRE" too) as 1, 2, 3; anything else is left.
int alignFromText(const std::string& text);

class TRLine {
public:
    // width: in characters; nullopt = measured from the data at layout, 0 = a full-width line at
    // the left margin. With exactly one data line, a number is right-aligned and a date centred
    // whatever align says. Without pictures every line shows its value as it is; otherwise the
    // first picture serves every line.
    TRLine(TReport* report, std::vector<ValueBlock> titles, std::vector<ValueBlock> lines,
           std::vector<std::string> pictures = {}, std::optional<int> width = std::nullopt, bool total = false,
           const std::string& align = "LEFT", int font = 1);

    TReport* oRpt;
    std::vector<ValueBlock> aTitle;
    std::vector<ValueBlock> aLine;
    std::vector<std::string> aPicture;
    std::vector<int> aAlign;
    std::vector<int> aTitleFont;
    std::vector<NumberBlock> aFont;
    std::vector<NumberBlock> aClrText;
    double nCol = 0.0;   // device units
    double nSize = 0.0;  // device units
    std::optional<int> nWidth;  // as given, in characters
    bool lTotal = false;
    bool lFooter = false;
    double nTotal = 0.0;

    // The header (or footer) line of a list: title at the left, today's date centred and
    // "PAG.  " + page at the right, across the line width in font 1. Returns "".
    std::string SayHdr(const std::string& title);

    // The text of data line k for printing: an empty date gives "", anything else its picture.
    std::string lineText(size_t k) const;
};

} // namespace bora::print
