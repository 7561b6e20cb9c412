// SPDX-License-Identifier: MIT
// Supplier invoices without windows: which rows load stock, the accompanying box moving every
// row once from the value stored, the change of supplier, deleting, and values too wide for
// their fields; checked on a real data folder.
#include "common/lookups/expression_functions.h"
#include "common/lookups/lookup_support.h"
#include "core/ansi.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "dbf/workspace/workspace.h"
#include "documents/document_deletion.h"
#include "documents/document_folder.h"
#include "documents/header_save.h"
#include "documents/row_save.h"
#include "purchases/invoices/supplier_invoice_kind.h"

#include "support/record_values.h"

namespace bora::purchases::invoices {
namespace {

using bora::test::code;
using namespace documents::test;
using documents::DocumentRef;
using documents::RowEntry;
using documents::SaveOutcome;
namespace tables = data::tables;

RowEntry entry(const char* product, double quantity)
{
    return {.quantity = quantity, .product = product, .description = "d", .unit = "PZ", .price = 1,
            .discount = 0, .rate = 0, .own = {}};
}

Record invoiceRow(int invoice, double quantity, const char* product)
{
    return {{"FATTURA", Value(code(invoice))}, {"QUANTITA", Value(quantity)}, {"PRODOTTO", Value(product)},
            {"DESCRIZ", Value("d")}, {"UNITA", Value("PZ")}};
}

std::string padded(const char* name)
{
    std::string text(name);
    text.resize(35, ' ');
    return text;
}

class SupplierInvoiceModel : public DocumentFolder {
protected:
    void SetUp() override
    {
        DocumentFolder::SetUp();
        common::registerLookupFunctions();
        put(tables::FORNITORI, {{{"FORNITORE", Value("VERDI")}, {"PAGAMENTO", Value("RIMESSA DIRETTA")}},
                                {{"FORNITORE", Value("NERI")}}});
        // TRASPORTO is a service in VERDI's list and a product in NERI's; BULLONE is not yet in
        // the product file; POSA is a service of the product file.
        put(tables::LISTFOR, {{{"FORNITORE", Value(code(1))}, {"PRODOTTO", Value("VITE")}, {"PREZZO", Value(2.0)}},
                              {{"FORNITORE", Value(code(1))}, {"PRODOTTO", Value("TRASPORTO")},
                               {"SERVIZIO", Value(true)}},
                              {{"FORNITORE", Value(code(1))}, {"PRODOTTO", Value("BULLONE")}, {"PREZZO", Value(3.0)},
                               {"ALIQIVA", Value(10)}},
                              {{"FORNITORE", Value(code(2))}, {"PRODOTTO", Value("TRASPORTO")},
                               {"SERVIZIO", Value(false)}}});
        put(tables::MAGAZZINO, {{{"TIPO", Value("P")}, {"PRODOTTO", Value("VITE")}, {"GIACENZA", Value(100)}},
                                {{"TIPO", Value("S")}, {"PRODOTTO", Value("POSA")}}});
        // Invoice 1 is a normal one of VERDI, 2 an accompanying one of VERDI, 3 one of NERI.
        put(tables::FATTFOR, {{{"NUMERO", Value(71)}, {"DATA", Value(day(3, 3, 2026))}, {"FORNITORE", Value("VERDI")},
                               {"ACCOMP", Value(false)}},
                              {{"NUMERO", Value(72)}, {"DATA", Value(day(4, 3, 2026))}, {"FORNITORE", Value("VERDI")},
                               {"ACCOMP", Value(true)}},
                              {{"NUMERO", Value(9)}, {"DATA", Value(day(5, 3, 2026))}, {"FORNITORE", Value("NERI")},
                               {"ACCOMP", Value(true)}}});
    }

    // The tables as the invoice list has them, standing on invoice (current).
    void openList(int invoice)
    {
        data::CLOSEALL();
        open(tables::FORNITORI, common::lookup::kFornitoriAlias, data::indexes::FORNITORI);
        open(tables::LISTFOR, common::lookup::kListforAlias, data::indexes::LISTFOR);
        open(tables::MAGAZZINO, common::lookup::kMagazzinoAlias, data::indexes::MAGAZZINO);
        openTable(tables::FATTFOR);
        auto& header = data::workspace().currentArea();
        for (header.goTop(); !header.eof() && header.fieldValue("CODICE").text() != code(invoice); header.skip(1)) {
        }
    }
    // The list, then the rows window of invoice (current).
    DocumentRef openInvoice(int invoice)
    {
        openList(invoice);
        const DocumentRef document = documents::currentDocument();
        openTable(tables::FATTFORD);
        restrictToInvoice(invoice);
        return document;
    }
    void restrictToInvoice(int invoice) { common::lookup::restrictToKey(data::workspace().currentArea(), code(invoice)); }
    void open(std::string_view table, std::string_view alias, std::string_view index)
    {
        data::DBOPEN(true, "", std::string(table), std::string(alias));
        data::ORDADD(std::string(index));
    }
    // An edit of the current invoice as the header editor hands it over.
    SaveOutcome edit(const char* supplier, bool accompanying, double number = 71, bora::Date date = day(3, 3, 2026))
    {
        return documents::saveHeader(kSupplierInvoices, false,
                                     {.date = date,
                                      .counterpart = padded(supplier),
                                      .fields = {{data::fields::PAGAMENTO, Value("RIMESSA DIRETTA")},
                                                 {data::fields::ACCOMP, Value(accompanying)},
                                                 {data::fields::NUMERO, Value(number)}}});
    }
    std::map<std::string, std::string> stock()
    {
        std::map<std::string, std::string> result;
        for (const auto& r : records(tables::MAGAZZINO))
            result[r.at("PRODOTTO") + "/" + r.at("TIPO")] = r.at("GIACENZA");
        return result;
    }
};

// Goods rows of an accompanying invoice come in, with the supplier's terms for a product bought
// the first time; what is a service for the invoice's supplier never moves, nor a service of the
// product file (no second product of its name); a normal invoice moves nothing.
TEST_F(SupplierInvoiceModel, GoodsOfAccompanyingInvoicesComeIn)
{
    const DocumentRef verdi = openInvoice(2);
    for (const auto& [product, quantity] : {std::pair{"VITE", 10.0}, {"TRASPORTO", 1.0}, {"BULLONE", 4.0}, {"POSA", 2.0}})
        ASSERT_TRUE(documents::saveRow(kSupplierInvoices, true, verdi, entry(product, quantity))) << product;
    EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE/P", "110"}, {"POSA/S", "0"}, {"BULLONE/P", "4"}}));
    const auto bought = records(tables::MAGAZZINO).back();
    EXPECT_EQ(bought.at("PREZZO"), "3");
    EXPECT_EQ(bought.at("ALIQIVA"), "10");

    const DocumentRef neri = openInvoice(3);
    ASSERT_TRUE(documents::saveRow(kSupplierInvoices, true, neri, entry("TRASPORTO", 2)));
    EXPECT_EQ(stock().at("TRASPORTO/P"), "2") << "a product in NERI's list";

    const DocumentRef normal = openInvoice(1);
    ASSERT_TRUE(documents::saveRow(kSupplierInvoices, true, normal, entry("VITE", 5)));
    EXPECT_EQ(stock().at("VITE/P"), "110");
    expectIndexesEqualTable(tables::MAGAZZINO);
}

// The box moves every goods row once, compared with the value stored under the lock: an editor
// that opened before another station ticked it and ticks it too moves nothing more; clearing it
// takes the goods out again. A row change or delete reads the box from the header afresh.
TEST_F(SupplierInvoiceModel, AccompanyingBoxMovesRowsOnceFromTheStoredValue)
{
    put(tables::FATTFORD, {invoiceRow(1, 10, "VITE"), invoiceRow(1, 1, "TRASPORTO"), invoiceRow(1, 4, "BULLONE")});
    openList(1);
    ASSERT_EQ(edit("VERDI", true), SaveOutcome::Saved);
    EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE/P", "110"}, {"POSA/S", "0"}, {"BULLONE/P", "4"}}));
    ASSERT_EQ(edit("VERDI", true), SaveOutcome::Saved) << "a second station's editor, opened with the box clear";
    EXPECT_EQ(stock().at("VITE/P"), "110");

    const DocumentRef invoice = openInvoice(1);
    data::workspace().currentArea().goTop();
    ASSERT_TRUE(documents::saveRow(kSupplierInvoices, false, invoice, entry("VITE", 12)));
    EXPECT_EQ(stock().at("VITE/P"), "112");

    openList(1);
    ASSERT_EQ(edit("VERDI", false), SaveOutcome::Saved);
    EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE/P", "100"}, {"POSA/S", "0"}, {"BULLONE/P", "0"}}));
    ASSERT_EQ(edit("VERDI", false), SaveOutcome::Saved);
    EXPECT_EQ(stock().at("VITE/P"), "100");
    EXPECT_EQ(records(tables::FATTFOR).at(0).at("ACCOMP"), "F");
}

// The supplier of an accompanying invoice with rows stays while the box is ticked (the rows were
// loaded as goods of that supplier); without rows, or with the box clear, it may change. Deleting
// the invoice takes its goods out with the supplier they came with.
TEST_F(SupplierInvoiceModel, SupplierOfAnAccompanyingInvoiceWithRowsStays)
{
    openList(2);
    ASSERT_EQ(edit("NERI", true, 72, day(4, 3, 2026)), SaveOutcome::Saved) << "no rows yet";
    ASSERT_EQ(edit("VERDI", true, 72, day(4, 3, 2026)), SaveOutcome::Saved);
    const DocumentRef invoice = openInvoice(2);
    ASSERT_TRUE(documents::saveRow(kSupplierInvoices, true, invoice, entry("TRASPORTO", 1)));
    ASSERT_TRUE(documents::saveRow(kSupplierInvoices, true, invoice, entry("VITE", 5)));
    EXPECT_EQ(stock().count("TRASPORTO/P"), 0u);

    openList(2);
    m_user.said.clear();
    for (bool accompanying : {true, false}) {
        EXPECT_EQ(edit("NERI", accompanying, 72, day(4, 3, 2026)), SaveOutcome::Refused);
        EXPECT_EQ(m_user.said.back(), bora::ansi(kSupplierOfAccompanying));
    }
    EXPECT_EQ(records(tables::FATTFOR).at(1).at("FORNITORE"), "VERDI");
    EXPECT_EQ(records(tables::FATTFOR).at(1).at("ACCOMP"), "T");

    openList(2);
    ASSERT_TRUE(documents::deleteDocument(kSupplierInvoices, code(2)));
    EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE/P", "100"}, {"POSA/S", "0"}}))
        << "no phantom TRASPORTO with negative stock";
    EXPECT_TRUE(records(tables::FATTFORD).empty());

    put(tables::FATTFORD, {invoiceRow(1, 10, "VITE")});
    openList(1);
    EXPECT_EQ(edit("NERI", false), SaveOutcome::Saved) << "a normal invoice moved nothing";
    EXPECT_EQ(records(tables::FATTFOR).at(0).at("FORNITORE"), "NERI");
}

// Values too wide for their fields are refused before anything is stored: the supplier's number,
// a row quantity, a row whose goods would take the stock past its field. A typed number keeps
// no year: the date may move to another year.
TEST_F(SupplierInvoiceModel, TooWideValuesAreRefusedWhole)
{
    openList(1);
    EXPECT_EQ(edit("VERDI", false, 12345678901.0), SaveOutcome::TooWide);
    EXPECT_EQ(m_user.said.back(), "Numero troppo grande.");
    EXPECT_EQ(edit("VERDI", false, 9999999999.0, day(2, 1, 2027)), SaveOutcome::Saved);
    EXPECT_EQ(records(tables::FATTFOR).at(0).at("NUMERO"), "9999999999");

    const DocumentRef invoice = openInvoice(2);
    struct Case {
        const char* product;
        double quantity;
    };
    for (const Case& c : {Case{"VITE", 100000}, Case{"VITE", 99950}, Case{"BULLONE", 100000}}) {
        m_user.said.clear();
        EXPECT_FALSE(documents::saveRow(kSupplierInvoices, true, invoice, entry(c.product, c.quantity))) << c.quantity;
        EXPECT_EQ(m_user.said, std::vector<std::string>{"Numero troppo grande."});
    }
    EXPECT_TRUE(records(tables::FATTFORD).empty());
    EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE/P", "100"}, {"POSA/S", "0"}}));
    EXPECT_TRUE(documents::saveRow(kSupplierInvoices, true, invoice, entry("VITE", 99899)));
    EXPECT_EQ(stock().at("VITE/P"), "99999");
}

} // namespace
} // namespace bora::purchases::invoices
