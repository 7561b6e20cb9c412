// SPDX-License-Identifier: MIT
// The report of money movements (the agent's commission statement, the cash journal): one line
// per movement with its income or expense, and a bold totals line with the balance.
#pragma once

#include "core/date.h"

#include <optional>
#include <string>
#include <vector>

namespace bora::print {

// One printed movement. Texts are Windows-1252.
struct MovementLine {
    bora::Date date{};
    std::string cause{};             // "FATTURA CLIENTE", a journal entry's description...
    std::optional<double> number{};  // the document's number; none: an empty text
    std::string holder{};            // customer or supplier; empty for a journal entry
    double in = 0.0;                 // income (0 when the line is an expense)
    double out = 0.0;                // expense (0 when the line is income)
};

// A column report named document with the page heading heading (both Windows-1252) over lines
// in the order given: "DATA", "CAUSALE", "N.DOC.", "INTESTATARIO" (20 characters), "ENTRATE",
// "USCITE", "SALDO" (10 characters each, "@EZ 99,999,999.99": zero prints blank, so "SALDO" is
// blank on every line). After the closing rule, in bold: "TOTALI", the income and expense
// totals and their difference (ENSTR, a negative balance keeps its sign), right-aligned in their
// columns. Fonts Arial 9 and Arial 9 bold, released at the end; shown in preview unless preview
// is false.
void printMovements(const std::string& document, const std::string& heading, const std::vector<MovementLine>& lines,
                    bool preview = true);

} // namespace bora::print
