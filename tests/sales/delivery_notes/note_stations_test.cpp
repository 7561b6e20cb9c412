// SPDX-License-Identifier: MIT
// Several workstations working on delivery notes at once, each a process of its own on one data
// folder: transfers racing for the same order rows, an edit racing a delete, rows added to a note
// being deleted, numbering, and a transfer killed halfway.
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema.h"
#include "data/schema/schema_names.h"
#include "documents/document_folder.h"
#include "documents/order_flags.h"
#include "sales/delivery_notes/delivery_note_kind.h"
#include "support/child_process.h"
#include "support/record_values.h"

#include <fstream>
#include <map>
#include <memory>
#include <set>

namespace bora::sales::delivery_notes {
namespace {

using bora::test::code;
using namespace bora::documents::test;
namespace tables = data::tables;

class Station : public bora::test::ChildProcess {
public:
    explicit Station(const QStringList& arguments) : ChildProcess(BORA_NOTE_STATION, arguments) {}
};

constexpr int kStock = 50000;

class NoteStations : public DocumentFolder {
protected:
    void SetUp() override
    {
        DocumentFolder::SetUp();
        put(tables::MAGAZZINO, {{{"TIPO", Value("P")}, {"PRODOTTO", Value("VITE")}, {"GIACENZA", Value(kStock)}}});
        put(tables::CLIENTI, {{{"CLIENTE", Value("ROSSI")}}});
    }
    QString file(const char* name) const { return m_dir.filePath(name); }
    void touch(const QString& name) { std::ofstream(name.toStdString()) << "go"; }
    int stock() { return std::stoi(records(tables::MAGAZZINO).at(0).at("GIACENZA")); }
    int quantities(std::string_view table)
    {
        int sum = 0;
        for (const auto& row : records(table))
            sum += std::stoi(row.at("QUANTITA"));
        return sum;
    }
    void notes(int count)
    {
        std::vector<Record> headers;
        for (int n = 1; n <= count; ++n)
            headers.push_back({{"NUMERO", Value(n)}, {"DATA", Value(day(n, 3, 2026))}, {"CLIENTE", Value("ROSSI")}});
        put(tables::DDTCLI, headers);
    }
    // count open order rows of VITE for ROSSI (quantities 1, 2, 3, 1...).
    void orderRows(int count)
    {
        put(tables::ORDICLI, {{{"NUMERO", Value(1)}, {"DATA", Value(day(1, 2, 2026))}, {"CLIENTE", Value("ROSSI")}}});
        std::vector<Record> rows;
        for (int k = 0; k < count; ++k)
            rows.push_back({{"ORDINE", Value(code(1))}, {"QUANTITA", Value(k % 3 + 1)}, {"PRODOTTO", Value("VITE")},
                            {"DDT", Value(false)}, {"FATTURA", Value(false)}});
        put(tables::ORDICLID, rows);
    }
    // Every note row taken over from an order row names a distinct one, flagged delivered.
    std::set<std::string> expectDeliveredOnce()
    {
        std::set<std::string> delivered;
        for (const auto& row : records(tables::DDTCLID))
            if (!row.at("ORDDETT").empty()) {
                EXPECT_TRUE(delivered.insert(row.at("ORDDETT")).second) << "order row " << row.at("ORDDETT") << " twice";
            }
        for (const auto& row : records(tables::ORDICLID))
            if (delivered.contains(row.at("CODICE"))) {
                EXPECT_EQ(row.at("DDT"), "T") << row.at("CODICE");
            }
        return delivered;
    }
    void expectIndexes()
    {
        for (std::string_view table : {tables::DDTCLI, tables::DDTCLID, tables::ORDICLID, tables::MAGAZZINO})
            expectIndexesEqualTable(table);
    }
};

// Two workstations take over the same 100 open order rows at once, each into its own note, from
// lists set before either began: every order row is delivered exactly once and the stock went
// down by exactly what the notes hold.
TEST_F(NoteStations, TwoStationsTransferringTheSameRowsDeliverEachOnce)
{
    notes(2);
    orderRows(100);
    const QString go = file("go");
    Station a({go, "transfer", "1"}), b({go, "transfer", "2"});
    ASSERT_TRUE(a.ready());
    ASSERT_TRUE(b.ready());
    touch(go);
    int done = 0;
    for (Station* station : {&a, &b})
        for (const QString& line : station->finish(120000))
            done += line.startsWith("done ");
    EXPECT_EQ(done, 100);
    EXPECT_EQ(expectDeliveredOnce().size(), 100u);
    EXPECT_EQ(records(tables::DDTCLID).size(), 100u);
    EXPECT_EQ(stock(), kStock - quantities(tables::ORDICLID));
    expectIndexes();
}

// One workstation edits every row of a note three times while another deletes them: no row comes
// back, and the stock is as before the note.
TEST_F(NoteStations, AnEditRacingADeleteBringsNoRowBack)
{
    notes(1);
    std::vector<Record> rows(40, {{"DDT", Value(code(1))}, {"QUANTITA", Value(2)}, {"PRODOTTO", Value("VITE")}});
    put(tables::DDTCLID, rows);
    emptyTable(tables::MAGAZZINO);
    put(tables::MAGAZZINO, {{{"TIPO", Value("P")}, {"PRODOTTO", Value("VITE")}, {"GIACENZA", Value(kStock - 80)}}});
    const QString go = file("go");
    Station editor({go, "edit", "1", "3"}), remover({go, "delrows", "1"});
    ASSERT_TRUE(editor.ready());
    ASSERT_TRUE(remover.ready());
    touch(go);
    EXPECT_EQ(editor.finish(120000).size(), 120);
    EXPECT_EQ(remover.finish(120000).size(), 40);
    EXPECT_TRUE(records(tables::DDTCLID).empty());
    EXPECT_EQ(stock(), kStock);
    expectIndexes();
}

// A workstation deletes a note while another adds rows to it: no row is left without its note,
// and the stock is as before.
TEST_F(NoteStations, RowsAddedToANoteBeingDeletedLeaveNoOrphan)
{
    notes(1);
    const QString go = file("go"), del = file("del");
    Station adder({go, "addrows", "1", "2000"}), remover({del, "delnote", "1"});
    ASSERT_TRUE(adder.ready());
    ASSERT_TRUE(remover.ready());
    touch(go);
    for (int k = 0; k < 20; ++k)
        ASSERT_EQ(adder.line(), "row");
    touch(del);
    EXPECT_EQ(remover.line(), "deleted");
    const QStringList rest = adder.finish(120000);
    ASSERT_FALSE(rest.isEmpty());
    EXPECT_EQ(rest.back(), "gone");
    EXPECT_TRUE(records(tables::DDTCLI).empty());
    EXPECT_TRUE(records(tables::DDTCLID).empty());
    EXPECT_EQ(stock(), kStock);
    expectIndexes();
}

// Four workstations add 100 notes each at once: numbers 1..400 without gap or repeat.
TEST_F(NoteStations, FourStationsNumberFourHundredNotes)
{
    const QString go = file("go");
    std::vector<std::unique_ptr<Station>> stations;
    for (int s = 0; s < 4; ++s) {
        stations.push_back(std::make_unique<Station>(QStringList{go, "add", "100", "2026"}));
        ASSERT_TRUE(stations.back()->ready());
    }
    touch(go);
    std::set<int> numbers;
    for (auto& station : stations)
        for (const QString& line : station->finish(240000))
            EXPECT_TRUE(numbers.insert(line.section(' ', 1).toInt()).second) << line.toStdString();
    ASSERT_EQ(numbers.size(), 400u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 400);
    EXPECT_EQ(records(tables::DDTCLI).size(), 400u);
    expectIndexesEqualTable(tables::DDTCLI);
}

// A workstation killed in the middle of "Tutti": what it reported stays delivered, and after the
// next start a second transfer delivers every order row, none twice.
TEST_F(NoteStations, KilledTransferDeliversNoRowTwice)
{
    notes(2);
    orderRows(300);
    const QString go = file("go");
    Station first({go, "transfer", "1"});
    ASSERT_TRUE(first.ready());
    touch(go);
    QStringList reported;
    while (reported.size() < 30)
        reported << first.line();
    first.kill();
    EXPECT_TRUE(first.killed());
    // As the next start of the program: an index a killed writer left behind is rebuilt, and an
    // order row flagged without its note row (killed between the two) is offered again.
    ASSERT_TRUE(data::CREATEDB(data::kTables));
    data::CLOSEALL();
    const documents::DocumentKind* kinds[] = {&kDeliveryNotes};
    ASSERT_TRUE(documents::clearOrphanOrderFlags(kinds).has_value());
    const std::set<std::string> deliveredBefore = expectDeliveredOnce();
    for (const auto& row : records(tables::ORDICLID))
        EXPECT_EQ(row.at("DDT") == "T", deliveredBefore.contains(row.at("CODICE"))) << row.at("CODICE");
    expectIndexes();

    Station second({file("again"), "transfer", "2"});
    ASSERT_TRUE(second.ready());
    touch(file("again"));
    EXPECT_FALSE(second.finish(120000).isEmpty());
    const std::set<std::string> delivered = expectDeliveredOnce();
    EXPECT_EQ(delivered.size(), 300u) << "every order row is delivered in the end";
    for (const QString& line : reported)
        if (line.startsWith("done ")) {
            EXPECT_TRUE(delivered.contains(line.mid(5).rightJustified(10).toStdString())) << line.toStdString();
        }
    expectIndexes();
}

} // namespace
} // namespace bora::sales::delivery_notes
