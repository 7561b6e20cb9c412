// SPDX-License-Identifier: MIT
// The list print of the master windows: one report column per field, over the shown table in
// its active order and view, in the print preview.
#pragma once

#include "print/t_report.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bora::app {

// One report column: title, field, display picture, width in characters (none: as wide as its
// values) and alignment ("LEFT", "CENTER", "RIGHT"; numbers print right-aligned, dates centred).
struct PrintColumn {
    std::string_view title;
    std::string_view field;
    std::string_view picture{};
    std::optional<int> width{};
    std::string_view align = "LEFT";
    // A value worked out from the current record in place of the field's ("X" for a service).
    std::function<bora::Value()> computed{};
    bool total = false;  // summed, the sum printed on the closing line
};

struct ListPrintSpec {
    std::string_view document;  // report name (UTF-8 source text)
    std::string header;         // header text (UTF-8 text)
    std::span<const PrintColumn> columns;
    // The module's additions (running values, a closing line), given the report.
    std::function<print::ReportEvents(print::TReport&)> events{};
    std::string_view totalsLabel{};  // the closing line's text ("TOTALI") when columns are summed
};

// STAMPA: the report over the current work area from its first visible record to the last,
// fonts Arial 9 and Arial 9 bold, column titles bold, shown in preview. The record pointer is
// where it was afterwards. preview false prints at once (for tests).
void printList(const ListPrintSpec& spec, bool preview = true);

} // namespace bora::app
