// SPDX-License-Identifier: MIT
// The amounts of a document row and the totals of a document, computed from its rows each time.
#include "documents/document_amounts.h"

#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"
#include "dbf/workspace/workspace.h"

#include <vector>

namespace bora::documents {

namespace fields = data::fields;
using common::lookup::numberOf;

RowAmounts rowAmounts(dbf::workspace::WorkArea& area, double documentRate)
{
    RowAmounts amounts;
    // Reads the row's own quantity, price and discount; the results stay unrounded.
    amounts.taxable = common::IMPONIBILE(numberOf(area.fieldValue(fields::QUANTITA)),
                                         numberOf(area.fieldValue(fields::PREZZO)),
                                         numberOf(area.fieldValue(fields::SCONTO)));
    amounts.rate = common::effectiveRate(numberOf(area.fieldValue(fields::ALIQIVA)), documentRate);
    amounts.vat = common::IVA(amounts.taxable, amounts.rate);
    amounts.total = common::TOTALE(amounts.taxable, amounts.rate);
    return amounts;
}

common::DocumentTotals documentTotals(const DocumentKind& kind, std::string_view code)
{
    // Read first, while the current area is still the document's header; the caller must have
    // positioned it there.
    const double documentRate = numberOf(data::workspace().currentArea().fieldValue(fields::ALIQIVA));
    common::lookup::TemporaryTable rows(kind.rowTable, kind.rowIndexes.front(), kind.totalsAlias);
    dbf::workspace::WorkArea& area = rows.area();
    std::vector<common::DocumentRow> figures;
    // restrictToKey keeps only the rows whose link key is code, so the loop ends at eof after the
    // document's last row. Nothing is summed here; the collected figures go to
    // common::documentTotals.
    for (common::lookup::restrictToKey(area, code); !area.eof(); area.skip(1))
        figures.push_back({numberOf(area.fieldValue(fields::QUANTITA)), numberOf(area.fieldValue(fields::PREZZO)),
                           numberOf(area.fieldValue(fields::SCONTO)), numberOf(area.fieldValue(fields::ALIQIVA))});
    return common::documentTotals(figures, documentRate);
}

} // namespace bora::documents
