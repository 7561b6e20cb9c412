// SPDX-License-Identifier: MIT
// Several workstations working on one purchase document at once, each a process of its own on one
// data folder: "Accompagnatoria" ticked and cleared by two stations, rows saved while the box
// changes, a station killed while the box moves the rows' stock, and two stations saving the rows
// of one supplier delivery note.
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema.h"
#include "data/schema/schema_names.h"
#include "documents/document_folder.h"
#include "support/child_process.h"
#include "support/record_values.h"

#include <QThread>
#include <fstream>

namespace bora::purchases::invoices {
namespace {

using bora::test::code;
using namespace bora::documents::test;
namespace tables = data::tables;

class Station : public bora::test::ChildProcess {
public:
    explicit Station(const QStringList& arguments) : ChildProcess(BORA_SUPPLIER_INVOICE_STATION, arguments) {}
};

constexpr int kStock = 1000;

class SupplierInvoiceStations : public DocumentFolder {
protected:
    void SetUp() override
    {
        DocumentFolder::SetUp();
        put(tables::MAGAZZINO, {{{"TIPO", Value("P")}, {"PRODOTTO", Value("VITE")}, {"GIACENZA", Value(kStock)}}});
        put(tables::FORNITORI, {{{"FORNITORE", Value("VERDI")}}});
        put(tables::LISTFOR, {{{"FORNITORE", Value(code(1))}, {"PRODOTTO", Value("VITE")}}});
        put(tables::FATTFOR, {{{"NUMERO", Value(7)}, {"DATA", Value(day(3, 3, 2026))}, {"FORNITORE", Value("VERDI")},
                               {"ACCOMP", Value(false)}}});
    }
    void rows(int count, int quantity)
    {
        put(tables::FATTFORD, std::vector<Record>(static_cast<std::size_t>(count),
                                                  {{"FATTURA", Value(code(1))}, {"QUANTITA", Value(quantity)},
                                                   {"PRODOTTO", Value("VITE")}}));
    }
    QString file(const char* name) const { return m_dir.filePath(name); }
    void touch(const QString& name) { std::ofstream(name.toStdString()) << "go"; }
    int stock() { return std::stoi(records(tables::MAGAZZINO).at(0).at("GIACENZA")); }
    bool accompanying() { return records(tables::FATTFOR).at(0).at("ACCOMP") == "T"; }
    int quantities()
    {
        int sum = 0;
        for (const auto& row : records(tables::FATTFORD))
            sum += std::stoi(row.at("QUANTITA"));
        return sum;
    }
    // The stock holds the invoice's rows exactly when the stored box says so.
    void expectStockFollowsTheBox()
    {
        EXPECT_EQ(stock(), kStock + (accompanying() ? quantities() : 0)) << "box " << accompanying();
        for (std::string_view table : {tables::FATTFOR, tables::FATTFORD, tables::MAGAZZINO})
            expectIndexesEqualTable(table);
    }
};

// Two workstations tick and clear the box of an invoice of 20 rows, each starting from the other
// state, so that most saves of one find the box as the other left it: the stock always ends as
// the stored box says, never loaded twice.
TEST_F(SupplierInvoiceStations, TwoStationsTogglingTheBoxMoveEachRowOnce)
{
    rows(20, 3);
    const QString go = file("go");
    Station a({go, "toggle", "7", "40", "1"}), b({go, "toggle", "7", "41", "0"});
    ASSERT_TRUE(a.ready());
    ASSERT_TRUE(b.ready());
    touch(go);
    for (Station* station : {&a, &b})
        EXPECT_FALSE(station->finish(300000).isEmpty());
    expectStockFollowsTheBox();
}

// Rows saved by one workstation while another ticks and clears the box: each row save and each
// box change sees the other whole, so the stock holds the rows' final quantities exactly when the
// box is ticked.
TEST_F(SupplierInvoiceStations, RowsSavedWhileTheBoxChangesKeepTheStockExact)
{
    rows(10, 2);
    const QString go = file("go");
    Station box({go, "toggle", "7", "30", "1"}), editor({go, "rows", "7", "4"});
    ASSERT_TRUE(box.ready());
    ASSERT_TRUE(editor.ready());
    touch(go);
    for (Station* station : {&box, &editor})
        EXPECT_FALSE(station->finish(300000).isEmpty());
    expectStockFollowsTheBox();
}

// A workstation killed while ticking the box of an invoice of 400 rows: the box was stored before
// the rows' stock moved, so the next start shows it ticked with the stock loaded up to the row
// where the process stopped; saving the ticked box again moves nothing more (no row is loaded
// twice), and clearing it takes out every row, leaving the stock at most where it began.
TEST_F(SupplierInvoiceStations, AStationKilledWhileTheBoxMovesStockMovesNothingTwiceOnRetry)
{
    rows(400, 1);
    Station victim({"-", "toggle", "7", "1", "1"});
    ASSERT_TRUE(victim.ready());
    for (int polls = 0; polls < 20000 && stock() == kStock; ++polls)
        QThread::usleep(200);
    victim.kill();
    ASSERT_TRUE(victim.killed());
    // As the next start of the program: an index the killed writer left behind is rebuilt.
    ASSERT_TRUE(data::CREATEDB(data::kTables));
    data::CLOSEALL();
    const int loaded = stock() - kStock;
    RecordProperty("loaded", loaded);
    EXPECT_GE(loaded, 0);
    EXPECT_LE(loaded, 400);
    EXPECT_TRUE(accompanying()) << "the box is stored first";

    Station retry({"-", "toggle", "7", "1", "1"});
    ASSERT_TRUE(retry.ready());
    EXPECT_FALSE(retry.finish(120000).isEmpty());
    EXPECT_EQ(stock(), kStock + loaded) << "saving the ticked box again moves nothing";
    Station clear({"-", "toggle", "7", "1", "0"});
    ASSERT_TRUE(clear.ready());
    EXPECT_FALSE(clear.finish(120000).isEmpty());
    EXPECT_EQ(stock(), kStock + loaded - 400);
    for (std::string_view table : {tables::FATTFOR, tables::FATTFORD, tables::MAGAZZINO})
        expectIndexesEqualTable(table);
}

// Two workstations save the same 20 rows of one supplier delivery note at once, each with its own
// quantities: every save takes out what the row held under its lock, so the stock ends holding
// exactly the rows' final quantities.
TEST_F(SupplierInvoiceStations, TwoStationsSavingRowsOfOneDeliveryNoteKeepTheStockExact)
{
    put(tables::DDTFOR, {{{"NUMERO", Value(31)}, {"DATA", Value(day(3, 3, 2026))}, {"FORNITORE", Value("VERDI")}}});
    put(tables::DDTFORD, std::vector<Record>(20, {{"DDT", Value(code(1))}, {"QUANTITA", Value(0)},
                                                  {"PRODOTTO", Value("VITE")}}));
    const QString go = file("go");
    Station a({go, "noterows", "31", "5"}), b({go, "noterows", "31", "7"});
    ASSERT_TRUE(a.ready());
    ASSERT_TRUE(b.ready());
    touch(go);
    for (Station* station : {&a, &b})
        EXPECT_EQ(station->finish(300000).count("saved"), station == &a ? 100 : 140);
    int held = 0;
    for (const auto& row : records(tables::DDTFORD))
        held += std::stoi(row.at("QUANTITA"));
    EXPECT_EQ(stock(), kStock + held);
    for (std::string_view table : {tables::DDTFORD, tables::MAGAZZINO})
        expectIndexesEqualTable(table);
}

} // namespace
} // namespace bora::purchases::invoices
