// SPDX-License-Identifier: MIT
// Sharing modes and lock rules between real processes: this test and dbf_station helpers.
#include "core/error.h"
#include "dbf/support/station.h"
#include "dbf/support/table_fixtures.h"
#include "dbf/support/temp_dir.h"
#include "dbf/workspace/workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace bora::dbf::workspace {
namespace {

using testing::Station;
using testing::TempDir;
using testing::errorOf;

class Concurrency : public ::testing::Test {
protected:
    void SetUp() override
    {
        Workspace ws;
        ws.createTable(dir.file("T"), testing::sampleFieldsWithoutMemo());
        auto& area = ws.open(dir.file("T"), {.shared = false});
        for (int i = 1; i <= 3; ++i) {
            area.append();
            area.putField("NAME", Value(std::to_string(i)));
        }
    }
    std::string path() const { return dir.file("T.DBF"); }
    WorkArea& openHere(bool shared = true) { return ws.open(path(), {.shared = shared}); }

    TempDir dir;
    Workspace ws;
};

TEST_F(Concurrency, SharingModesAcrossProcesses)
{
    Station other;
    ASSERT_EQ(other.ask("open " + path() + " exclusive"), "ok");
    const ErrorInfo shared = errorOf([&] { openHere(); });
    EXPECT_EQ(shared.genCode, gencode::kOpen);
    EXPECT_EQ(shared.osCode, oscode::kSharingViolation);
    EXPECT_TRUE(shared.canDefault);
    ASSERT_EQ(other.ask("close"), "ok");

    openHere();
    // Exclusive elsewhere while this process has it open: refused with the same retryable error.
    EXPECT_EQ(other.ask("open " + path() + " exclusive"), "error 21 32 1");
    EXPECT_EQ(other.ask("open " + path() + " shared"), "ok");
    ws.closeAll();
    const ErrorInfo exclusive = errorOf([&] { openHere(false); });
    EXPECT_EQ(exclusive.osCode, oscode::kSharingViolation);
    ASSERT_EQ(other.ask("close"), "ok");
    openHere(false);
}

TEST_F(Concurrency, RecordAndFileLocksExcludeEachOther)
{
    Station other;
    ASSERT_EQ(other.ask("open " + path() + " shared"), "ok");
    auto& here = openHere();

    ASSERT_EQ(other.ask("lockrec 1"), "true");
    EXPECT_FALSE(here.lockRecord(1));
    EXPECT_TRUE(here.lockRecord(2));
    EXPECT_EQ(other.ask("lockfile"), "false");  // refused while record 2 is locked here...
    EXPECT_TRUE(here.lockRecord(1));             // ...after releasing the station's own record 1
    EXPECT_EQ(here.lockedRecords(), std::set<std::uint32_t>{1});
    ASSERT_TRUE(here.lockFile());
    EXPECT_EQ(other.ask("lockrec 3"), "false");
    EXPECT_EQ(other.ask("append"), "error 40 0 1");  // the append lock is covered by the file lock
    here.unlockAll();
    EXPECT_EQ(other.ask("append"), "ok 4");
    EXPECT_FALSE(here.lockRecord(4));  // the new record stays locked by its author
}

// The data layer appends under the file lock (DBAPP), so a record lock held by one station
// and an append by another wait for each other; the new record's code (NEXTCODE) is read
// under the same lock.
TEST_F(Concurrency, RecordLockAndAppendBlockEachOther)
{
    Station other;
    ASSERT_EQ(other.ask("open " + path() + " shared"), "ok");
    auto& here = openHere();
    ASSERT_TRUE(here.lockRecord(2));
    EXPECT_EQ(other.ask("dbapp"), "false");
    here.unlockAll();
    EXPECT_EQ(other.ask("dbapp"), "ok 4");
    EXPECT_FALSE(here.lockRecord(1));  // the appending station keeps the file lock
    const ErrorInfo append = errorOf([&] { here.append(); });
    EXPECT_EQ(append.genCode, gencode::kAppendLock);
    EXPECT_TRUE(append.canDefault);
    ASSERT_EQ(other.ask("unlock"), "ok");
    here.append();
    EXPECT_EQ(here.recno(), 5u);
}

TEST_F(Concurrency, CommittedRecordIsReadOnTheNextNavigation)
{
    Station other;
    ASSERT_EQ(other.ask("open " + path() + " shared"), "ok");
    auto& here = openHere();
    here.goTo(2);
    ASSERT_EQ(other.ask("lockrec 2"), "true");
    ASSERT_EQ(other.ask("put 2 NAME changed"), "ok");
    here.skip(0);
    EXPECT_EQ(here.fieldValue("NAME").text(), "changed   ");
    here.goBottom();
    ASSERT_EQ(other.ask("append"), "ok 4");
    here.skip();  // past the count seen so far: read again
    EXPECT_FALSE(here.eof());
    EXPECT_EQ(here.recno(), 4u);
    ASSERT_EQ(other.ask("append"), "ok 5");
    EXPECT_EQ(here.recordCount(), 5u);
    here.goTo(5);
    EXPECT_FALSE(here.eof());
}

// Lock, then read, then write: a buffer read before the lock must not be written back.
TEST_F(Concurrency, EveryLockRereadsWhatAnotherStationWroteMeanwhile)
{
    struct Case {
        const char* name;
        bool fileLock;
    };
    for (const Case c : {Case{"record lock", false}, Case{"file lock", true}}) {
        SCOPED_TRACE(c.name);
        Station other;
        ASSERT_EQ(other.ask("open " + path() + " shared"), "ok");
        auto& here = openHere();
        here.goTo(2);
        ASSERT_EQ(here.fieldValue("NAME").text(), "2         ");
        ASSERT_EQ(other.ask("lockrec 2"), "true");
        ASSERT_EQ(other.ask("put 2 NAME other"), "ok");
        ASSERT_EQ(other.ask("unlock"), "ok");
        ASSERT_TRUE(c.fileLock ? here.lockFile() : here.lockRecord());
        EXPECT_EQ(here.fieldValue("NAME").text(), "other     ");
        // The amount is written on the fresh record: the other station's name stays.
        here.putField("AMOUNT", Value(5.0));
        here.unlockAll();
        here.goTo(2);
        EXPECT_EQ(here.fieldValue("NAME").text(), "other     ");
        EXPECT_EQ(here.fieldValue("AMOUNT").number(), 5.0);
        ws.closeAll();
        ASSERT_EQ(other.ask("lockrec 2"), "true");  // the name as it was, for the next case
        ASSERT_EQ(other.ask("put 2 NAME 2"), "ok");
    }
}

TEST_F(Concurrency, LocksAreFreedOnCloseAndWhenAStationCrashes)
{
    Station other;
    ASSERT_EQ(other.ask("open " + path() + " shared"), "ok");
    ASSERT_EQ(other.ask("lockrec 2"), "true");
    auto& here = openHere();
    EXPECT_FALSE(here.lockRecord(2));
    ASSERT_EQ(other.ask("close"), "ok");
    EXPECT_TRUE(here.lockRecord(2));
    here.unlockAll();

    ASSERT_EQ(other.ask("open " + path() + " shared"), "ok");
    ASSERT_EQ(other.ask("lockfile"), "true");
    EXPECT_FALSE(here.lockRecord(1));
    other.kill();
    EXPECT_TRUE(here.lockFile());
}

TEST_F(Concurrency, TwoProcessesAppendingAtOnceLoseNoRecord)
{
    constexpr int kEach = 400;
    Station a;
    Station b;
    ASSERT_EQ(a.ask("open " + path() + " shared"), "ok");
    ASSERT_EQ(b.ask("open " + path() + " shared"), "ok");
    a.send("appendmany " + std::to_string(kEach) + " A");
    b.send("appendmany " + std::to_string(kEach) + " B");
    ASSERT_EQ(a.receive(std::chrono::seconds(60)), "ok");
    ASSERT_EQ(b.receive(std::chrono::seconds(60)), "ok");

    auto& here = openHere();
    EXPECT_EQ(here.recordCount(), 3u + 2 * kEach);
    std::set<std::string> names;
    for (here.goTop(); !here.eof(); here.skip()) {
        std::string name = here.fieldValue("NAME").text();
        names.insert(name.substr(0, name.find(' ')));
    }
    EXPECT_EQ(names.size(), 3u + 2 * kEach);
    for (int i = 1; i <= kEach; ++i)
        ASSERT_TRUE(names.contains("A" + std::to_string(i)) && names.contains("B" + std::to_string(i))) << i;
}

TEST_F(Concurrency, CodesAllocatedUnderTheFileLockAreUnique)
{
    constexpr int kEach = 40;
    Station a;
    Station b;
    ASSERT_EQ(a.ask("open " + path() + " shared"), "ok");
    ASSERT_EQ(b.ask("open " + path() + " shared"), "ok");
    a.send("nextcodes " + std::to_string(kEach));
    b.send("nextcodes " + std::to_string(kEach));
    std::multiset<int> codes;
    for (Station* s : {&a, &b}) {
        std::istringstream answer(s->receive(std::chrono::seconds(60)));
        std::string ok;
        answer >> ok;
        ASSERT_EQ(ok, "ok");
        for (int code; answer >> code;)
            codes.insert(code);
    }
    ASSERT_EQ(codes.size(), 2u * kEach);
    int expected = 4;  // after the three records of the fixture
    for (int code : codes)
        EXPECT_EQ(code, expected++);
}

} // namespace
} // namespace bora::dbf::workspace
