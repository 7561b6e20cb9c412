// SPDX-License-Identifier: MIT
// Workspace: areas and aliases, the area guard, sharing modes and lock rules between two
// workspaces of one process (each opening is its own lock owner, like a workstation).
#include "core/error.h"
#include "dbf/io/faulty_file.h"
#include "dbf/support/table_fixtures.h"
#include "dbf/support/temp_dir.h"
#include "dbf/workspace/workspace.h"
#include "dbf/workspace/workspace_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace bora::dbf::workspace {
namespace {

using testing::sampleFields;
using testing::TempDir;
using testing::errorOf;

struct TwoStations {
    TempDir dir;
    Workspace a;
    Workspace b;
    // Builds T with `records` rows whose NAME is "R1", "R2" and so on, through an exclusive open
    // by a. closeAll then releases it so the tests' later shared opens by a and b start free. With
    // the default of 3, record 4 does not exist, which the lock tests rely on.
    TwoStations(int records = 3)
    {
        a.createTable(dir.file("T"), sampleFields());
        auto& area = a.open(dir.file("T"), {.shared = false});
        for (int i = 1; i <= records; ++i) {
            area.append();
            area.putField("NAME", Value("R" + std::to_string(i)));
        }
        a.closeAll();
    }
    // openA and openB use the default options, and two of them succeed side by side, as the
    // sharing test shows ("shared + shared").
    WorkArea& openA() { return a.open(dir.file("T")); }
    WorkArea& openB() { return b.open(dir.file("T")); }
};

TEST(Workspace, AreasAliasesAndSelection)
{
    TwoStations s;
    Workspace& ws = s.a;
    EXPECT_EQ(ws.current(), nullptr);
    // The file is named in lowercase, yet the expected alias is "T", so the alias is taken
    // uppercased from the file name.
    auto& first = ws.open(s.dir.file("t"));
    EXPECT_EQ(first.number(), 1);
    EXPECT_EQ(first.alias(), "T");
    // The same table may be open twice in one workspace under another alias. The new area gets
    // number 2 and becomes current.
    auto& second = ws.open(s.dir.file("T"), {.alias = "t_"});
    EXPECT_EQ(second.number(), 2);
    EXPECT_EQ(ws.currentNumber(), 2);
    EXPECT_TRUE(ws.select("T"));
    EXPECT_EQ(ws.currentNumber(), 1);
    EXPECT_FALSE(ws.select("NONE"));
    // Alias lookup ignores case: "T_" finds the area opened as "t_".
    EXPECT_EQ(ws.area("T_"), &second);

    // Opening again under the alias T, which area 1 already uses, is refused with kOpen.
    // lowestFreeArea still being 3 shows the failed open took no area.
    const ErrorInfo dup = errorOf([&] { ws.open(s.dir.file("T")); });
    EXPECT_EQ(dup.genCode, gencode::kOpen);
    EXPECT_EQ(ws.lowestFreeArea(), 3);

    // Closing area 1 keeps area 1 selected, so current() returns nullptr until something else is
    // selected.
    ws.close(1);
    EXPECT_EQ(ws.currentNumber(), 1);  // the number stays selected, now empty
    EXPECT_EQ(ws.current(), nullptr);
    EXPECT_EQ(ws.lowestFreeArea(), 1);
    ws.select(2);
    // Passing false as the third argument opens into the selected area 2 instead of a free one.
    // The earlier alias T_ then no longer resolves.
    auto& reopened = ws.open(s.dir.file("T"), {.alias = "OTHER"}, false);  // into the current area
    EXPECT_EQ(reopened.number(), 2);
    EXPECT_EQ(ws.area("T_"), nullptr);
    EXPECT_TRUE(ws.close("OTHER"));
}

// The guard records the selection when it is built. The test expects it to restore that selection
// on scope exit even though the exception leaves the block.
TEST(Workspace, AreaGuardReselectsAlsoWhenAnExceptionPasses)
{
    TwoStations s;
    Workspace& ws = s.a;
    ws.open(s.dir.file("T"));
    try {
        AreaGuard guard(ws);
        // Moves the selection to a free area and opens into it, so there is a different selection
        // for the guard to undo.
        ws.select(ws.lowestFreeArea());
        ws.open(s.dir.file("T"), {.alias = "TEMP"}, false);
        throw std::runtime_error("interrupted");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ws.currentNumber(), 1);
    EXPECT_EQ(ws.currentArea().alias(), "T");
}

TEST(Workspace, SharingModesRefuseWithARetryableError)
{
    TwoStations s;
    // The exclusive open by a is made after the fixture closed everything. b's shared open must
    // then fail with a sharing violation that canDefault marks as retryable.
    s.a.open(s.dir.file("T"), {.shared = false});
    const ErrorInfo refused = errorOf([&] { s.openB(); });
    EXPECT_EQ(refused.genCode, gencode::kOpen);
    EXPECT_EQ(refused.osCode, oscode::kSharingViolation);
    EXPECT_TRUE(refused.canDefault);
    s.a.closeAll();

    s.openA();
    s.openB();  // shared + shared
    Workspace c;
    // A third workspace is refused exclusive access while a and b each hold a shared opening.
    const ErrorInfo exclusive = errorOf([&] { c.open(s.dir.file("T"), {.shared = false}); });
    EXPECT_EQ(exclusive.osCode, oscode::kSharingViolation);
    EXPECT_TRUE(exclusive.canDefault);
    s.a.closeAll();
    s.b.closeAll();
    c.open(s.dir.file("T"), {.shared = false});  // free again once everybody closed
}

// A new record lock releases the same area's earlier record locks. A failed lockFile also drops
// the caller's own record locks.
TEST(Workspace, RecordLockRules)
{
    TwoStations s;
    auto& a = s.openA();
    auto& b = s.openB();
    ASSERT_TRUE(a.lockRecord(1));
    EXPECT_FALSE(b.lockRecord(1));
    ASSERT_TRUE(b.lockRecord(2));
    // a held {1}. Locking 3 leaves {3}, which frees record 1 for b.
    ASSERT_TRUE(a.lockRecord(3));  // releases a's lock on 1
    EXPECT_EQ(a.lockedRecords(), std::set<std::uint32_t>{3});
    // b gains 1 and loses 2. That is why a can take 2 on the next line, which in turn drops a's
    // lock on 3.
    EXPECT_TRUE(b.lockRecord(1));  // and releases b's lock on 2
    EXPECT_TRUE(a.lockRecord(2));
    // Only records 1 to 3 exist, so record 4 cannot be locked.
    EXPECT_FALSE(a.lockRecord(4));  // no such record
    // a now holds record 2, so b's file lock fails.
    EXPECT_FALSE(b.lockFile());  // a holds a record lock
    EXPECT_TRUE(b.lockedRecords().empty());  // the attempt released b's own record locks
}

TEST(Workspace, FileLockRules)
{
    TwoStations s;
    auto& a = s.openA();
    auto& b = s.openB();
    ASSERT_TRUE(a.lockRecord(2));
    ASSERT_TRUE(a.lockFile());  // own record locks do not stand in the way
    EXPECT_TRUE(a.lockedRecords().empty());
    // Under a file lock, a record lock succeeds at once and does not give up the file lock.
    EXPECT_TRUE(a.lockRecord(3));  // succeeds at once and keeps the file lock
    EXPECT_TRUE(a.isFileLocked());
    EXPECT_FALSE(b.lockRecord(1));
    EXPECT_FALSE(b.lockFile());
    // While a holds the file lock, b cannot append. The error is kAppendLock and is retryable.
    const ErrorInfo append = errorOf([&] { b.append(); });
    EXPECT_EQ(append.genCode, gencode::kAppendLock);
    EXPECT_TRUE(append.canDefault);

    // Three rows plus one gives record number 4.
    a.append();  // under the file lock: at once, file lock kept
    EXPECT_EQ(a.recno(), 4u);
    EXPECT_TRUE(a.isFileLocked());
    a.putField("NAME", Value("NEW"));
    a.unlockAll();
    EXPECT_TRUE(b.lockFile());
    b.goTo(4);
    // b sees a's change once a's unlockAll returns. The character field is padded to ten
    // characters.
    EXPECT_EQ(b.fieldValue("NAME").text(), "NEW       ");
}

TEST(Workspace, AppendWithoutFileLockLocksTheNewRecordOnly)
{
    TwoStations s;
    auto& a = s.openA();
    auto& b = s.openB();
    ASSERT_TRUE(a.lockRecord(1));
    // a's append drops its lock on record 1 and leaves only the new record 4 locked.
    a.append();
    EXPECT_EQ(a.lockedRecords(), std::set<std::uint32_t>{4});
    EXPECT_FALSE(b.lockRecord(4));
    EXPECT_TRUE(b.lockRecord(1));
    // b can append right after a, and gets record 5.
    b.append();  // the append lock was released after a's append
    EXPECT_EQ(b.recno(), 5u);
    // a sees the count of 5 written through b without reopening.
    EXPECT_EQ(a.recordCount(), 5u);  // shared: the count is read afresh
    EXPECT_FALSE(b.lockFile());  // a still holds record 4
    // Closing a's area is what frees record 4.
    s.a.close(a.number());
    // b's own lock on record 1 does not block its file lock, and taking the file lock clears that
    // record lock.
    EXPECT_TRUE(b.lockFile());  // b's own record lock does not stand in the way
    EXPECT_TRUE(b.lockedRecords().empty());
}

TEST(Workspace, CommitsOfOneStationAreReadByTheOtherOnItsNextNavigation)
{
    TwoStations s;
    auto& a = s.openA();
    auto& b = s.openB();
    b.goTo(2);
    ASSERT_TRUE(a.lockRecord(2));
    a.goTo(2);
    a.putField("NAME", Value("CHANGED"));
    a.commit();
    // b still shows the buffer it read at goTo(2), before a's commit.
    EXPECT_EQ(b.fieldValue("NAME").text(), "R2        ");  // the buffer read before
    // skip(0) stays on record 2 but rereads it, so a's committed value appears.
    b.skip(0);
    EXPECT_EQ(b.fieldValue("NAME").text(), "CHANGED   ");
    a.deleteRecord();
    b.goTo(2);
    EXPECT_TRUE(b.deleted());
}

TEST(Workspace, ClosingFreesTheLocks)
{
    TwoStations s;
    auto& a = s.openA();
    ASSERT_TRUE(a.lockFile());
    auto& b = s.openB();
    EXPECT_FALSE(b.lockRecord(1));
    s.a.close(a.number());
    EXPECT_TRUE(b.lockRecord(1));
}

TEST(Workspace, EnvironmentResolvesFieldsOfTheBoundAreaAndByAlias)
{
    TwoStations s;
    auto& t = s.a.open(s.dir.file("T"));
    auto& other = s.a.open(s.dir.file("T"), {.alias = "T_"});
    // The environment is bound to t's area number. An empty alias resolves against that area, and
    // field names and aliases match regardless of case, as "name" and "t_" show.
    WorkspaceEnvironment env(s.a, t.number());
    const auto name = env.resolveField("", "name");
    const auto otherName = env.resolveField("t_", "NAME");
    ASSERT_TRUE(name && otherName);
    EXPECT_FALSE(env.resolveField("", "NOPE"));
    EXPECT_FALSE(env.resolveField("NOALIAS", "NAME"));
    t.goTo(2);
    other.goTo(3);
    // Resolved fields read each area's record at read time, not at resolve time.
    EXPECT_EQ(env.fieldValue(*name).text(), "R2        ");
    EXPECT_EQ(env.fieldValue(*otherName).text(), "R3        ");
    EXPECT_EQ(env.recno(), 2);
    EXPECT_FALSE(env.deleted());
    // Skipping past the last of three records lands on record 4, which reports as not deleted.
    t.goBottom();
    t.skip();
    EXPECT_EQ(env.recno(), 4);
    EXPECT_FALSE(env.deleted());
}

TEST(Workspace, DiskFullOnCommitIsAnOsErrorAndTheRecordStaysChangeable)
{
    TempDir dir;
    auto plan = std::make_shared<io::FaultPlan>();
    Workspace ws(io::faultyOpener(plan));
    ws.createTable(dir.file("T"), sampleFields());
    auto& area = ws.open(dir.file("T"), {.shared = false});
    area.append();
    // Faults hit only files whose path ends in T.DBF. Setting failWritesAfter to the current write
    // count makes the next write fail, and -1 turns failures off.
    plan->pathSuffix = "T.DBF";
    plan->failWritesAfter = plan->writes;
    area.putField("NAME", Value("LOST"));
    const ErrorInfo full = errorOf([&] { area.commit(); });
    EXPECT_EQ(full.genCode, gencode::kWrite);
    EXPECT_EQ(full.osCode, oscode::kDiskFull);
    // The error names the full path of the file that failed.
    EXPECT_EQ(full.fileName, dir.file("T.DBF"));
    plan->failWritesAfter = -1;
    // The change survives the failed commit, so the second commit writes it.
    area.commit();  // still pending: written once the disk has room
    area.goTop();
    EXPECT_EQ(area.fieldValue("NAME").text(), "LOST      ");
}

TEST(Workspace, ReadFailureIsAnOsErrorAndNavigationWorksAgainAfterwards)
{
    TempDir dir;
    auto plan = std::make_shared<io::FaultPlan>();
    Workspace ws(io::faultyOpener(plan));
    ws.createTable(dir.file("T"), sampleFields());
    auto& area = ws.open(dir.file("T"), {.shared = true});
    // The table is opened shared and file-locked so the two appends can proceed.
    ASSERT_TRUE(area.lockFile());
    area.append();
    area.append();
    plan->pathSuffix = "T.DBF";
    // The next read of T.DBF fails, and goTop reports kRead with a general OS failure.
    plan->failReadsAfter = plan->reads;
    const ErrorInfo failed = errorOf([&] { area.goTop(); });
    EXPECT_EQ(failed.genCode, gencode::kRead);
    EXPECT_EQ(failed.osCode, oscode::kGeneralFailure);
    plan->failReadsAfter = -1;
    area.goBottom();
    // With faults off, navigation works again and finds the two appended records.
    EXPECT_EQ(area.recno(), 2u);
}

TEST(Workspace, PackThatFailsLeavesTheTableAsItWas)
{
    TempDir dir;
    auto plan = std::make_shared<io::FaultPlan>();
    Workspace ws(io::faultyOpener(plan));
    ws.createTable(dir.file("T"), sampleFields());
    auto& area = ws.open(dir.file("T"), {.shared = false});
    for (int i = 1; i <= 4; ++i) {
        area.append();
        area.putField("NOTES", Value("memo " + std::to_string(i)));
    }
    area.goTo(2);
    area.deleteRecord();
    // Each case sets the file to fail, how many of its writes succeed first, and whether the
    // failing write is short.
    struct Case {
        const char* file;  // the new memo file (first pass) or the new table file (second pass)
        int writesBefore;
        bool shortWrite;   // half the bytes written, as a full disk does; else none
    };
    const Case cases[] = {{"T.PKM", 0, true}, {"T.PKM", 3, true}, {"T.PKM", 3, false},
                          {"T.PKD", 0, true}, {"T.PKD", 0, false}, {"T.PKD", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " after " + std::to_string(c.writesBefore));
        plan->pathSuffix = c.file;
        plan->shortWrite = c.shortWrite;
        // The limit is counted from the current write total, so each case fails on its own pack's
        // writes.
        plan->failWritesAfter = plan->writes + c.writesBefore;
        const ErrorInfo failed = errorOf([&] { area.pack(); });
        EXPECT_EQ(failed.osCode, oscode::kDiskFull);
        // No failed pack may leave its memo, table or T.PKS files behind.
        for (const char* leftover : {"T.PKM", "T.PKD", "T.PKS"})
            EXPECT_FALSE(std::filesystem::exists(dir.file(leftover))) << leftover;
        // Record 2 is only marked deleted, so four records stay, each with its own memo.
        EXPECT_EQ(area.recordCount(), 4u);
        for (std::uint32_t r = 1; r <= 4; ++r) {
            area.goTo(r);
            EXPECT_EQ(area.fieldValue("NOTES").text(), "memo " + std::to_string(r));
        }
        plan->failWritesAfter = -1;
    }
    // Without faults, the pack drops record 2: old records 1, 3 and 4 become 1 to 3. For r = 2 the
    // expected memo is "memo 3".
    area.pack();
    EXPECT_EQ(area.recordCount(), 3u);
    for (std::uint32_t r = 1; r <= 3; ++r) {
        area.goTo(r);
        EXPECT_EQ(area.fieldValue("NOTES").text(), "memo " + std::to_string(r < 2 ? r : r + 1));
    }
}

// A pack stopped once both new files were complete is finished by the next start; one stopped
// before is discarded, and the old pair is what the table holds.
TEST(Workspace, InterruptedPackIsFinishedOrDiscarded)
{
    for (const bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "both files complete" : "files not complete");
        TempDir dir;
        Workspace ws;
        ws.createTable(dir.file("T"), sampleFields());
        auto& area = ws.open(dir.file("T"), {.shared = false});
        for (int i = 1; i <= 3; ++i) {
            area.append();
            area.putField("NOTES", Value("old " + std::to_string(i)));
        }
        ws.closeAll();
        // The packed pair of another table of the same layout stands in for a pack's output.
        ws.createTable(dir.file("P"), sampleFields());
        auto& packed = ws.open(dir.file("P"), {.shared = false});
        packed.append();
        packed.putField("NOTES", Value("packed"));
        ws.closeAll();
        // P's table and memo are renamed to the work names a pack uses for T.
        std::filesystem::rename(dir.file("P.DBF"), dir.file("T.PKD"));
        std::filesystem::rename(dir.file("P.DBT"), dir.file("T.PKM"));
        // The T.PKS marker decides the outcome: with it, the renamed pair replaces T's files;
        // without it, the pair is discarded.
        if (ready)
            std::ofstream(dir.file("T.PKS")).put('\0');
        // true means there were work files to deal with. Once they are gone, the same call returns
        // false.
        EXPECT_TRUE(table::finishInterruptedPack(dir.file("T.DBF")));
        for (const char* leftover : {"T.PKM", "T.PKD", "T.PKS"})
            EXPECT_FALSE(std::filesystem::exists(dir.file(leftover))) << leftover;
        auto& reopened = ws.open(dir.file("T"), {.shared = false});
        // When ready, T holds only P's single "packed" record; otherwise it keeps its three old
        // records.
        EXPECT_EQ(reopened.recordCount(), ready ? 1u : 3u);
        reopened.goTo(1);
        EXPECT_EQ(reopened.fieldValue("NOTES").text(), ready ? "packed" : "old 1");
        ws.closeAll();
        EXPECT_FALSE(table::finishInterruptedPack(dir.file("T.DBF")));
    }
}

} // namespace
} // namespace bora::dbf::workspace
