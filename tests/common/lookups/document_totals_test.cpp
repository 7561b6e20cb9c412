// SPDX-License-Identifier: MIT
// Row amounts and document totals: the formulas, unrounded, and the document rate for rows at 0.
#include "common/lookups/document_totals.h"

#include <gtest/gtest.h>

#include <vector>

using namespace bora::common;

namespace {

// One row's inputs, with the expected unrounded taxable amount, VAT and total.
struct AmountCase {
    const char* name;
    double quantity, price, discount, rate;
    double taxable, vat, total;
};

// Worked example: 3 × 10 = 30, less 10% gives 27. VAT at 22% is 5.94, so the total is 32.94. For
// the fractional case, 1.5 × 3.3 = 4.95, less 12.5% gives 4.33125. VAT at 4% is 0.17325, so the
// total is 4.5045. A negative quantity carries its sign through all three amounts.
constexpr AmountCase kAmountCases[] = {
    {"three at ten with ten per cent off", 3, 10.00, 10, 22, 27.0, 5.94, 32.94},
    {"no discount", 2, 7.5, 0, 10, 15.0, 1.5, 16.5},
    {"full discount", 4, 9.99, 100, 22, 0.0, 0.0, 0.0},
    {"rate zero", 1, 100, 0, 0, 100.0, 0.0, 100.0},
    {"negative quantity (a return)", -2, 5, 0, 20, -10.0, -2.0, -12.0},
    {"fractional quantity and discount", 1.5, 3.3, 12.5, 4, 4.33125, 0.17325, 4.5045},
};

} // namespace

TEST(IMPONIBILE, IVAAndTOTALEFollowTheFormulas)
{
    for (const AmountCase& c : kAmountCases) {
        SCOPED_TRACE(c.name);
        const double taxable = IMPONIBILE(c.quantity, c.price, c.discount);
        // A tolerance is needed because products such as 4.95 × 0.875 are not exact in double
        // arithmetic.
        EXPECT_NEAR(taxable, c.taxable, 1e-9);
        EXPECT_NEAR(IVA(taxable, c.rate), c.vat, 1e-9);
        EXPECT_NEAR(TOTALE(taxable, c.rate), c.total, 1e-9);
    }
}

TEST(IMPONIBILE, IsNeverRounded)
{
    // 1 x 0.005 is half a cent: a rounding formula would give 0.01 or 0.
    EXPECT_DOUBLE_EQ(IMPONIBILE(1, 0.005, 0), 0.005);
    // One cent at 22% gives 0.0022, kept as is rather than rounded to a cent.
    EXPECT_DOUBLE_EQ(IVA(0.01, 22), 0.0022);
    EXPECT_DOUBLE_EQ(TOTALE(0.01, 22), 0.0122);
}

TEST(DocumentTotals, RowsAtRateZeroTakeTheDocumentRate)
{
    const std::vector<DocumentRow> rows = {
        {3, 10.00, 10, 0},   // 27 at the document's 22: VAT 5.94
        {1, 50.00, 0, 10},   // 50 at its own 10: VAT 5
        {2, 0.125, 0, 4},    // 0.25 at 4: VAT 0.01
    };
    // The totals are plain sums of the unrounded row amounts: 27 + 50 + 0.25 = 77.25, and 5.94 + 5
    // + 0.01 = 10.95.
    const DocumentTotals totals = documentTotals(rows, 22);
    EXPECT_NEAR(totals.taxable, 77.25, 1e-9);
    EXPECT_NEAR(totals.vat, 10.95, 1e-9);
    EXPECT_NEAR(totals.total, 88.20, 1e-9);
}

TEST(DocumentTotals, NoRowsGiveZero)
{
    // An empty row list gives zero in every total, whatever the document rate.
    const DocumentTotals totals = documentTotals({}, 22);
    EXPECT_EQ(totals.taxable, 0.0);
    EXPECT_EQ(totals.vat, 0.0);
    EXPECT_EQ(totals.total, 0.0);
}

TEST(DocumentTotals, EffectiveRate)
{
    // A row rate of 0 takes the document rate. When both are 0 the result stays 0.
    EXPECT_EQ(effectiveRate(0, 22), 22);
    EXPECT_EQ(effectiveRate(10, 22), 10);
    EXPECT_EQ(effectiveRate(0, 0), 0);
}
