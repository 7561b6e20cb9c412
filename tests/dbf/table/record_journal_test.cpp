// SPDX-License-Identifier: MIT
// Record rewrites torn by a crash at every byte of a record that crosses a 4 KiB page: after
// the journal's replay each record is wholly old or wholly new.
#include "core/error.h"
#include "dbf/io/faulty_file.h"
#include "dbf/io/lock_layout.h"
#include "dbf/support/temp_dir.h"
#include "dbf/table/dbf_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace bora::dbf::table {
namespace {

using testing::TempDir;

constexpr std::uint32_t kRecords = 60;

std::vector<FieldDef> wideFields()
{
    return {{"CODICE", 'C', 10, 0}, {"NOME", 'C', 60, 0}, {"NOTE", 'C', 45, 0}};
}

std::string image(std::size_t length, char fill)
{
    std::string bytes(length, fill);
    bytes[0] = ' ';  // live record
    return bytes;
}

class RecordJournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = DbfTable::create(io::posixOpener(), temp.file("T"), wideFields());
        auto table = DbfTable::open(io::posixOpener(), path, {.shared = true});
        length = table->header().recordLength;
        RecordBuffer buffer(length);
        for (std::uint32_t r = 1; r <= kRecords; ++r) {
            buffer.bytes() = image(length, 'a');
            table->writeAppended(r, buffer);
        }
        for (std::uint32_t r = 1; r <= kRecords && crossing == 0; ++r) {
            const std::uint64_t at = table->header().recordOffset(r);
            if (at / 4096 != (at + length - 1) / 4096)
                crossing = r;
        }
        ASSERT_NE(crossing, 0u);
    }

    std::string recordOnDisk(std::uint32_t recno)
    {
        auto table = DbfTable::open(io::posixOpener(), path, {.shared = true});
        RecordBuffer buffer;
        table->readRecord(recno, buffer);
        return buffer.bytes();
    }

    // One rewrite of the crossing record (old 'a' bytes, new 'b' bytes) through plan, which
    // stops the station somewhere in it. True when the write threw.
    bool rewriteUnder(const std::shared_ptr<io::FaultPlan>& plan)
    {
        auto table = DbfTable::open(io::faultyOpener(plan), path, {.shared = true});
        RecordBuffer buffer(length);
        buffer.bytes() = image(length, 'b');
        try {
            table->writeRecord(crossing, buffer);
        } catch (const Error&) {
            return true;
        }
        return false;
    }

    void putBackOld()
    {
        auto table = DbfTable::open(io::posixOpener(), path, {.shared = true});
        RecordBuffer buffer(length);
        buffer.bytes() = image(length, 'a');
        table->writeRecord(crossing, buffer);
    }

    std::size_t journals() const
    {
        std::size_t n = 0;
        for (const auto& item : std::filesystem::directory_iterator(temp.path()))
            n += item.path().extension() == ".BJR" ? 1 : 0;
        return n;
    }

    TempDir temp;
    std::string path;
    std::size_t length = 0;
    std::uint32_t crossing = 0;
};

TEST_F(RecordJournalTest, ARecordTornAtAnyByteIsWhollyOldAfterTheReplay)
{
    for (std::size_t at = 1; at < length; ++at) {
        SCOPED_TRACE("torn after byte " + std::to_string(at));
        auto plan = std::make_shared<io::FaultPlan>();
        plan->pathSuffix = ".DBF";
        plan->tearWritesAfter = 0;  // the record itself is the first write of the table file
        plan->tearAt = at;
        ASSERT_TRUE(rewriteUnder(plan));
        ASSERT_EQ(journals(), 1u) << "the stopped station's journal is left for the next start";
        EXPECT_EQ(replayRecordJournals(path), at > 1 ? 1 : 0);  // byte 0 is the same live flag in both
        ASSERT_EQ(recordOnDisk(crossing), image(length, 'a'));
        EXPECT_EQ(recordOnDisk(crossing - 1), image(length, 'a'));
        EXPECT_EQ(recordOnDisk(crossing + 1), image(length, 'a'));
        EXPECT_EQ(journals(), 0u);
    }
}

// A crash while the journal itself is written leaves the record untouched; one while the journal
// is cleared comes after a whole record: the replay leaves it new.
TEST_F(RecordJournalTest, ACrashBeforeOrAfterTheRecordLeavesItWhole)
{
    struct Case {
        int write;  // of the journal file: 0 = the entry, 1 = its clearing
        std::size_t at;
        char expected;
    };
    for (const Case& c : {Case{0, 0, 'a'}, Case{0, 3, 'a'}, Case{0, 20, 'a'}, Case{0, 140, 'a'}, Case{0, 250, 'a'},
                          Case{1, 0, 'b'}, Case{1, 2, 'b'}}) {
        SCOPED_TRACE("journal write " + std::to_string(c.write) + " torn after byte " + std::to_string(c.at));
        auto plan = std::make_shared<io::FaultPlan>();
        plan->pathSuffix = ".BJR";
        plan->tearWritesAfter = c.write;
        plan->tearAt = c.at;
        ASSERT_TRUE(rewriteUnder(plan));
        EXPECT_EQ(replayRecordJournals(path), 0);
        EXPECT_EQ(recordOnDisk(crossing), image(length, c.expected));
        EXPECT_EQ(journals(), 0u);
        putBackOld();
    }
}

// The replay leaves alone the journal of a live opening, and a record that another station has
// written since the stop (its bytes are no mix of the two images any more).
TEST_F(RecordJournalTest, TheReplayTouchesNeitherLiveJournalsNorLaterWrites)
{
    auto plan = std::make_shared<io::FaultPlan>();
    plan->pathSuffix = ".DBF";
    plan->tearWritesAfter = 0;
    plan->tearAt = length / 2;
    ASSERT_TRUE(rewriteUnder(plan));
    {
        auto other = DbfTable::open(io::posixOpener(), path, {.shared = true});
        RecordBuffer buffer(length);
        buffer.bytes() = image(length, 'c');
        other->writeRecord(crossing, buffer);
        EXPECT_EQ(journals(), 2u);
        EXPECT_EQ(replayRecordJournals(path), 0) << "the stopped journal no longer applies";
        EXPECT_EQ(journals(), 1u) << "the live opening keeps its journal";
        EXPECT_EQ(recordOnDisk(crossing), image(length, 'c'));
    }
    EXPECT_EQ(journals(), 0u);
}

// An exclusive opening needs no start: nobody else has the table, so it replays first.
TEST_F(RecordJournalTest, AnExclusiveOpeningRepairsTheTableFirst)
{
    auto plan = std::make_shared<io::FaultPlan>();
    plan->pathSuffix = ".DBF";
    plan->tearWritesAfter = 0;
    plan->tearAt = length - 1;
    ASSERT_TRUE(rewriteUnder(plan));
    auto table = DbfTable::open(io::posixOpener(), path, {.shared = false});
    RecordBuffer buffer;
    table->readRecord(crossing, buffer);
    EXPECT_EQ(buffer.bytes(), image(length, 'a'));
    EXPECT_EQ(journals(), 0u);
}

}  // namespace
}  // namespace bora::dbf::table
