// SPDX-License-Identifier: MIT
// Two workstations on one data folder: this process and data_worker processes.
#include "data/access/data_folder.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/access/worker_process.h"
#include "data/views/views.h"
#include "core/ansi.h"
#include "kit/messages/popmsg.h"

#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

namespace bora::data {
namespace {

using test::releaseWhenWaitBoxShows;
using test::Worker;

// Adds to the temporary data folder two tables that worker processes open on their own.
class Concurrency : public test::DataFolder {
protected:
    // "MAGA": CODICE, NOME and QTA, three records with 100 in QTA, and its index files MAGA1
    // (codes) and MAGA2 (upper-case names).
    void makeStock()
    {
        auto& ws = workspace();
        ws.createTable("MAGA", {{"CODICE", 'C', 10, 0}, {"NOME", 'C', 20, 0}, {"QTA", 'N', 10, 0}});
        auto& area = ws.open("MAGA", {"", false, false});
        for (const char* code : {"         1", "         2", "         3"}) {
            area.append();
            area.putField("CODICE", bora::Value(std::string(code)));
            // NOME is "N100" plus the code's last character, e.g. "N1002" for record 2. The
            // increment worker later rewrites it as "N" and the quantity.
            area.putField("NOME", bora::Value("N100" + std::string(code).substr(9)));
            area.putField("QTA", bora::Value(100.0));
        }
        orderSet(area).create("MAGA1.NTX", "FIELD -> codice");
        // MAGA1 is keyed on CODICE and MAGA2 on UPPER(NOME), so key fields must be given to
        // expectIndexesEqualTheirTable in that order.
        orderSet(area).create("MAGA2.NTX", "UPPER( FIELD -> nome )");
        // Closing frees the files for the worker processes that open the table later.
        ws.close(area.number());
    }

    // "CLIENTI" with NOME: ROSSI, BIANCHI, RICCI.
    void makeCustomers()
    {
        auto& ws = workspace();
        ws.createTable("CLIENTI", {{"NOME", 'C', 20, 0}});
        auto& area = ws.open("CLIENTI", {"", false, false});
        for (const char* name : {"ROSSI", "BIANCHI", "RICCI"}) {
            area.append();
            area.putField("NOME", bora::Value(std::string(name)));
        }
        ws.close(area.number());
    }
};

// Every order of the area walks the records in the order of its key computed here from the
// records themselves, each record once.
void expectIndexesEqualTheirTable(dbf::workspace::WorkArea& area, const std::vector<std::string>& keyFields)
{
    auto& orders = orderSet(area);
    for (int number = 1; number <= orders.count(); ++number) {
        SCOPED_TRACE(keyFields[number - 1]);
        std::vector<std::pair<std::string, std::uint32_t>> expected;
        // Order 0 walks in record-number order, visiting each record once to compute its key.
        orders.setControlling(0);
        for (area.goTop(); !area.eof(); area.skip()) {
            std::string key = area.fieldValue(keyFields[number - 1]).text();
            // Upper-casing matches the UPPER key of MAGA2. Codes of digits and blanks are
            // unchanged by it.
            std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
            expected.emplace_back(key, area.recno());
        }
        // Sorting the pairs orders records by key, with equal keys in record-number order.
        std::sort(expected.begin(), expected.end());
        std::vector<std::uint32_t> wanted, walked;
        for (const auto& entry : expected)
            wanted.push_back(entry.second);
        orders.setControlling(number);
        for (area.goTop(); !area.eof(); area.skip())
            walked.push_back(area.recno());
        EXPECT_EQ(walked, wanted);
        // The key count must also match, so an index holding extra keys fails even when the walk
        // agrees.
        EXPECT_EQ(orders.keyCount(), wanted.size());
    }
}

TEST_F(Concurrency, SharedOpenWaitsWhileAnotherHoldsTheTableExclusively)
{
    makeTable({"         1"});
    Worker worker({"hold", "ARTICOLI", "exclusive", "RELEASE1"});
    ASSERT_TRUE(worker.ready());
    // The box opened first must come back once DBOPEN's own wait text has been shown and removed.
    kit::POPMSG({.text = std::string("Verifica archivi in corso...")});
    std::string seen;
    // The helper records in seen the wait text it reacted to and releases the worker through
    // RELEASE1. DBOPEN returns only after that.
    releaseWhenWaitBoxShows("E' in corso un'operazione di sistema...", "RELEASE1", seen);
    DBOPEN(true, "", "ARTICOLI");
    EXPECT_EQ(seen, "E' in corso un'operazione di sistema...");
    EXPECT_EQ(workspace().currentArea().alias(), "ARTICOLI");
    EXPECT_EQ(kit::waitBoxText(), "Verifica archivi in corso..."); // the remembered box is back
    kit::POPMSG();
    worker.finish();
}

TEST_F(Concurrency, ExclusiveOpenWaitsWhileAnyoneHasTheTableOpen)
{
    makeTable({});
    Worker worker({"hold", "ARTICOLI", "shared", "RELEASE2"});
    ASSERT_TRUE(worker.ready());
    std::string seen;
    releaseWhenWaitBoxShows("Spegnere tutti i terminali...", "RELEASE2", seen);
    // The last argument false asks for an exclusive open, which must wait while the worker holds
    // the table shared.
    DBOPEN(true, "", "ARTICOLI", "", false);
    EXPECT_EQ(seen, "Spegnere tutti i terminali...");
    EXPECT_EQ(kit::waitBox(), nullptr);
    worker.finish();
}

TEST_F(Concurrency, HeldRecordLockMakesAppendWaitBehindBusyBox)
{
    makeTable({"         1"});
    Worker worker({"hold", "ARTICOLI", "record", "RELEASE3"});
    ASSERT_TRUE(worker.ready());
    DBOPEN(true, "", "ARTICOLI");
    std::string seen;
    releaseWhenWaitBoxShows(bora::ansi("Il sistema è momentaneamente occupato..."), "RELEASE3", seen);
    // The worker holds a lock on record 1, so the append waits behind the busy box. Once released,
    // it takes the code after the only existing one.
    DBAPP();
    EXPECT_EQ(seen, bora::ansi("Il sistema è momentaneamente occupato..."));
    EXPECT_EQ(NEXTCODE(), "         2");
    EXPECT_EQ(kit::waitBox(), nullptr);
    worker.finish();
}

TEST_F(Concurrency, SimultaneousAppendsGetConsecutiveDistinctCodes)
{
    makeTable({});
    constexpr int kEach = 25;
    Worker a({"append", "ARTICOLI", QString::number(kEach)});
    Worker b({"append", "ARTICOLI", QString::number(kEach)});
    const QStringList codesA = a.finish();
    const QStringList codesB = b.finish();
    ASSERT_EQ(codesA.size(), kEach);
    ASSERT_EQ(codesB.size(), kEach);
    std::set<int> codes;
    for (const QString& c : codesA + codesB)
        codes.insert(c.trimmed().toInt());
    // 50 distinct codes with smallest 1 and largest 50 means exactly 1 through 50, none repeated
    // or skipped.
    EXPECT_EQ(codes.size(), 2u * kEach);
    EXPECT_EQ(*codes.begin(), 1);
    EXPECT_EQ(*codes.rbegin(), 2 * kEach);

    DBOPEN(true, "", "ARTICOLI");
    auto& area = workspace().currentArea();
    std::set<std::string> stored;
    for (area.goTop(); !area.eof(); area.skip())
        stored.insert(area.fieldValue("CODICE").text());
    EXPECT_EQ(stored.size(), 2u * kEach);
}

// Lock, then read, then write: each worker adds 1 under the record lock, as a stock movement
// does, and renames the record after the new quantity, which moves its key in the name index.
TEST_F(Concurrency, LockedIncrementsOfSeveralProcessesAddUpAndIndexesEqualTheTable)
{
    makeStock();
    constexpr int kWorkers = 4;
    constexpr int kEach = 100;
    std::vector<std::unique_ptr<Worker>> workers;
    for (int i = 0; i < kWorkers; ++i)
        workers.push_back(std::make_unique<Worker>(QStringList{"increment", "MAGA", "         2", QString::number(kEach)}));
    for (auto& worker : workers)
        EXPECT_EQ(worker->finish(), QStringList{"done"});

    DBOPEN(true, "", "MAGA");
    ORDADD("MAGA1");
    ORDADD("MAGA2");
    auto& area = workspace().currentArea();
    area.goTo(2);
    EXPECT_EQ(area.fieldValue("QTA").number(), 100.0 + kWorkers * kEach);
    // NOME is padded to 20 characters, so only the first four are compared.
    EXPECT_EQ(area.fieldValue("NOME").text().substr(0, 4), "N" + std::to_string(100 + kWorkers * kEach));
    expectIndexesEqualTheirTable(area, {"CODICE", "NOME"});
}

// The same work area number in two runs on one data folder: each run has its own view file.
TEST_F(Concurrency, ViewsOfTwoRunsInTheSameWorkAreaStayApart)
{
    makeCustomers();
    Worker other({"view", "CLIENTI", "NOME = 'R'", "RELEASE4"});
    // The worker prints its view file's name before "ready".
    const QString otherFile = other.line();
    ASSERT_EQ(other.line(), "ready");

    workspace().select(1);
    DBOPEN(false, "", "CLIENTI");
    DBSETVIEW(nullptr, "NOME = 'B'", {}, true);
    // Both runs use work area 1, yet their view files must differ.
    EXPECT_NE(viewIndexFile(1), otherFile.toLatin1().toStdString());
    CLOSEALL(); // this run's files only
    // CLOSEALL removes only this run's view files, and the other run's file survives.
    EXPECT_TRUE(std::filesystem::exists(otherFile.toLatin1().toStdString()));

    std::ofstream("RELEASE4") << "go";
    // The other run's view still yields ROSSI and RICCI after this run has closed.
    EXPECT_EQ(other.finish(), QStringList{"ROSSI,RICCI"});
}

// Files of a run that crashed go at the next cleanup; those of a live run stay.
TEST_F(Concurrency, CleanupRemovesTheViewFilesOfEndedRunsOnly)
{
    makeCustomers();
    Worker crashed({"view", "CLIENTI", "NOME = 'R'", "NEVER"});
    const std::string crashedFile = crashed.line().toLatin1().toStdString();
    ASSERT_EQ(crashed.line(), "ready");
    // Killed while waiting on a file never written, its view file is left with no live run.
    crashed.kill();
    Worker live({"view", "CLIENTI", "NOME = 'B'", "RELEASE5"});
    const std::string liveFile = live.line().toLatin1().toStdString();
    ASSERT_EQ(live.line(), "ready");
    // A view-style name carrying no run must also be removed by cleanup.
    std::ofstream("\x7FVIEW3.NTX") << "x"; // a name of an earlier version: no run

    removeEndedRunViewFiles(".");
    EXPECT_FALSE(std::filesystem::exists(crashedFile));
    EXPECT_FALSE(std::filesystem::exists("\x7FVIEW3.NTX"));
    EXPECT_TRUE(std::filesystem::exists(liveFile));
    std::ofstream("RELEASE5") << "go";
    EXPECT_EQ(live.finish(), QStringList{"BIANCHI"});

    // Once the live run has ended, a second cleanup leaves no view file in the folder.
    removeEndedRunViewFiles(".");
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_FALSE(isViewFileName(entry.path().filename().string())) << entry.path();
}

} // namespace
} // namespace bora::data
