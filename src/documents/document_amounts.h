// SPDX-License-Identifier: MIT
// The amounts of a document row and the totals of a document, computed from its rows each time.
#pragma once

#include "common/lookups/document_totals.h"
#include "documents/document_kind.h"

#include <string_view>

namespace bora::dbf::workspace {
class WorkArea;
}

namespace bora::documents {

// The amounts of one row: taxable (IMPONIBILE), the rate it is taxed at (its own, or the
// document's when its own is 0), the VAT (IVA) and the total with VAT (TOTALE). Unrounded.
struct RowAmounts {
    double taxable = 0.0;
    double rate = 0.0;
    double vat = 0.0;
    double total = 0.0;
};

// The amounts of the row current in area (a row table of any kind) in a document taxed at
// documentRate.
[[nodiscard]] RowAmounts rowAmounts(dbf::workspace::WorkArea& area, double documentRate);

// IMPOORDC and its twins: the taxable amount, VAT and total of the document whose CODICE is
// code, summed unrounded over its rows. The document's rate is the ALIQIVA of the current record
// of the current work area, which must be that document's header. The rows are read through
// the kind's own handle on the row table (alias kind.totalsAlias, link tag scoped to the code),
// opened and closed by each call; the caller's work area is selected again.
[[nodiscard]] common::DocumentTotals documentTotals(const DocumentKind& kind, std::string_view code);

} // namespace bora::documents
