// SPDX-License-Identifier: MIT
// Saving document headers: numbers, the customer's data, and the refusals that write nothing.
#include "core/ansi.h"
#include "data/access/current_workspace.h"
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema.h"
#include "dbf/workspace/workspace.h"
#include "documents/document_folder.h"
#include "documents/header_save.h"
#include "sales/orders/order_kind.h"

namespace bora::documents {
namespace {

using namespace test;
using sales::orders::kOrders;

class HeaderSave : public DocumentFolder {
protected:
    // The customer written here is the one whose data saveHeader copies into a new order.
    void SetUp() override
    {
        DocumentFolder::SetUp();
        put(data::tables::CLIENTI, {{{"CLIENTE", Value("ROSSI SPA")}, {"RAGSOC1", Value("Rossi S.p.A.")},
                                     {"INDIRIZZO", Value("Via Roma 1")}, {"CITTA", Value("Milano")}}});
    }
    static HeaderEntry entry(bora::Date date, const std::string& payment = "Rimessa diretta")
    {
        // The entry carries the date, the customer code and the fields to write, with a VAT rate
        // of 20.
        return {date, "ROSSI SPA", {{data::fields::PAGAMENTO, Value(payment)}, {data::fields::ALIQIVA, Value(20.0)}}};
    }
    // An order of ROSSI SPA with the customer's data as they are.
    static Record rossi(int number, bora::Date date)
    {
        // These orders are written directly with the customer's data as CLIENTI holds them, so
        // editing them raises no question about updating the customer.
        return {{"NUMERO", Value(number)}, {"DATA", Value(date)}, {"CLIENTE", Value("ROSSI SPA")},
                {"RAGSOC1", Value("Rossi S.p.A.")}, {"INDIRIZZO", Value("Via Roma 1")}, {"CITTA", Value("Milano")}};
    }
    // Opens the order list and stands on the order of that number.
    void standOn(int number)
    {
        // The order list is opened and made current, then walked in its controlling order until
        // the order is found, which leaves that record current for saveHeader's edit. FAIL only
        // returns from this function, so the caller goes on.
        openTable(data::tables::ORDICLI);
        auto& area = data::workspace().currentArea();
        for (area.goTop(); !area.eof(); area.skip(1))
            if (area.fieldValue("NUMERO").number() == number)
                return;
        FAIL() << "no order " << number;
    }
    // Whether another workstation could take the table's file lock now.
    static bool tableFree()
    {
        dbf::workspace::Workspace other;
        // The probe takes the lock from a workspace of its own and closes it again, so the probe
        // leaves no lock behind.
        const bool free = other.open(data::tableFileName(data::tables::ORDICLI)).lockFile();
        other.closeAll();
        return free;
    }
};

TEST_F(HeaderSave, AddingNumbersTheOrderAndCopiesTheCustomer)
{
    openTable(data::tables::ORDICLI);
    // Two new orders on the same day get numbers 1 and 2. Each keeps its own payment, and the
    // customer's data are copied from CLIENTI without any message.
    ASSERT_EQ(saveHeader(kOrders, true, entry(day(10, 2, 2026))), SaveOutcome::Saved);
    ASSERT_EQ(saveHeader(kOrders, true, entry(day(10, 2, 2026), "Contanti")), SaveOutcome::Saved);
    const auto stored = records(data::tables::ORDICLI);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].at("CODICE"), "         2");
    EXPECT_EQ(stored[1].at("NUMERO"), "2");
    EXPECT_EQ(stored[1].at("DATA"), "10/02/2026");
    EXPECT_EQ(stored[1].at("CLIENTE"), "ROSSI SPA");
    EXPECT_EQ(stored[1].at("RAGSOC1"), "Rossi S.p.A.");
    EXPECT_EQ(stored[1].at("CITTA"), "Milano");
    EXPECT_EQ(stored[1].at("PAGAMENTO"), "Contanti");
    // The rate 20.0 is read back as the text "20".
    EXPECT_EQ(stored[1].at("ALIQIVA"), "20");
    EXPECT_TRUE(m_user.said.empty());
    // After saving, the table is unlocked and every maintained index still matches its table.
    EXPECT_TRUE(tableFree());
    expectIndexesEqualTable(data::tables::ORDICLI);
}

// Every refusal shows its message, writes nothing and leaves the table free.
TEST_F(HeaderSave, RefusalsWriteNothing)
{
    const std::string outOfSequence = "Data fuori sequenza.";
    const std::string year = bora::ansi("Non è consentito modificare l'anno di un ordine.");
    const struct {
        const char* name;
        bool isNew;
        int standOnNumber;  // edits stand on this order
        bora::Date date;
        std::string message;
    } cases[] = {
        {"an order of the previous year once the year has orders", true, 0, day(31, 12, 2025), outOfSequence},
        {"a new order dated before the last", true, 0, day(4, 3, 2026), outOfSequence},
        {"an edit before the previous order's date", false, 2, day(1, 3, 2026), outOfSequence},
        {"an edit after the next order's date", false, 2, day(6, 3, 2026), outOfSequence},
        {"an edit into another year", false, 2, day(2, 3, 2027), year},
        {"an edit of the last order into an earlier year", false, 3, day(5, 3, 2025), year},
    };
    // The rows are written once and the snapshot is taken once; after every case the table must
    // still equal it.
    put(data::tables::ORDICLI,
        {rossi(1, day(2, 3, 2026)),
         rossi(2, day(4, 3, 2026)),
         rossi(3, day(5, 3, 2026))});
    const auto before = records(data::tables::ORDICLI);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_user.said.clear();
        // New orders open the list without standing on a record, while edits stand on the order
        // being changed.
        if (c.isNew)
            openTable(data::tables::ORDICLI);
        else
            standOn(c.standOnNumber);
        EXPECT_NE(saveHeader(kOrders, c.isNew, entry(c.date)), SaveOutcome::Saved);
        EXPECT_EQ(m_user.said, std::vector<std::string>{c.message});
        EXPECT_EQ(records(data::tables::ORDICLI), before);
        EXPECT_TRUE(tableFree());
        // Closing everything lets each case open the table afresh.
        data::CLOSEALL();
    }
}

// The neighbours' dates are allowed themselves; the number stays and the year's last order may
// move to any later day of the year.
TEST_F(HeaderSave, EditWithinTheNeighboursDatesIsSaved)
{
    put(data::tables::ORDICLI,
        {rossi(1, day(2, 3, 2026)),
         rossi(2, day(4, 3, 2026)),
         rossi(3, day(5, 3, 2026))});
    // Order 2 moves first to its previous neighbour's date and then to its next neighbour's date;
    // order 1 moves to 1 January and order 3 to 31 December. The moves build on one another, so
    // order 2 ends up on order 3's date of 5 March before order 3 moves.
    for (const auto& [number, date] : {std::pair{2, day(2, 3, 2026)}, std::pair{2, day(5, 3, 2026)},
                                       std::pair{1, day(1, 1, 2026)}, std::pair{3, day(31, 12, 2026)}}) {
        standOn(number);
        EXPECT_EQ(saveHeader(kOrders, false, entry(date)), SaveOutcome::Saved) << number;
        // The number is kept, and the edited order stays the current record.
        EXPECT_EQ(data::workspace().currentArea().fieldValue("NUMERO").number(), number);
        EXPECT_EQ(data::workspace().currentArea().fieldValue("DATA").date(), date);
        data::CLOSEALL();
    }
    EXPECT_TRUE(m_user.said.empty());
    expectIndexesEqualTable(data::tables::ORDICLI);
}

// After the customer moved, an edit asks whether to take the new address: cancel keeps the
// order's copy (the rest is saved), confirm takes the new one.
TEST_F(HeaderSave, CustomerDataAreUpdatedOnlyWhenConfirmed)
{
    openTable(data::tables::ORDICLI);
    // The order is saved with the customer's old address, and CLIENTI is then rebuilt with a new
    // address.
    ASSERT_EQ(saveHeader(kOrders, true, entry(day(10, 2, 2026))), SaveOutcome::Saved);
    data::CLOSEALL();
    emptyTable(data::tables::CLIENTI);
    put(data::tables::CLIENTI, {{{"CLIENTE", Value("ROSSI SPA")}, {"RAGSOC1", Value("Rossi S.p.A.")},
                                 {"INDIRIZZO", Value("Corso Italia 9")}, {"CITTA", Value("Torino")}}});
    const std::string question = "Aggiorno i dati del cliente?";

    // The queued false answers the single question that is asked.
    m_user.answers = {false};
    standOn(1);
    ASSERT_EQ(saveHeader(kOrders, false, entry(day(11, 2, 2026), "Contanti")), SaveOutcome::Saved);
    EXPECT_EQ(m_user.said, std::vector<std::string>{question});
    // The old city stays, while the payment from the same save is written.
    EXPECT_EQ(records(data::tables::ORDICLI)[0].at("CITTA"), "Milano");
    EXPECT_EQ(records(data::tables::ORDICLI)[0].at("PAGAMENTO"), "Contanti");
    data::CLOSEALL();

    // When the question is confirmed, the new address replaces the order's copy.
    m_user.answers = {true};
    standOn(1);
    ASSERT_EQ(saveHeader(kOrders, false, entry(day(11, 2, 2026))), SaveOutcome::Saved);
    EXPECT_EQ(records(data::tables::ORDICLI)[0].at("CITTA"), "Torino");
    EXPECT_EQ(records(data::tables::ORDICLI)[0].at("INDIRIZZO"), "Corso Italia 9");
}

} // namespace
} // namespace bora::documents
