// SPDX-License-Identifier: MIT
// The list print of the master windows through TReport.
#include "app/master/master_print.h"

#include "core/ansi.h"
#include "data/access/current_workspace.h"

namespace bora::app {

// Builds one report column per spec column, each reading its value only when the report visits a
// record, then activates the report with the module's events.
void printList(const ListPrintSpec& spec, bool preview)
{
    auto report = print::TReport::forList(bora::ansi(spec.document), bora::ansi(spec.header), preview);
    for (const PrintColumn& column : spec.columns) {
        const std::string field(column.field);
        std::vector<std::string> pictures;
        if (!column.picture.empty())
            pictures.emplace_back(column.picture);
        // The lambda keeps its own copy of the field name, so it does not depend on the spec's
        // text; it reads whichever work area is current when the report prints.
        print::ValueBlock line = [field] { return data::workspace().currentArea().fieldValue(field); };
        // A computed value replaces the field read entirely for this column.
        if (column.computed)
            line = column.computed;
        report->AddColumn({[title = bora::ansi(column.title)] { return bora::Value(title); }}, {std::move(line)},
                          std::move(pictures), column.width, column.total, std::string(column.align));
    }
    report->cGrandTotal = bora::ansi(spec.totalsLabel);
    // The events are built only after every column and the totals label are set, because they are
    // given the finished report.
    report->Activate(spec.events ? spec.events(*report) : print::ReportEvents{});
}

} // namespace bora::app
