// SPDX-License-Identifier: MIT
// The delivery notes' model without windows: the transfer of order rows, AGGORD, and the saves and
// deletes that another workstation's changes (made through a workspace of its own) must not fool.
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
#include "documents/order_flags.h"
#include "documents/order_transfer.h"
#include "documents/row_save.h"
#include "sales/delivery_notes/delivery_note_kind.h"
#include "support/record_values.h"

#include <fstream>

namespace bora::sales::delivery_notes {
namespace {

using bora::test::code;
using namespace documents::test;
using documents::DocumentRef;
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

Record orderRow(int order, double quantity, const char* product, bool delivered = false)
{
    return {{"ORDINE", Value(code(order))}, {"QUANTITA", Value(quantity)}, {"PRODOTTO", Value(product)},
            {"PREZZO", Value(2.0)},         {"DDT", Value(delivered)},     {"FATTURA", Value(false)}};
}

Record noteRow(int note, double quantity, const char* product, int orderRow = 0)
{
    return {{"DDT", Value(code(note))}, {"QUANTITA", Value(quantity)}, {"PRODOTTO", Value(product)},
            {"ORDDETT", Value(orderRow ? code(orderRow) : std::string())}};
}

RowEntry entry(const char* product, double quantity, double discount = 0)
{
    return {.quantity = quantity, .product = product, .description = "d", .unit = "PZ", .price = 1,
            .discount = discount, .rate = 0, .own = {}};
}

class DeliveryNoteModel : public DocumentFolder {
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
        put(tables::DDTCLI, {{{"NUMERO", Value(1)}, {"DATA", Value(day(3, 3, 2026))}, {"CLIENTE", Value("ROSSI")}},
                             {{"NUMERO", Value(2)}, {"DATA", Value(day(4, 3, 2026))}, {"CLIENTE", Value("ROSSI")}}});
    }

    // The tables as the note list and rows window of note have them; the rows current.
    DocumentRef openNote(int note)
    {
        open(tables::MAGAZZINO, common::lookup::kMagazzinoAlias, data::indexes::MAGAZZINO);
        open(tables::ORDICLI, common::lookup::kOrdicliAlias, data::indexes::ORDICLI2);
        openTable(tables::DDTCLI);
        auto& header = data::workspace().currentArea();
        for (header.goTop(); !header.eof() && header.fieldValue("CODICE").text() != code(note); header.skip(1)) {
        }
        const DocumentRef document = documents::currentDocument();
        openTable(tables::DDTCLID);
        return document;
    }
    void open(std::string_view table, std::string_view alias, std::string_view index)
    {
        data::DBOPEN(true, "", std::string(table), std::string(alias));
        data::ORDADD(std::string(index));
    }
    // The transfer list of the note over ORDICLID (its own area, the view set), as TRASFERISCI
    // shows it; the note's rows selected again.
    dbf::workspace::WorkArea& transferList()
    {
        auto& ws = data::workspace();
        const int rows = ws.currentArea().number();
        data::DBOPEN(true, "", std::string(tables::ORDICLID), std::string(tables::ORDICLID));
        data::ORDADD(std::string(data::indexes::ORDICLID2));
        data::ORDADD(std::string(data::indexes::ORDICLID));
        auto& list = ws.currentArea();
        data::DBSETVIEW(nullptr, std::string(kTransferCondition), {}, true);
        ws.select(rows);
        return list;
    }
    // The list's condition compiled on the order rows, as the transfer window evaluates it.
    static data::ViewCondition listed(dbf::workspace::WorkArea& list)
    {
        auto& ws = data::workspace();
        const int back = ws.currentArea().number();
        ws.select(list.number());
        data::ViewCondition condition = data::viewCondition(std::string(kTransferCondition));
        ws.select(back);
        return condition;
    }
    Transfer transferFirst(dbf::workspace::WorkArea& list, const DocumentRef& note, bool quiet = true)
    {
        list.goTop();
        return documents::transferOrderRow(kDeliveryNotes, note, list,
                                           listed(list),
                                           quiet);
    }
    std::map<std::string, std::string> stock()
    {
        std::map<std::string, std::string> result;
        for (const auto& r : records(tables::MAGAZZINO))
            result[r.at("PRODOTTO")] = r.at("GIACENZA");
        return result;
    }
};

// The list shows the open product rows of the note's customer; a row another workstation took
// over after the list was set is not taken again (its stock is not moved twice), and the list
// set again leaves out what was taken.
TEST_F(DeliveryNoteModel, AnOrderRowIsTransferredOnceEvenFromAStaleList)
{
    put(tables::ORDICLID, {orderRow(1, 3, "VITE"), orderRow(1, 1, "POSA"), orderRow(2, 5, "VITE"),
                           orderRow(1, 2, "DADO", true), orderRow(1, 4, "DADO")});
    const DocumentRef note = openNote(1);
    auto& list = transferList();
    std::vector<std::string> shown;
    for (list.goTop(); !list.eof(); list.skip(1))
        shown.push_back(list.fieldValue("CODICE").text());
    EXPECT_EQ(shown, (std::vector<std::string>{code(1), code(5)}));

    elsewhere(tables::ORDICLID, 1, {{"DDT", Value(true)}});  // delivered by another station meanwhile
    EXPECT_EQ(transferFirst(list, note), Transfer::Gone);
    EXPECT_TRUE(records(tables::DDTCLID).empty());
    EXPECT_EQ(stock().at("VITE"), "100");

    list.skip(1);
    ASSERT_EQ(documents::transferOrderRow(kDeliveryNotes, note, list,
                                          listed(list),
                                          true),
              Transfer::Done);
    const auto rows = records(tables::DDTCLID);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("ORDDETT"), code(5));
    EXPECT_EQ(rows[0].at("DDT"), code(1));
    EXPECT_EQ(rows[0].at("PREZZO"), "2");
    EXPECT_EQ(records(tables::ORDICLID)[4].at("DDT"), "T");
    EXPECT_EQ(stock().at("DADO"), "96");
    expectIndexesEqualTable(tables::DDTCLID);
}

// The list built in one pass (the customer's orders read first) holds the rows the condition's
// text selects: other customers, delivered rows, services and deleted rows left out.
TEST_F(DeliveryNoteModel, TheListBuiltInOnePassEqualsTheConditionText)
{
    put(tables::ORDICLID, {orderRow(1, 3, "VITE"), orderRow(1, 1, "POSA"), orderRow(2, 5, "VITE"),
                           orderRow(1, 2, "DADO", true), orderRow(1, 4, "DADO"), orderRow(3, 1, "VITE"),
                           orderRow(1, 1, "VITE")});
    elsewhere(tables::ORDICLID, 7, {}, true);
    openNote(1);
    auto& list = transferList();
    const auto shown = [&list] {
        std::vector<std::uint32_t> recnos;
        for (list.goTop(); !list.eof(); list.skip(1))
            recnos.push_back(list.recno());
        return recnos;
    };
    const std::vector<std::uint32_t> byText = shown();
    auto& ws = data::workspace();
    const int back = ws.currentArea().number();
    ws.select(list.number());
    data::DBSETVIEW(delivery_notes::transferList(std::string("ROSSI") + std::string(30, ' ')), std::string(kTransferCondition), {}, true);
    ws.select(back);
    EXPECT_EQ(shown(), byText);
    EXPECT_EQ(byText, (std::vector<std::uint32_t>{1, 5}));
}

// "Tutti" passes over a row whose stock would fall below the reorder level without a word;
// "Singolo" says why.
TEST_F(DeliveryNoteModel, StockCheckOfTheTransfer)
{
    put(tables::ORDICLID, {orderRow(1, 99, "VITE"), orderRow(1, 101, "DADO")});
    elsewhere(tables::MAGAZZINO, 1, {{"SCORTA", Value(2)}});
    const DocumentRef note = openNote(1);
    auto& list = transferList();
    EXPECT_EQ(transferFirst(list, note, true), Transfer::Refused);
    EXPECT_TRUE(m_user.said.empty());
    m_user.answers = {false};
    EXPECT_EQ(transferFirst(list, note, false), Transfer::Refused);
    EXPECT_EQ(m_user.said.back(), "Scorta insufficiente. Proseguo ugualmente?");
    list.goTop();
    list.skip(1);
    EXPECT_EQ(documents::transferOrderRow(kDeliveryNotes, note, list,
                                          listed(list),
                                          false),
              Transfer::Refused);
    EXPECT_EQ(m_user.said.back(), "Giacenza insufficiente.");
    EXPECT_TRUE(records(tables::DDTCLID).empty());
}

// An edit takes the old product and quantity from the row read under its lock, not from what the
// editor saw; a row another workstation deleted is not brought back, and its stock stays as that
// deletion left it.
TEST_F(DeliveryNoteModel, RowEditUsesTheRowAsStoredAndNeverRecallsADeletedOne)
{
    put(tables::DDTCLID, {noteRow(1, 5, "VITE"), noteRow(1, 1, "DADO")});
    const DocumentRef note = openNote(1);
    auto& rows = data::workspace().currentArea();
    rows.goTo(1);
    elsewhere(tables::DDTCLID, 1, {{"QUANTITA", Value(7)}});  // another station made it 7
    ASSERT_TRUE(documents::saveRow(kDeliveryNotes, false, note, entry("VITE", 8)));
    EXPECT_EQ(stock().at("VITE"), "99") << "7 back, 8 out";

    rows.goTo(2);
    elsewhere(tables::DDTCLID, 2, {}, true);
    bool gone = false;
    EXPECT_FALSE(documents::saveRow(kDeliveryNotes, false, note, entry("DADO", 3), &gone));
    EXPECT_TRUE(gone);
    EXPECT_EQ(m_user.said.back(), bora::ansi(documents::kRowGone));
    const auto stored = records(tables::DDTCLID);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("QUANTITA"), "8");
    EXPECT_EQ(stock().at("DADO"), "100");
}

// A row is not added to a note another workstation deleted: nothing written, no stock moved.
TEST_F(DeliveryNoteModel, NoRowIntoADeletedNote)
{
    const DocumentRef note = openNote(1);
    elsewhere(tables::DDTCLI, 1, {}, true);
    bool gone = false;
    EXPECT_FALSE(documents::saveRow(kDeliveryNotes, true, note, entry("VITE", 2), &gone));
    EXPECT_TRUE(gone);
    EXPECT_EQ(m_user.said.back(), bora::ansi(documents::kDocumentGone));
    EXPECT_TRUE(records(tables::DDTCLID).empty());
    EXPECT_EQ(stock().at("VITE"), "100");
}

// Values too wide for their fields are refused before anything is written: no half-written row
// in the totals, no numbered header without its data.
TEST_F(DeliveryNoteModel, ValuesTooWideForTheirFieldsWriteNothing)
{
    const DocumentRef note = openNote(1);
    const RowEntry wide[] = {entry("VITE", 1, 100), entry("VITE", 1, -10), entry("VITE", 100000),
                             {.quantity = 1, .product = "VITE", .description = "d", .unit = "PZ", .price = 1e9,
                              .discount = 0, .rate = 0, .own = {}}};
    for (const RowEntry& row : wide)
        EXPECT_FALSE(documents::saveRow(kDeliveryNotes, true, note, row));
    EXPECT_EQ(m_user.said, std::vector<std::string>(4, "Numero troppo grande."));
    EXPECT_EQ(records(tables::DDTCLID).size(), 0u);
    EXPECT_EQ(stock().at("VITE"), "100");

    data::CLOSEALL();
    openTable(tables::DDTCLI);
    const documents::HeaderEntry header{day(5, 3, 2026), "ROSSI", {{data::fields::ALIQIVA, Value(100.0)}}};
    EXPECT_EQ(documents::saveHeader(kDeliveryNotes, true, header), documents::SaveOutcome::TooWide);
    EXPECT_EQ(records(tables::DDTCLI).size(), 2u);
}

// "Elimina" decided when the note was selected is decided again under the lock: a note numbered
// meanwhile by another workstation makes the selected one no longer the last.
TEST_F(DeliveryNoteModel, DeleteChecksTheLastOfTheYearAgainUnderTheLock)
{
    openNote(2);
    data::CLOSEALL();
    openTable(tables::DDTCLI);
    auto& header = data::workspace().currentArea();
    header.goBottom();
    ASSERT_TRUE(documents::isLastOfItsYear(kDeliveryNotes));
    put(tables::DDTCLI, {{{"NUMERO", Value(3)}, {"DATA", Value(day(5, 3, 2026))}, {"CLIENTE", Value("ROSSI")}}});
    EXPECT_FALSE(ELIMINA(code(2)));
    EXPECT_EQ(records(tables::DDTCLI).size(), 3u);
}

// A header that a stopped workstation appended and never numbered may go whatever the first
// number of the year is.
TEST_F(DeliveryNoteModel, AnUnnumberedHeaderMayAlwaysGo)
{
    std::ofstream("BORA.INI") << "[Parametri]\nDDTCli1=100\n";
    put(tables::DDTCLI, {{{"NUMERO", Value(0)}, {"DATA", Value(day(1, 1, 2027))}}});
    openTable(tables::DDTCLI);
    auto& header = data::workspace().currentArea();
    header.goBottom();
    ASSERT_EQ(header.fieldValue("NUMERO").number(), 0);
    EXPECT_TRUE(documents::isLastOfItsYear(kDeliveryNotes));
    EXPECT_TRUE(ELIMINA(code(3)));
}

// The date sequence looks at the whole year, not at the search view of the list: a note dated
// before the year's last one is refused even when the view shows only older ones.
TEST_F(DeliveryNoteModel, DateSequenceIgnoresTheSearchView)
{
    put(tables::DDTCLI, {{{"NUMERO", Value(3)}, {"DATA", Value(day(20, 3, 2026))}, {"CLIENTE", Value("BIANCHI")}}});
    openTable(tables::DDTCLI);
    data::DBSETVIEW(nullptr, "\"ROSSI\" = UPPER( FIELD -> cliente )", {}, true);
    const documents::HeaderEntry header{day(10, 3, 2026), "ROSSI", {}};
    EXPECT_EQ(documents::saveHeader(kDeliveryNotes, true, header), documents::SaveOutcome::OutOfSequence);
    EXPECT_EQ(records(tables::DDTCLI).size(), 3u);
}

// Deleting rows gives stock back only to names that are still products, and clears an order
// row's flag only when that row is still the one delivered (its code may have come back after a
// pack, for another product or customer).
TEST_F(DeliveryNoteModel, DeletedRowsRestoreOnlyWhatIsStillTheirs)
{
    put(tables::ORDICLID, {orderRow(1, 2, "VITE", true), orderRow(2, 3, "DADO", true), orderRow(1, 4, "DADO", true)});
    put(tables::DDTCLID, {noteRow(2, 2, "VITE", 1), noteRow(2, 3, "DADO", 2), noteRow(2, 4, "VITE", 3),
                          noteRow(2, 6, "SPARITO")});
    openNote(2);
    data::DBCLOSE(std::string(tables::DDTCLID));  // the list, its rows window closed
    ASSERT_TRUE(data::workspace().select(tables::DDTCLI));
    EXPECT_TRUE(ELIMINA(code(2)));
    // Row 1 is the one delivered; row 2 belongs to BIANCHI's order, row 3 names another product.
    const auto orderRows = records(tables::ORDICLID);
    EXPECT_EQ(orderRows[0].at("DDT"), "F");
    EXPECT_EQ(orderRows[1].at("DDT"), "T");
    EXPECT_EQ(orderRows[2].at("DDT"), "T");
    EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE", "106"}, {"DADO", "103"}, {"POSA", "0"}}));
    EXPECT_EQ(records(tables::MAGAZZINO).size(), 3u) << "no product made of a name that is not one";
    EXPECT_TRUE(records(tables::DDTCLID).empty());
    expectIndexesEqualTable(tables::DDTCLID);
}

TEST_F(DeliveryNoteModel, CarrierMustBeACarrier)
{
    put(tables::VETTORI, {{{"VETTORE", Value("BARTOLINI")}}});
    const std::pair<const char*, bool> cases[] = {{"BART", false}, {"GLS", false}, {"", true}, {"   ", true},
                                                  {"BARTOLINI", true}, {"Bartolini", true}};
    for (const auto& [name, valid] : cases)
        EXPECT_EQ(isCarrierOrBlank(Value(std::string(name))), valid) << name;
}

// An order row flagged delivered with no note row behind it (a workstation stopped between the
// flag and the row) is offered again, but only while no other workstation has the order rows
// open; a row whose note row was deleted counts as not delivered; invoiced flags are not this
// kind's and stay.
TEST_F(DeliveryNoteModel, OrphanDeliveredFlagsAreClearedWhenNoOneElseWorks)
{
    Record invoiced = orderRow(1, 1, "DADO", true);
    invoiced["FATTURA"] = Value(true);
    put(tables::ORDICLID, {orderRow(1, 1, "VITE", true), orderRow(1, 2, "VITE", true), orderRow(1, 3, "VITE", true),
                           orderRow(1, 4, "VITE"), invoiced});
    put(tables::DDTCLID, {noteRow(1, 1, "VITE", 1), noteRow(1, 3, "VITE", 3)});
    elsewhere(tables::DDTCLID, 2, {}, true);
    const documents::DocumentKind* kinds[] = {&kDeliveryNotes};
    const auto flags = [this](const char* flag) {
        std::string text;
        for (const auto& row : records(tables::ORDICLID))
            text += row.at(flag);
        return text;
    };
    {
        dbf::workspace::Workspace other;
        other.open(data::tableFileName(tables::ORDICLID));
        EXPECT_EQ(documents::clearOrphanOrderFlags(kinds), std::nullopt) << "another workstation has the order rows";
        other.closeAll();
    }
    EXPECT_EQ(flags("DDT"), "TTTFT");
    EXPECT_EQ(documents::clearOrphanOrderFlags(kinds), 3);
    EXPECT_EQ(flags("DDT"), "TFFFF");
    EXPECT_EQ(flags("FATTURA"), "FFFFT");
    expectIndexesEqualTable(tables::ORDICLID);
    EXPECT_EQ(documents::clearOrphanOrderFlags(kinds), 0);
}

TEST(PickupTime, RuleAndStoredValue)
{
    const struct {
        const char* typed;
        bool valid;
        const char* stored;
    } cases[] = {{"25:00", false, "25:00"}, {" 7:6 ", false, " 7:6 "}, {"07:6x", false, "07:6x"},
                 {"12:60", false, "12:60"}, {"     ", true, "     "}, {"  :  ", true, "     "},
                 {"  :30", true, "     "},  {"08:30", true, "08:30"}, {"23:59", true, "23:59"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(isPickupTime(Value(std::string(c.typed))), c.valid);
        EXPECT_EQ(storedPickupTime(c.typed), c.stored);
    }
}

} // namespace
} // namespace bora::sales::delivery_notes
