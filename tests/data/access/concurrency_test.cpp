// SPDX-License-Identifier: MIT
// Two workstations on one data folder: this process and data_worker processes.
#include "data/access/data_folder.h"
#include "data/access/table_access.h"
#include "data/access/worker_process.h"
#include "core/ansi.h"
#include "kit/messages/popmsg.h"

#include <QProcess>
#include <QTimer>
#include <fstream>
#include <set>

namespace bora::data {
namespace {

using test::releaseWhenWaitBoxShows;
using test::Worker;

using Concurrency = test::DataFolder;

TEST_F(Concurrency, SharedOpenWaitsWhileAnotherHoldsTheTableExclusively)
{
    makeTable({"         1"});
    Worker worker({"hold", "ARTICOLI", "exclusive", "RELEASE1"});
    ASSERT_TRUE(worker.ready());
    kit::POPMSG({.text = std::string("Verifica archivi in corso...")});
    std::string seen;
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

} // namespace
} // namespace bora::data
