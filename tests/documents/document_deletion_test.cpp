// SPDX-License-Identifier: MIT
// Deleting documents and rows with the kind's restoring steps, and saving rows that move stock.
#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema.h"
#include "dbf/workspace/workspace.h"
#include "documents/document_deletion.h"
#include "documents/document_folder.h"
#include "documents/row_save.h"
#include "documents/stock_kind.h"
#include "sales/orders/order_kind.h"

namespace bora::documents {
namespace {

using namespace test;
using sales::orders::kOrders;

const std::string kConfirm = "Confermi la cancellazione?";

class DocumentDeletion : public DocumentFolder {
protected:
    static Record row(const char* link, const char* field, const char* product, double quantity)
    {
        return {{field, Value(link)}, {"PRODOTTO", Value(product)}, {"QUANTITA", Value(quantity)}};
    }
    // Opens the header table and stands on the document of that CODICE.
    void standOnHeader(std::string_view table, const std::string& code)
    {
        openTable(table);
        auto& area = data::workspace().currentArea();
        for (area.goTop(); !area.eof() && area.fieldValue("CODICE").text() != code; area.skip(1)) {
        }
        ASSERT_FALSE(area.eof());
    }
    // Opens the header table standing on the document of that CODICE, then its row table (current),
    // as the rows window has them.
    DocumentRef openDocument(std::string_view headerTable, const std::string& code, std::string_view rowTable)
    {
        standOnHeader(headerTable, code);
        const DocumentRef document = currentDocument();
        openTable(rowTable);
        return document;
    }
    std::map<std::string, std::string> stock()
    {
        std::map<std::string, std::string> result;
        for (const auto& r : records(data::tables::MAGAZZINO))
            result[r.at("PRODOTTO")] = r.at("GIACENZA");
        return result;
    }
    void openStock()
    {
        data::DBOPEN(true, "", std::string(data::tables::MAGAZZINO), std::string(common::lookup::kMagazzinoAlias));
        data::ORDADD(std::string(data::indexes::MAGAZZINO));
    }
};

TEST_F(DocumentDeletion, OrderGoesWithAllItsRowsAndNothingElse)
{
    put(data::tables::ORDICLI, {{{"NUMERO", Value(1)}, {"DATA", Value(day(2, 3, 2025))}},
                                {{"NUMERO", Value(2)}, {"DATA", Value(day(2, 3, 2026))}}});
    put(data::tables::ORDICLID, {row("         1", "ORDINE", "A", 1), row("         2", "ORDINE", "B", 2),
                                 row("         1", "ORDINE", "C", 3)});

    m_user.answers = {false};
    standOnHeader(data::tables::ORDICLI, "         1");
    EXPECT_FALSE(sales::orders::ELIMINA("         1"));
    EXPECT_EQ(records(data::tables::ORDICLID).size(), 3u);

    EXPECT_TRUE(sales::orders::ELIMINA("         1"));
    EXPECT_EQ(m_user.said, (std::vector<std::string>{kConfirm, kConfirm}));
    const auto orders = records(data::tables::ORDICLI);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].at("NUMERO"), "2");
    const auto rows = records(data::tables::ORDICLID);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("PRODOTTO"), "B");
    expectIndexesEqualTable(data::tables::ORDICLI);
    expectIndexesEqualTable(data::tables::ORDICLID);
}

// A restoring step that fails on the second row (as a disk error in its stock update) stops the
// deletion: each row is deleted before its stock is given back, so the first row is gone with
// its stock back, the second is gone without (a retry cannot give it back twice), the header stays.
TEST_F(DocumentDeletion, ErrorOnARowLeavesTheHeaderAndNeverGivesStockTwice)
{
    static int calls = 0;
    DocumentKind failing = kStockNotes;
    failing.counterpart.codeToStock = true;
    failing.counterpart.code = [](std::string_view) -> std::string {
        if (++calls == 2)
            throw std::runtime_error("disk error");
        return {};
    };
    put(data::tables::MAGAZZINO, {{{"TIPO", Value("P")}, {"PRODOTTO", Value("VITE")}, {"GIACENZA", Value(10)}}});
    put(data::tables::DDTCLI, {{{"NUMERO", Value(1)}, {"DATA", Value(day(2, 3, 2026))}}});
    put(data::tables::DDTCLID, {row("         1", "DDT", "VITE", 3), row("         1", "DDT", "VITE", 4)});
    openStock();
    standOnHeader(data::tables::DDTCLI, "         1");
    EXPECT_THROW((void)deleteDocument(failing, "         1"), std::runtime_error);
    EXPECT_EQ(data::workspace().currentArea().alias(), "DDTCLI") << "the rows' area is closed";
    EXPECT_EQ(records(data::tables::DDTCLI).size(), 1u);
    EXPECT_TRUE(records(data::tables::DDTCLID).empty());
    EXPECT_EQ(stock().at("VITE"), "13");
    expectIndexesEqualTable(data::tables::DDTCLID);
}

TEST_F(DocumentDeletion, StockComesBackForEveryRowOfADeletedDocument)
{
    put(data::tables::MAGAZZINO, {{{"TIPO", Value("P")}, {"PRODOTTO", Value("VITE")}, {"GIACENZA", Value(10)}},
                                  {{"TIPO", Value("P")}, {"PRODOTTO", Value("DADO")}, {"GIACENZA", Value(0)}}});
    put(data::tables::DDTCLI, {{{"NUMERO", Value(2)}, {"DATA", Value(day(3, 3, 2026))}},
                               {{"NUMERO", Value(1)}, {"DATA", Value(day(2, 3, 2026))}}});
    put(data::tables::DDTCLID, {row("         1", "DDT", "VITE", 3), row("         1", "DDT", "DADO", 4),
                                row("         2", "DDT", "VITE", 5)});
    openStock();
    standOnHeader(data::tables::DDTCLI, "         1");
    EXPECT_TRUE(deleteDocument(kStockNotes, "         1"));
    EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE", "13"}, {"DADO", "4"}}));
    EXPECT_EQ(records(data::tables::DDTCLI).size(), 1u);
    EXPECT_EQ(records(data::tables::DDTCLID).size(), 1u);

    // A single row: its quantity back, the row gone.
    data::CLOSEALL();
    openStock();
    const DocumentRef second = openDocument(data::tables::DDTCLI, "         2", data::tables::DDTCLID);
    data::workspace().currentArea().goTop();
    EXPECT_TRUE(deleteRow(kStockNotes, second));
    EXPECT_EQ(stock().at("VITE"), "18");
    EXPECT_TRUE(records(data::tables::DDTCLID).empty());
    EXPECT_FALSE(deleteRow(kStockNotes, second)) << "nothing left to delete";
    EXPECT_EQ(m_user.said.back(), "beep");
    expectIndexesEqualTable(data::tables::DDTCLID);
}

TEST_F(DocumentDeletion, RowsThatMoveStockAreCheckedAndMoveIt)
{
    put(data::tables::MAGAZZINO,
        {{{"TIPO", Value("P")}, {"PRODOTTO", Value("VITE")}, {"GIACENZA", Value(2)}, {"SCORTA", Value(0)}},
         {{"TIPO", Value("P")}, {"PRODOTTO", Value("DADO")}, {"GIACENZA", Value(10)}, {"SCORTA", Value(5)}}});
    put(data::tables::DDTCLI, {{{"NUMERO", Value(1)}}});
    openStock();
    const DocumentRef note = openDocument(data::tables::DDTCLI, "         1", data::tables::DDTCLID);
    const auto entry = [](const char* product, double quantity) {
        return RowEntry{.quantity = quantity, .product = product, .description = "d", .unit = "PZ", .price = 1, .discount = 0, .rate = 0, .own = {}};
    };

    ASSERT_TRUE(saveRow(kStockNotes, true, note, entry("VITE", 2)));
    EXPECT_EQ(stock().at("VITE"), "0");
    // 5 wanted against 0 in stock and the row's own 2: refused, nothing moves.
    EXPECT_FALSE(saveRow(kStockNotes, false, note, entry("VITE", 5)));
    EXPECT_EQ(m_user.said.back(), "Giacenza insufficiente.");
    // Below the reorder level: asked; cancel writes nothing, confirm saves and moves 2 back, 6 out.
    m_user.answers = {false, true};
    EXPECT_FALSE(saveRow(kStockNotes, false, note, entry("DADO", 6)));
    EXPECT_EQ(m_user.said.back(), "Scorta insufficiente. Proseguo ugualmente?");
    EXPECT_TRUE(saveRow(kStockNotes, false, note, entry("DADO", 6)));
    EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE", "2"}, {"DADO", "4"}}));
    const auto rows = records(data::tables::DDTCLID);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("DDT"), "         1");
    EXPECT_EQ(rows[0].at("QUANTITA"), "6");
}

// Rows that bring goods in (supplier delivery notes, no prices): every save and deletion moves
// the stock the other way from the stock-out kinds, without any stock check.
TEST_F(DocumentDeletion, RowsThatBringGoodsInLoadTheStock)
{
    constexpr std::string_view headerIndexes[] = {data::indexes::DDTFOR};
    constexpr std::string_view rowIndexes[] = {data::indexes::DDTFORD};
    DocumentKind goodsIn = kStockNotes;
    goodsIn.headerTable = data::tables::DDTFOR;
    goodsIn.headerIndexes = headerIndexes;
    goodsIn.rowTable = data::tables::DDTFORD;
    goodsIn.rowIndexes = rowIndexes;
    goodsIn.counterpart.headerField = data::fields::FORNITORE;
    goodsIn.stock = [](dbf::workspace::WorkArea&, std::string_view) { return RowStock{.sign = 1.0, .checked = false}; };
    put(data::tables::MAGAZZINO, {{{"TIPO", Value("P")}, {"PRODOTTO", Value("VITE")}, {"GIACENZA", Value(1)}}});
    put(data::tables::DDTFOR, {{{"NUMERO", Value(1)}}});
    openStock();
    const DocumentRef note = openDocument(data::tables::DDTFOR, "         1", data::tables::DDTFORD);
    const auto entry = [](double quantity) {
        return RowEntry{.quantity = quantity, .product = "VITE", .description = "d", .unit = "PZ",
                        .price = 0, .discount = 0, .rate = 0, .own = {}};
    };
    ASSERT_TRUE(saveRow(goodsIn, true, note, entry(10)));
    EXPECT_EQ(stock().at("VITE"), "11");
    ASSERT_TRUE(saveRow(goodsIn, false, note, entry(12)));
    EXPECT_EQ(stock().at("VITE"), "13");
    EXPECT_TRUE(deleteRow(goodsIn, note));
    EXPECT_EQ(stock().at("VITE"), "1");
    EXPECT_EQ(m_user.said, std::vector<std::string>{kConfirm});
}

// Orders move no stock; their new rows are linked to the order and open (neither delivered nor
// invoiced), and a row goes with the plain deletion of a record.
TEST_F(DocumentDeletion, OrderRowsMoveNoStockAndStartOpen)
{
    put(data::tables::MAGAZZINO, {{{"TIPO", Value("P")}, {"PRODOTTO", Value("VITE")}, {"GIACENZA", Value(0)}}});
    put(data::tables::ORDICLI, {{{"NUMERO", Value(1)}}, {{"NUMERO", Value(2)}}, {{"NUMERO", Value(3)}}});
    openStock();
    const DocumentRef order = openDocument(data::tables::ORDICLI, "         3", data::tables::ORDICLID);
    ASSERT_TRUE(saveRow(kOrders, true, order, {.quantity = 100, .product = "VITE", .description = "", .unit = "", .price = 2.5, .discount = 0, .rate = 0, .own = {}}));
    EXPECT_TRUE(m_user.said.empty()) << "no stock message for orders";
    EXPECT_EQ(stock().at("VITE"), "0");
    const auto rows = records(data::tables::ORDICLID);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("ORDINE"), "         3");
    EXPECT_EQ(rows[0].at("CODICE"), "         1");
    EXPECT_EQ(rows[0].at("DDT"), "F");
    EXPECT_EQ(rows[0].at("FATTURA"), "F");
    EXPECT_EQ(rows[0].at("PREZZO"), "2.50");

    EXPECT_TRUE(deleteRow(kOrders, order));
    EXPECT_EQ(m_user.said, std::vector<std::string>{kConfirm});
    EXPECT_TRUE(records(data::tables::ORDICLID).empty());
}

} // namespace
} // namespace bora::documents
