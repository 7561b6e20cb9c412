// SPDX-License-Identifier: MIT
// The amount formulas of document rows and the totals of a document over its rows.
#pragma once

#include <span>

namespace bora::common {

// Amounts are never rounded here: rounding happens only when an amount is formatted.

// Taxable amount of a row: quantity x price x (1 - discount / 100).
double IMPONIBILE(double quantity, double price, double discountPercent);
// VAT of an amount at a rate per cent.
double IVA(double amount, double ratePercent);
// An amount including its VAT at a rate per cent.
double TOTALE(double amount, double ratePercent);

// The figures of one document row that its amounts depend on.
struct DocumentRow {
    double quantity = 0.0;
    double price = 0.0;
    double discount = 0.0;  // per cent
    double rate = 0.0;      // VAT per cent; 0 stands for the document's rate
};

struct DocumentTotals {
    double taxable = 0.0;
    double vat = 0.0;
    double total = 0.0;
};

// The rate a row is taxed at: its own, or the document's when the row's is 0.
double effectiveRate(double rowRate, double documentRate);

// Sums over the rows: taxable amounts, their VAT each at the row's effective rate, and the
// sum of both.
DocumentTotals documentTotals(std::span<const DocumentRow> rows, double documentRate);

} // namespace bora::common
