// SPDX-License-Identifier: MIT
// Invoices and credit notes without windows: the transfer lists of normal and accompanying
// invoices, which rows move stock, the paid toggle, deleting, numbering; each checked against
// changes another workstation makes through a workspace of its own.
#include "common/lookups/agent_commission.h"
#include "common/lookups/expression_functions.h"
#include "common/lookups/lookup_support.h"
#include "core/ansi.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema.h"
#include "data/views/views.h"
#include "dbf/cdx/order_set.h"
#include "dbf/workspace/workspace.h"
#include "documents/document_deletion.h"
#include "documents/document_folder.h"
#include "documents/header_save.h"
#include "documents/numbering.h"
#include "documents/order_transfer.h"
#include "documents/row_save.h"
#include "sales/credit_notes/credit_note_kind.h"
#include "sales/delivery_notes/delivery_note_kind.h"
#include "sales/invoices/invoice_kind.h"

#include "support/record_values.h"

#include <fstream>

namespace bora::sales::invoices {
namespace {

using bora::test::code;
using namespace documents::test;
using documents::DocumentRef;
using documents::PaidSwitch;
using documents::RowEntry;
using documents::Transfer;
namespace tables = data::tables;


// Another workstation changes record recno of table (fields set, or the record deleted), with
// every index of the table kept up to date.
void elsewhere(std::string_view table, std::uint32_t recno, const Record& fields, bool remove = false)
{
    dbf::workspace::Workspace other;
    auto& area = other.open(data::tableFileName(table));
    dbf::cdx::OrderSet orders(other, area);
    for (const data::IndexSpec& index : data::findTable(table)->indexes)
        orders.add(data::indexFileName(index.name));
    area.goTo(recno);
    ASSERT_TRUE(area.lockRecord());
    for (const auto& [field, value] : fields)
        area.putField(field, value);
    if (remove)
        area.deleteRecord();
    area.commit();
    area.unlockAll();
    other.closeAll();
}

Record orderRow(int order, double quantity, const char* product, bool delivered, bool billed = false)
{
    return {{"ORDINE", Value(code(order))}, {"QUANTITA", Value(quantity)}, {"PRODOTTO", Value(product)},
            {"PREZZO", Value(2.0)},         {"DDT", Value(delivered)},     {"FATTURA", Value(billed)}};
}

Record invoiceRow(int invoice, double quantity, const char* product, int orderRow = 0)
{
    return {{"FATTURA", Value(code(invoice))}, {"QUANTITA", Value(quantity)}, {"PRODOTTO", Value(product)},
            {"ORDDETT", Value(orderRow ? code(orderRow) : std::string())}};
}

RowEntry entry(const char* product, double quantity)
{
    return {.quantity = quantity, .product = product, .description = "d", .unit = "PZ", .price = 1,
            .discount = 0, .rate = 0, .own = {{data::fields::AGENTE, Value("BIANCHI")}}};
}

class InvoiceModel : public DocumentFolder {
protected:
    void SetUp() override
    {
        DocumentFolder::SetUp();
        common::registerLookupFunctions();
        put(tables::MAGAZZINO, {{{"TIPO", Value("P")}, {"PRODOTTO", Value("VITE")}, {"GIACENZA", Value(100)}},
                                {{"TIPO", Value("P")}, {"PRODOTTO", Value("DADO")}, {"GIACENZA", Value(100)}},
                                {{"TIPO", Value("S")}, {"PRODOTTO", Value("POSA")}}});
        put(tables::ORDICLI, {{{"NUMERO", Value(1)}, {"DATA", Value(day(1, 3, 2026))}, {"CLIENTE", Value("ROSSI")}},
                              {{"NUMERO", Value(2)}, {"DATA", Value(day(2, 3, 2026))}, {"CLIENTE", Value("BIANCHI")}}});
        // Invoice 1 is a normal one, invoice 2 an accompanying one, both of ROSSI.
        put(tables::FATTCLI, {{{"NUMERO", Value(1)}, {"DATA", Value(day(3, 3, 2026))}, {"CLIENTE", Value("ROSSI")},
                               {"ACCOMP", Value(false)}},
                              {{"NUMERO", Value(2)}, {"DATA", Value(day(4, 3, 2026))}, {"CLIENTE", Value("ROSSI")},
                               {"ACCOMP", Value(true)}}});
    }

    // The tables as the invoice list and rows window of invoice have them; the rows current.
    DocumentRef openInvoice(int invoice)
    {
        open(tables::MAGAZZINO, common::lookup::kMagazzinoAlias, data::indexes::MAGAZZINO);
        open(tables::ORDICLI, common::lookup::kOrdicliAlias, data::indexes::ORDICLI2);
        openTable(tables::FATTCLI);
        auto& header = data::workspace().currentArea();
        for (header.goTop(); !header.eof() && header.fieldValue("CODICE").text() != code(invoice); header.skip(1)) {
        }
        const DocumentRef document = documents::currentDocument();
        openTable(tables::FATTCLID);
        return document;
    }
    void open(std::string_view table, std::string_view alias, std::string_view index)
    {
        data::DBOPEN(true, "", std::string(table), std::string(alias));
        data::ORDADD(std::string(index));
    }
    // The transfer list of the invoice over ORDICLID (its own area, the view set by the condition
    // text or, with onePass, by the list built in one pass); the invoice's rows selected again.
    dbf::workspace::WorkArea& transferList(bool accompanying, bool onePass = false)
    {
        auto& ws = data::workspace();
        const int rows = ws.currentArea().number();
        if (ws.area(tables::ORDICLID))
            data::DBCLOSE(std::string(tables::ORDICLID));
        data::DBOPEN(true, "", std::string(tables::ORDICLID), std::string(tables::ORDICLID));
        data::ORDADD(std::string(data::indexes::ORDICLID2));
        data::ORDADD(std::string(data::indexes::ORDICLID));
        auto& list = ws.currentArea();
        const std::string customer = std::string("ROSSI") + std::string(30, ' ');
        data::DBSETVIEW(onePass ? invoices::transferList(customer, accompanying) : nullptr,
                        transferCondition(accompanying), {}, true);
        ws.select(rows);
        return list;
    }
    static std::vector<std::string> shown(dbf::workspace::WorkArea& list)
    {
        std::vector<std::string> codes;
        for (list.goTop(); !list.eof(); list.skip(1))
            codes.push_back(list.fieldValue("CODICE").text());
        return codes;
    }
    Transfer transferAt(dbf::workspace::WorkArea& list, std::uint32_t recno, const DocumentRef& invoice,
                        bool accompanying)
    {
        auto& ws = data::workspace();
        const int back = ws.currentArea().number();
        ws.select(list.number());
        const data::ViewCondition stillListed = data::viewCondition(transferCondition(accompanying));
        ws.select(back);
        list.goTo(recno);
        return documents::transferOrderRow(kInvoices, invoice, list, stillListed, true);
    }
    // Whether a delivery note of ROSSI would list order row recno (its transfer list's filter).
    bool offeredToNotes(std::uint32_t recno)
    {
        auto& ws = data::workspace();
        const int back = ws.currentArea().number();
        data::DBOPEN(true, "", std::string(tables::ORDICLID), "NOTELIST");
        ws.currentArea().goTo(recno);
        const bool offered = delivery_notes::transferList(std::string("ROSSI") + std::string(30, ' '))();
        data::DBCLOSE("NOTELIST");
        ws.select(back);
        return offered;
    }
    std::map<std::string, std::string> stock()
    {
        std::map<std::string, std::string> result;
        for (const auto& r : records(tables::MAGAZZINO))
            result[r.at("PRODOTTO")] = r.at("GIACENZA");
        return result;
    }
    std::vector<std::string> billed()
    {
        std::vector<std::string> flags;
        for (const auto& r : records(tables::ORDICLID))
            flags.push_back(r.at("FATTURA"));
        return flags;
    }
};

// A normal invoice lists the delivered order rows not yet billed, an accompanying one those not
// yet delivered (services too); both lists built in one pass equal their condition texts. Only
// the accompanying invoice moves stock, and a row another workstation billed after the list was
// set is not billed again.
TEST_F(InvoiceModel, TransferListsAndStockFollowTheInvoiceKind)
{
    put(tables::ORDICLID, {orderRow(1, 3, "VITE", true), orderRow(1, 1, "POSA", false), orderRow(2, 5, "VITE", true),
                           orderRow(1, 2, "DADO", true, true), orderRow(1, 4, "DADO", false),
                           orderRow(1, 6, "VITE", false, true)});
    const DocumentRef normal = openInvoice(1);
    EXPECT_EQ(shown(transferList(false)), std::vector<std::string>{code(1)});
    EXPECT_EQ(shown(transferList(false, true)), std::vector<std::string>{code(1)});
    EXPECT_EQ(shown(transferList(true)), (std::vector<std::string>{code(2), code(5)}));
    EXPECT_EQ(shown(transferList(true, true)), (std::vector<std::string>{code(2), code(5)}));

    auto& list = transferList(false);
    elsewhere(tables::ORDICLID, 1, {{"FATTURA", Value(true)}});  // billed by another station meanwhile
    EXPECT_EQ(transferAt(list, 1, normal, false), Transfer::Gone);
    EXPECT_TRUE(records(tables::FATTCLID).empty());
    elsewhere(tables::ORDICLID, 1, {{"FATTURA", Value(false)}});
    EXPECT_EQ(transferAt(list, 1, normal, false), Transfer::Done);
    EXPECT_EQ(stock().at("VITE"), "100") << "a normal invoice bills goods a note moved";

    data::CLOSEALL();
    const DocumentRef accompanying = openInvoice(2);
    EXPECT_TRUE(offeredToNotes(5));
    auto& undelivered = transferList(true);
    EXPECT_EQ(transferAt(undelivered, 2, accompanying, true), Transfer::Done);
    EXPECT_EQ(transferAt(undelivered, 5, accompanying, true), Transfer::Done);
    EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE", "100"}, {"DADO", "96"}, {"POSA", "0"}}));
    EXPECT_EQ(billed(), (std::vector<std::string>{"T", "T", "F", "T", "T", "T"}));
    EXPECT_EQ(records(tables::ORDICLID)[4].at("DDT"), "F");
    const auto rows = records(tables::FATTCLID);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].at("ORDDETT"), code(5));
    EXPECT_EQ(rows[2].at("FATTURA"), code(2));
    EXPECT_EQ(rows[2].at("AGENTE"), "");
    expectIndexesEqualTable(tables::FATTCLID);
}

// Rows of a normal invoice never touch stock; an accompanying invoice's product rows are checked
// and moved: 5 -> 7 of a product with stock 1 is refused (1 + 5 - 7 < 0), product A (5) -> B (2)
// gives A its 5 back and takes 2 of B, checked without counting A's 5; services move nothing.
TEST_F(InvoiceModel, OnlyAccompanyingProductRowsMoveStock)
{
    const DocumentRef normal = openInvoice(1);
    ASSERT_TRUE(documents::saveRow(kInvoices, true, normal, entry("VITE", 500)));
    EXPECT_EQ(stock().at("VITE"), "100");
    EXPECT_EQ(records(tables::FATTCLID).at(0).at("AGENTE"), "BIANCHI");
    EXPECT_DOUBLE_EQ(common::IMPOFATCAGE(normal.code, "BIANCHI"), 500.0) << "the agents' statement reads the row";

    data::CLOSEALL();
    elsewhere(tables::MAGAZZINO, 1, {{"GIACENZA", Value(6)}});
    elsewhere(tables::MAGAZZINO, 2, {{"GIACENZA", Value(2)}});
    const DocumentRef accompanying = openInvoice(2);
    auto& rows = data::workspace().currentArea();
    ASSERT_TRUE(documents::saveRow(kInvoices, true, accompanying, entry("VITE", 5)));
    EXPECT_EQ(stock().at("VITE"), "1");
    EXPECT_FALSE(documents::saveRow(kInvoices, false, accompanying, entry("VITE", 7)));
    EXPECT_EQ(m_user.said.back(), "Giacenza insufficiente.");
    EXPECT_EQ(stock().at("VITE"), "1");
    EXPECT_FALSE(documents::saveRow(kInvoices, false, accompanying, entry("DADO", 3)));
    EXPECT_EQ(stock().at("DADO"), "2") << "A's 5 do not count for B";
    ASSERT_TRUE(documents::saveRow(kInvoices, false, accompanying, entry("DADO", 2)));
    EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE", "6"}, {"DADO", "0"}, {"POSA", "0"}}));
    ASSERT_TRUE(documents::saveRow(kInvoices, true, accompanying, entry("POSA", 3)));
    EXPECT_EQ(stock().at("POSA"), "0");
    EXPECT_EQ(rows.fieldValue("QUANTITA").number(), 3);
}

// The click asks for the state opposite to the one shown: two stations marking the same unpaid
// invoice leave it paid with its date; clearing asks only when the invoice is still paid, and a
// cancel keeps the date; an invoice deleted meanwhile is not recalled.
TEST_F(InvoiceModel, PaidToggleActsOnTheStateShown)
{
    openInvoice(1);
    ASSERT_TRUE(data::workspace().select(tables::FATTCLI));
    const auto invoice = [this] { return records(tables::FATTCLI).at(0); };
    const std::string today = bora::Date::today().toText();
    const std::string question = bora::ansi(documents::kClearPaidQuestion);

    EXPECT_EQ(PAGATO(false), PaidSwitch::Switched);
    EXPECT_EQ(PAGATO(false), PaidSwitch::AlreadySo) << "a second station that also saw it unpaid";
    EXPECT_EQ(invoice().at("PAGATO"), "T");
    EXPECT_EQ(invoice().at("DATAPAG"), today);
    EXPECT_TRUE(m_user.said.empty());

    m_user.answers = {false};
    EXPECT_EQ(PAGATO(true), PaidSwitch::Cancelled);
    EXPECT_EQ(m_user.said, std::vector<std::string>{question});
    EXPECT_EQ(invoice().at("DATAPAG"), today);
    EXPECT_EQ(PAGATO(true), PaidSwitch::Switched);
    EXPECT_EQ(invoice().at("PAGATO"), "F");
    EXPECT_EQ(invoice().at("DATAPAG"), "");
    m_user.said.clear();
    EXPECT_EQ(PAGATO(true), PaidSwitch::AlreadySo) << "already cleared elsewhere: no question";
    EXPECT_TRUE(m_user.said.empty());

    elsewhere(tables::FATTCLI, 1, {}, true);
    EXPECT_EQ(PAGATO(false), PaidSwitch::Gone);
    EXPECT_EQ(records(tables::FATTCLI).size(), 1u) << "the deleted invoice stays deleted";
}

// Deleting the accompanying invoice gives its products back; deleting the normal one changes no
// stock; both offer their order rows again.
TEST_F(InvoiceModel, DeletingInvoicesRestoresStockAndOrderRows)
{
    put(tables::ORDICLID, {orderRow(1, 3, "VITE", true, true), orderRow(1, 4, "DADO", false, true)});
    put(tables::FATTCLID, {invoiceRow(1, 3, "VITE", 1), invoiceRow(2, 4, "DADO", 2), invoiceRow(2, 1, "POSA")});
    openInvoice(1);
    data::DBCLOSE(std::string(tables::FATTCLID));
    ASSERT_TRUE(data::workspace().select(tables::FATTCLI));
    auto& header = data::workspace().currentArea();
    EXPECT_FALSE(documents::isLastOfItsYear(kInvoices));
    header.goBottom();
    EXPECT_TRUE(ELIMINA(code(2)));
    EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE", "100"}, {"DADO", "104"}, {"POSA", "0"}}));
    EXPECT_EQ(billed(), (std::vector<std::string>{"T", "F"}));
    header.goTop();
    EXPECT_TRUE(ELIMINA(code(1)));
    EXPECT_EQ(stock().at("VITE"), "100");
    EXPECT_EQ(billed(), (std::vector<std::string>{"F", "F"}));
    EXPECT_TRUE(records(tables::FATTCLID).empty());
    EXPECT_TRUE(records(tables::FATTCLI).empty());
    expectIndexesEqualTable(tables::FATTCLID);
}

// An invoice may not move to another year, nor be dated before the last one of its year, even in
// the previous year while the current one has invoices; the first number of a year comes from
// key FattCli1.
TEST_F(InvoiceModel, YearDateSequenceAndFirstNumber)
{
    std::ofstream("BORA.INI") << "[Parametri]\nFattCli1=40\nNoteCli1=7\n";
    openTable(tables::FATTCLI);
    EXPECT_EQ(PROSNUM(day(1, 1, 2027)), 40);
    EXPECT_EQ(PROSNUM(day(5, 3, 2026)), 3);
    auto& header = data::workspace().currentArea();
    header.goTop();
    const documents::HeaderEntry moved{day(3, 3, 2027), std::string("ROSSI"), {}};
    EXPECT_EQ(documents::saveHeader(kInvoices, false, moved), documents::SaveOutcome::YearChanged);
    EXPECT_EQ(m_user.said.back(), bora::ansi("Non è consentito modificare l'anno di una fattura."));
    const documents::HeaderEntry earlier{day(2, 3, 2026), std::string("ROSSI"), {}};
    EXPECT_EQ(documents::saveHeader(kInvoices, true, earlier), documents::SaveOutcome::OutOfSequence);
    const documents::HeaderEntry lastYear{day(31, 12, 2025), std::string("ROSSI"), {}};
    EXPECT_EQ(documents::saveHeader(kInvoices, true, lastYear), documents::SaveOutcome::OutOfSequence);
    EXPECT_EQ(records(tables::FATTCLI).size(), 2u);

    openTable(tables::NOTECLI);
    EXPECT_EQ(credit_notes::PROSNUM(day(1, 1, 2027)), 7);
}

// Credit-note rows bring products back, unchecked: 2 pieces raise the stock by 2, changed to 5 by
// 3 more, deleted lower it by 5; a service or an unknown name moves nothing; deleting the note
// takes its quantities out again.
TEST_F(InvoiceModel, CreditNoteRowsBringProductsBack)
{
    using credit_notes::kCreditNotes;
    put(tables::NOTECLI, {{{"NUMERO", Value(1)}, {"DATA", Value(day(3, 3, 2026))}, {"CLIENTE", Value("ROSSI")}}});
    open(tables::MAGAZZINO, common::lookup::kMagazzinoAlias, data::indexes::MAGAZZINO);
    openTable(tables::NOTECLI);
    const DocumentRef note = documents::currentDocument();
    openTable(tables::NOTECLID);
    auto& rows = data::workspace().currentArea();
    ASSERT_TRUE(documents::saveRow(kCreditNotes, true, note, entry("VITE", 2)));
    EXPECT_EQ(stock().at("VITE"), "102");
    ASSERT_TRUE(documents::saveRow(kCreditNotes, false, note, entry("VITE", 5)));
    EXPECT_EQ(stock().at("VITE"), "105");
    ASSERT_TRUE(documents::saveRow(kCreditNotes, true, note, entry("DADO", 1000)));
    ASSERT_TRUE(documents::saveRow(kCreditNotes, true, note, entry("POSA", 1)));
    ASSERT_TRUE(documents::saveRow(kCreditNotes, true, note, entry("NESSUNO", 1)));
    EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE", "105"}, {"DADO", "1100"}, {"POSA", "0"}}));
    EXPECT_EQ(records(tables::NOTECLID).at(0).at("AGENTE"), "BIANCHI");
    EXPECT_DOUBLE_EQ(common::IMPONOTCAGE(note.code, "BIANCHI"), 1007.0) << "the agents' statement reads the rows";
    rows.goTop();
    ASSERT_TRUE(documents::deleteRow(kCreditNotes, note));
    EXPECT_EQ(stock().at("VITE"), "100");
    data::DBCLOSE(std::string(tables::NOTECLID));
    ASSERT_TRUE(data::workspace().select(tables::NOTECLI));
    EXPECT_TRUE(credit_notes::ELIMINA(note.code));
    EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE", "100"}, {"DADO", "100"}, {"POSA", "0"}}));
    EXPECT_EQ(records(tables::MAGAZZINO).size(), 3u);
    EXPECT_TRUE(records(tables::NOTECLID).empty());
}

} // namespace
} // namespace bora::sales::invoices
