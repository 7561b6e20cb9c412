// SPDX-License-Identifier: MIT
// Row amounts and document totals, summed unrounded from the rows each time.
#include "common/format/number_strings.h"
#include "data/access/current_workspace.h"
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema.h"
#include "dbf/workspace/workspace.h"
#include "documents/document_amounts.h"
#include "documents/document_folder.h"
#include "documents/rows_by_document.h"
#include "sales/orders/order_kind.h"

namespace bora::documents {
namespace {

using namespace test;

class DocumentAmounts : public DocumentFolder {
protected:
    static Record row(const char* order, double quantity, double price, double discount, double rate)
    {
        return {{"ORDINE", Value(order)}, {"QUANTITA", Value(quantity)}, {"PREZZO", Value(price)},
                {"SCONTO", Value(discount)}, {"ALIQIVA", Value(rate)}};
    }
    // The totals of order code (standing on its header) as the list shows them.
    std::vector<std::string> shown(const char* code)
    {
        auto& header = data::workspace().currentArea();
        for (header.goTop(); !header.eof() && header.fieldValue("CODICE").text() != code; header.skip(1)) {
        }
        double vat = 0, total = 0;
        const double taxable = sales::orders::IMPOORDC(code, vat, total);
        EXPECT_EQ(data::workspace().currentArea().alias(), "ORDICLI");
        std::vector<std::string> texts;
        for (double amount : {taxable, vat, total}) {
            const std::string text = common::ENSTR(Value(amount));
            texts.push_back(text.substr(text.find_first_not_of(' ')));
        }
        return texts;
    }
};

TEST_F(DocumentAmounts, TotalsOfEachOrderFromItsOwnRows)
{
    put(data::tables::ORDICLI, {{{"NUMERO", Value(1)}, {"ALIQIVA", Value(22.0)}},
                                {{"NUMERO", Value(2)}, {"ALIQIVA", Value(22.0)}},
                                {{"NUMERO", Value(3)}, {"ALIQIVA", Value(10.0)}},
                                {{"NUMERO", Value(4)}, {"ALIQIVA", Value(22.0)}}});
    put(data::tables::ORDICLID, {row("         1", 3, 10.00, 10, 0),  // rate 0: the order's 22
                                 row("         2", 1, 0.37, 10, 0), row("         2", 1, 0.37, 10, 0),
                                 row("         2", 1, 0.37, 10, 0),
                                 row("         3", 2, 50.00, 0, 4), row("         3", 1, 100.00, 0, 0)});
    openTable(data::tables::ORDICLI);
    EXPECT_EQ(shown("         1"), (std::vector<std::string>{"27,00", "5,94", "32,94"}));
    // 0.333 three times is 0.999 before it is shown: 1,00, never 0,99.
    EXPECT_EQ(shown("         2"), (std::vector<std::string>{"1,00", "0,22", "1,22"}));
    // Each row at its own rate, the order's for the row with 0.
    EXPECT_EQ(shown("         3"), (std::vector<std::string>{"200,00", "14,00", "214,00"}));
    EXPECT_EQ(shown("         4"), (std::vector<std::string>{"0,00", "0,00", "0,00"}));
}

TEST_F(DocumentAmounts, RowAmountsAtTheRowsOrTheDocumentsRate)
{
    put(data::tables::ORDICLID, {row("         1", 3, 10.00, 10, 0), row("         1", 3, 10.00, 10, 4)});
    openTable(data::tables::ORDICLID);
    auto& area = data::workspace().currentArea();
    area.goTop();
    const RowAmounts atDocument = rowAmounts(area, 22);
    EXPECT_DOUBLE_EQ(atDocument.taxable, 27.0);
    EXPECT_DOUBLE_EQ(atDocument.rate, 22.0);
    EXPECT_DOUBLE_EQ(atDocument.vat, 5.94);
    EXPECT_DOUBLE_EQ(atDocument.total, 32.94);
    area.skip(1);
    const RowAmounts atRow = rowAmounts(area, 22);
    EXPECT_DOUBLE_EQ(atRow.rate, 4.0);
    EXPECT_DOUBLE_EQ(atRow.vat, 1.08);
}

// A print of many documents sums each one from the rows read in one pass: the same figures, bit
// for bit, as the document's own handle gives (rows of a document scattered among the others'
// and added in an order where floating point sums differ, a deleted row, a document without rows).
TEST_F(DocumentAmounts, OnePassOverTheRowsGivesEachDocumentsOwnTotals)
{
    put(data::tables::ORDICLI, {{{"NUMERO", Value(1)}, {"ALIQIVA", Value(22.0)}},
                                {{"NUMERO", Value(2)}, {"ALIQIVA", Value(10.0)}},
                                {{"NUMERO", Value(3)}, {"ALIQIVA", Value(4.0)}}});
    put(data::tables::ORDICLID, {row("         1", 1, 0.10, 0, 0), row("         2", 3, 10.00, 10, 0),
                                 row("         1", 1, 0.20, 0, 4), row("         2", 1, 99.99, 0, 22),
                                 row("         1", 1, 0.30, 0, 0), row("         2", 7, 1.00, 0, 0)});
    openTable(data::tables::ORDICLID);
    auto& rowsArea = data::workspace().currentArea();
    rowsArea.goTo(6);  // deleted: in neither sum
    ASSERT_TRUE(rowsArea.lockRecord());
    rowsArea.deleteRecord();
    rowsArea.commit();
    rowsArea.unlockAll();
    openTable(data::tables::ORDICLI);

    const RowsByDocument pass(sales::orders::kOrders);
    auto& header = data::workspace().currentArea();
    int documents = 0;
    for (header.goTop(); !header.eof(); header.skip(1), ++documents) {
        const std::string code = header.fieldValue("CODICE").text();
        const common::DocumentTotals own = documentTotals(sales::orders::kOrders, code);
        const common::DocumentTotals read = pass.totals(code, header.fieldValue("ALIQIVA").number());
        EXPECT_EQ(read.taxable, own.taxable) << code;
        EXPECT_EQ(read.vat, own.vat) << code;
        EXPECT_EQ(read.total, own.total) << code;
    }
    EXPECT_EQ(documents, 3);
    EXPECT_EQ(pass.totals("         2", 10).taxable, 27.0 + 99.99);
    EXPECT_EQ(pass.totals("         3", 4).total, 0.0);
    // 0.1 + 0.2 + 0.3 in record order, as the index gives them: not 0.6.
    EXPECT_EQ(pass.totals("         1", 22).taxable, (0.1 + 0.2) + 0.3);
}

TEST_F(DocumentAmounts, OnePassIsChosenWhenItReadsLessThanAHandlePerDocument)
{
    std::vector<Record> rows(RowsByDocument::kRowsPerHandle * 2, row("         1", 1, 1, 0, 0));
    put(data::tables::ORDICLID, rows);
    EXPECT_FALSE(RowsByDocument::cheaperFor(sales::orders::kOrders, 1));
    EXPECT_TRUE(RowsByDocument::cheaperFor(sales::orders::kOrders, 2));
}

} // namespace
} // namespace bora::documents
