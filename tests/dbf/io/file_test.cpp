// SPDX-License-Identifier: MIT
// File: positioned I/O, open-file-description locks between two opens, fault injection.
#include "core/error.h"
#include "dbf/io/faulty_file.h"
#include "dbf/io/lock_layout.h"
#include "dbf/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>

namespace bora::dbf::io {
namespace {

using testing::TempDir;

TEST(PosixFile, ReadsWritesAtPositionsAndTruncates)
{
    TempDir dir;
    auto file = openPosixFile(dir.file("A.DBF"), OpenMode::Create);
    file->writeAt(4, "abcd", 4);
    EXPECT_EQ(file->size(), 8u);
    char buf[8] = {};
    EXPECT_EQ(file->readAt(0, buf, 8), 8u);
    EXPECT_EQ(std::string(buf, 8), std::string("\0\0\0\0abcd", 8));
    EXPECT_EQ(file->readAt(6, buf, 8), 2u);  // short only at end of file
    file->truncate(5);
    EXPECT_EQ(file->size(), 5u);
    try {
        file->readExact(0, buf, 6, "test header");
        FAIL() << "short read accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.info().genCode, gencode::kCorruption);
        EXPECT_EQ(e.info().fileName, dir.file("A.DBF"));
    }
}

TEST(PosixFile, MissingFileIsAnOpenErrorWithTheOsCode)
{
    TempDir dir;
    try {
        openPosixFile(dir.file("NONE.DBF"), OpenMode::ReadOnly);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.info().genCode, gencode::kOpen);
        EXPECT_EQ(e.info().osCode, oscode::kFileNotFound);
    }
}

TEST(PosixFile, TwoOpensOfOneFileConflictLikeTwoProcesses)
{
    TempDir dir;
    auto a = openPosixFile(dir.file("T.DBF"), OpenMode::Create);
    auto b = openPosixFile(dir.file("T.DBF"), OpenMode::ReadWrite);

    ASSERT_TRUE(a->tryLock(recordByte(7), 1, LockKind::Exclusive));
    EXPECT_FALSE(b->tryLock(recordByte(7), 1, LockKind::Exclusive));
    EXPECT_FALSE(b->tryLock(kFileLockStart, kFileLockLen, LockKind::Exclusive));
    EXPECT_TRUE(b->tryLock(recordByte(8), 1, LockKind::Exclusive));
    EXPECT_TRUE(b->isLockedByOther(recordByte(7), 1, LockKind::Exclusive));
    EXPECT_FALSE(a->isLockedByOther(recordByte(7), 1, LockKind::Exclusive));  // own lock

    // Shared locks coexist; an exclusive lock waits for every holder to leave.
    EXPECT_TRUE(a->tryLock(kShareByte, 1, LockKind::Shared));
    EXPECT_TRUE(b->tryLock(kShareByte, 1, LockKind::Shared));
    EXPECT_FALSE(a->tryLock(kShareByte, 1, LockKind::Exclusive));

    // A third open that is closed never drops the locks of the others.
    openPosixFile(dir.file("T.DBF"), OpenMode::ReadOnly).reset();
    EXPECT_FALSE(b->tryLock(recordByte(7), 1, LockKind::Exclusive));

    a.reset();  // closing frees every lock of that open
    EXPECT_TRUE(b->tryLock(recordByte(7), 1, LockKind::Exclusive));
    EXPECT_TRUE(b->tryLock(kShareByte, 1, LockKind::Exclusive));
}

TEST(PosixFile, WaitLockGivesUpAfterItsTimeout)
{
    TempDir dir;
    auto a = openPosixFile(dir.file("T.DBF"), OpenMode::Create);
    auto b = openPosixFile(dir.file("T.DBF"), OpenMode::ReadWrite);
    ASSERT_TRUE(a->tryLock(kAppendByte, 1, LockKind::Exclusive));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(b->waitLock(kAppendByte, 1, LockKind::Exclusive, std::chrono::milliseconds(30)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    a->unlock(kAppendByte, 1);
    EXPECT_TRUE(b->waitLock(kAppendByte, 1, LockKind::Exclusive, std::chrono::milliseconds(30)));
}

// A tear: the chosen write leaves only its first bytes, and the station stops there. With
// dropped unsynced data, the other files go back to their last sync as well.
TEST(FaultyFile, ATornWriteStopsTheStationAndMayDropWhatWasNeverSynced)
{
    TempDir dir;
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "unsynced data dropped" : "unsynced data kept");
        auto plan = std::make_shared<FaultPlan>();
        plan->pathSuffix = "B";
        plan->tearWritesAfter = 1;
        plan->tearAt = 2;
        plan->dropUnsyncedOnTear = drop;
        auto opener = faultyOpener(plan);
        auto a = opener(dir.file("A"), OpenMode::Create);
        auto b = opener(dir.file("B"), OpenMode::Create);
        a->writeAt(0, "synced", 6);
        a->sync();
        a->writeAt(0, "SYNCED", 6);  // never synced
        b->writeAt(0, "first", 5);   // never synced
        EXPECT_THROW(b->writeAt(0, "12345", 5), Error);
        EXPECT_THROW(a->writeAt(0, "x", 1), Error) << "a stopped station writes nothing more";
        EXPECT_THROW(a->sync(), Error);
        char text[7] = {};
        (void)openPosixFile(dir.file("A"), OpenMode::ReadOnly)->readAt(0, text, 6);
        EXPECT_STREQ(text, drop ? "synced" : "SYNCED");
        char torn[6] = {};
        (void)openPosixFile(dir.file("B"), OpenMode::ReadOnly)->readAt(0, torn, 5);
        EXPECT_STREQ(torn, drop ? "12" : "12rst");
    }
}

TEST(FaultyFile, FailsTheChosenCallWithTheMappedOsCode)
{
    TempDir dir;
    auto plan = std::make_shared<FaultPlan>();
    plan->pathSuffix = ".DBT";
    plan->failWritesAfter = 1;
    auto open = faultyOpener(plan);
    auto other = open(dir.file("T.DBF"), OpenMode::Create);
    auto memo = open(dir.file("T.DBT"), OpenMode::Create);
    other->writeAt(0, "xxxx", 4);  // other files are not affected
    other->writeAt(0, "xxxx", 4);
    memo->writeAt(0, "1234", 4);
    try {
        memo->writeAt(4, "5678", 4);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.info().genCode, gencode::kWrite);
        EXPECT_EQ(e.info().osCode, oscode::kDiskFull);
        EXPECT_EQ(e.info().subCode, subcode::kDiskFull);
    }
    EXPECT_EQ(memo->size(), 6u);  // half of the failed write reached the disk
    plan->failOpensAfter = 0;
    EXPECT_THROW(open(dir.file("U.DBT"), OpenMode::Create), Error);
}

} // namespace
} // namespace bora::dbf::io
