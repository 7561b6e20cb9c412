// SPDX-License-Identifier: MIT
// The amount formulas of document rows and the totals of a document over its rows.
#include "common/lookups/document_totals.h"

namespace bora::common {

double IMPONIBILE(double quantity, double price, double discountPercent)
{
    // For example, quantity 2, price 10 and discount 25 give 2 x 10 x 0.75 = 15. A discount of 100
    // gives 0, and one above 100 gives a negative amount.
    return quantity * price * (1.0 - discountPercent / 100.0);
}

double IVA(double amount, double ratePercent)
{
    return amount * ratePercent / 100.0;
}

double TOTALE(double amount, double ratePercent)
{
    return amount * (1.0 + ratePercent / 100.0);
}

double effectiveRate(double rowRate, double documentRate)
{
    // A row rate of exactly 0 always means the document's rate, so a row cannot be taxed at 0
    // under a document rate that is not 0.
    return rowRate == 0.0 ? documentRate : rowRate;
}

DocumentTotals documentTotals(std::span<const DocumentRow> rows, double documentRate)
{
    DocumentTotals totals;
    for (const DocumentRow& row : rows) {
        const double taxable = IMPONIBILE(row.quantity, row.price, row.discount);
        totals.taxable += taxable;
        totals.vat += IVA(taxable, effectiveRate(row.rate, documentRate));
    }
    // The total adds the two sums rather than summing TOTALE per row; both ways agree up to
    // floating-point rounding.
    totals.total = totals.taxable + totals.vat;
    return totals;
}

} // namespace bora::common
