// SPDX-License-Identifier: MIT
// WorkArea: navigation with BOF/EOF, hidden deleted records, fields, writes, pack and hooks.
#include "core/ansi.h"
#include "core/error.h"
#include "dbf/support/table_fixtures.h"
#include "dbf/support/temp_dir.h"
#include "dbf/workspace/deleted_switch.h"
#include "dbf/workspace/workspace.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace bora::dbf::workspace {
namespace {

using testing::sampleFields;
using testing::TempDir;
using testing::walk;

// Restores the process-wide switch whatever a test does.
class HiddenDeleted {
public:
    explicit HiddenDeleted(bool on) { setDeletedHidden(on); }
    // The switch is always set back to false rather than to its earlier value. Other tests start
    // with deleted records visible.
    ~HiddenDeleted() { setDeletedHidden(false); }
};

// A table of n records NAME = "R1".."Rn"; the records in deleted are marked deleted.
WorkArea& makeTable(Workspace& ws, const TempDir& dir, int n, std::vector<int> deleted = {}, bool shared = false)
{
    ws.createTable(dir.file("T"), sampleFields());
    auto& area = ws.open(dir.file("T"), {.shared = shared});
    // The file lock is taken even on an exclusive opening, and the test fails if it is refused.
    EXPECT_TRUE(area.lockFile());
    for (int i = 1; i <= n; ++i) {
        area.append();
        area.putField("NAME", Value("R" + std::to_string(i)));
    }
    for (int d : deleted) {
        area.goTo(static_cast<std::uint32_t>(d));
        area.deleteRecord();
    }
    // Releasing the locks commits the last record written before the area is moved to the top.
    area.unlockAll();
    area.goTop();
    return area;
}

TEST(WorkArea, NavigatesWithBofAndEof)
{
    TempDir dir;
    Workspace ws;
    auto& area = makeTable(ws, dir, 3);
    EXPECT_EQ(walk(area), "1 2 3 ");
    EXPECT_EQ(walk(area, true), "3 2 1 ");

    area.goBottom();
    area.skip();
    EXPECT_TRUE(area.eof());
    EXPECT_EQ(area.recno(), 4u);
    // Past the last record the area stands on record count+1, and every field reads as blanks.
    EXPECT_EQ(area.fieldValue("NAME").text(), std::string(10, ' '));  // phantom record is blank
    area.skip(-1);  // from end of file back to the last record
    EXPECT_FALSE(area.eof());
    EXPECT_EQ(area.recno(), 3u);

    area.goTop();
    area.skip(-1);  // before the first: stays on it with BOF
    EXPECT_TRUE(area.bof());
    EXPECT_EQ(area.recno(), 1u);
    area.skip(2);
    EXPECT_FALSE(area.bof());
    EXPECT_EQ(area.recno(), 3u);
    area.skip(5);
    EXPECT_TRUE(area.eof());

    area.goTo(2);
    EXPECT_EQ(area.fieldValue("NAME").text(), "R2        ");
    // A record number beyond the count lands on the same phantom record, 4 here, with EOF set.
    area.goTo(99);
    EXPECT_TRUE(area.eof());
    EXPECT_EQ(area.recno(), 4u);
}

TEST(WorkArea, SequentialReadingSeesTheAreasOwnWrites)
{
    TempDir dir;
    Workspace ws;
    // The loop lists only records whose name no longer starts with "R" plus its own number and a
    // blank, or that are deleted. Blocks read ahead before the writes must not hide them.
    auto& area = makeTable(ws, dir, 300);  // exclusive: read ahead in blocks
    area.goTop();
    area.skip(10);
    for (std::uint32_t r : {12u, 200u}) {
        area.goTo(r);
        area.putField("NAME", Value("CHANGED"));
    }
    area.goTo(150);
    area.deleteRecord();
    area.append();
    area.putField("NAME", Value("LAST"));
    std::string seen;
    for (area.goTop(); !area.eof(); area.skip()) {
        const std::string name = area.fieldValue("NAME").text();
        if (name.rfind("R" + std::to_string(area.recno()) + " ", 0) != 0 || area.deleted())
            seen += std::to_string(area.recno()) + (area.deleted() ? "*" : "") + "=" + name.substr(0, name.find(' ')) + " ";
    }
    EXPECT_EQ(seen, "12=CHANGED 150*=R150 200=CHANGED 301=LAST ");
}

TEST(WorkArea, EmptyTableIsAtBofAndEof)
{
    TempDir dir;
    Workspace ws;
    auto& area = makeTable(ws, dir, 0);
    // The unary plus turns each capture-less lambda into a plain function pointer, so the list has
    // a single element type.
    for (auto move : {+[](WorkArea& a) { a.goTop(); }, +[](WorkArea& a) { a.goBottom(); },
                      +[](WorkArea& a) { a.skip(-1); }}) {
        move(area);
        EXPECT_TRUE(area.bof());
        EXPECT_TRUE(area.eof());
        // With no records, every move lands on record 1, which is count+1, with both BOF and EOF
        // set.
        EXPECT_EQ(area.recno(), 1u);
    }
    EXPECT_EQ(area.countVisible(), 0u);
}

TEST(WorkArea, HiddenDeletedRecordsAreSkippedAndNotCounted)
{
    TempDir dir;
    Workspace ws;
    auto& area = makeTable(ws, dir, 5, {1, 3, 5});
    EXPECT_EQ(walk(area), "1 2 3 4 5 ");
    EXPECT_EQ(area.countVisible(), 5u);
    HiddenDeleted hidden(true);
    EXPECT_EQ(walk(area), "2 4 ");
    EXPECT_EQ(walk(area, true), "4 2 ");
    // Once deleted records are hidden, they drop out of countVisible but not out of recordCount.
    EXPECT_EQ(area.countVisible(), 2u);
    EXPECT_EQ(area.recordCount(), 5u);
    area.goTo(3);  // reachable by number
    EXPECT_EQ(area.recno(), 3u);
    EXPECT_TRUE(area.deleted());
    area.goTo(2);
    // Record 1 is hidden, so stepping back from 2 finds nothing. The area stays on 2 with BOF set.
    area.skip(-1);
    EXPECT_TRUE(area.bof());
    EXPECT_EQ(area.recno(), 2u);

    area.goTo(3);
    area.recall();
    EXPECT_EQ(walk(area), "2 3 4 ");
}

TEST(WorkArea, AllDeletedAndHiddenLooksEmpty)
{
    TempDir dir;
    Workspace ws;
    auto& area = makeTable(ws, dir, 2, {1, 2});
    HiddenDeleted hidden(true);
    area.goTop();
    // Every record is hidden, so goTop finds nothing visible and reports BOF and EOF together, as
    // on an empty table.
    EXPECT_TRUE(area.eof());
    EXPECT_TRUE(area.bof());
    area.goBottom();
    EXPECT_TRUE(area.eof());
}

TEST(WorkArea, FieldsOfEveryTypeReadBackAsWritten)
{
    TempDir dir;
    Workspace ws;
    auto& area = makeTable(ws, dir, 1);
    area.goTop();
    const Date due = *Date::fromYmd(2024, 2, 29);
    const std::string notes = ansi("Consegna al piano terra; perché no.");
    // The field name is matched regardless of case. NAME is 10 bytes wide, so the five single-byte
    // characters of the converted text are followed by five blanks.
    area.putField("name", Value(ansi("Città")));
    area.putField("AMOUNT", Value(-1234.5));
    area.putField("DUE", Value(due));
    area.putField("PAID", Value(true));
    area.putField("NOTES", Value(notes));
    area.goTop();  // navigation commits and re-reads
    EXPECT_EQ(area.fieldValue("NAME").text(), ansi("Città") + "     ");
    EXPECT_DOUBLE_EQ(area.fieldValue("AMOUNT").number(), -1234.5);
    EXPECT_EQ(area.fieldValue("AMOUNT").numberInfo().decimals, 2);
    EXPECT_EQ(area.fieldValue("DUE").date(), due);
    EXPECT_TRUE(area.fieldValue("PAID").logical());
    EXPECT_EQ(area.fieldValue("NOTES").text(), notes);
    EXPECT_THROW(area.fieldValue("NOPE"), Error);
    EXPECT_THROW(area.putField("DUE", Value("2024")), Error);
}

TEST(WorkArea, WritesNeedALockAWritableTableAndARecord)
{
    TempDir dir;
    {
        Workspace ws;
        makeTable(ws, dir, 1);
    }
    Workspace ws;
    auto& area = ws.open(dir.file("T"), {.shared = true});
    // Returns the gencode of a thrown Error, or 0 when the action does not throw.
    const auto errorOf = [](auto&& action) {
        try {
            action();
        } catch (const Error& e) {
            return e.info().genCode;
        }
        return 0;
    };
    // A shared opening with no lock refuses both field writes and deletion with kLock.
    EXPECT_EQ(errorOf([&] { area.putField("NAME", Value("X")); }), gencode::kLock);
    EXPECT_EQ(errorOf([&] { area.deleteRecord(); }), gencode::kLock);
    ASSERT_TRUE(area.lockRecord());
    area.putField("NAME", Value("X"));
    area.unlockAll();  // commits first
    area.goBottom();
    area.skip();
    ASSERT_TRUE(area.lockFile());
    // The file lock is held, but the phantom record past the end cannot be written, which gives
    // kWrite.
    EXPECT_EQ(errorOf([&] { area.putField("NAME", Value("Y")); }), gencode::kWrite);  // at end of file
    area.goTop();
    EXPECT_EQ(area.fieldValue("NAME").text(), "X         ");

    // A second, read-only area on the same table refuses every write with kWrite, whatever the
    // locks.
    auto& readOnly = ws.open(dir.file("T"), {.alias = "RO", .readOnly = true});
    EXPECT_EQ(errorOf([&] { readOnly.append(); }), gencode::kWrite);
    EXPECT_EQ(errorOf([&] { readOnly.putField("NAME", Value("Z")); }), gencode::kWrite);
}

TEST(WorkArea, PackRemovesDeletedRecordsAndCompactsMemos)
{
    TempDir dir;
    Workspace ws;
    auto& area = makeTable(ws, dir, 6, {});
    ASSERT_TRUE(area.lockFile());
    for (area.goTop(); !area.eof(); area.skip())
        area.putField("NOTES", Value(std::string(100 + area.recno(), static_cast<char>('a' + area.recno()))));
    for (std::uint32_t r : {2u, 5u}) {
        area.goTo(r);
        // 300 bytes do not fit in the blocks the note used before, so it is written elsewhere and
        // the old blocks turn into waste that pack must drop.
        area.putField("NOTES", Value(std::string(300, 'z')));  // moved: old blocks left behind
        area.deleteRecord();
    }
    const auto memoBefore = std::filesystem::file_size(dir.file("T.DBT"));
    area.pack();
    EXPECT_EQ(area.recordCount(), 4u);
    std::string names;
    for (area.goTop(); !area.eof(); area.skip()) {
        names += area.fieldValue("NAME").text().substr(0, 3);
        // The digit after R is the record's original number. This holds only because the table has
        // fewer than ten records.
        const int original = area.fieldValue("NAME").text()[1] - '0';
        EXPECT_EQ(area.fieldValue("NOTES").text(), std::string(100 + original, static_cast<char>('a' + original)));
        EXPECT_FALSE(area.deleted());
    }
    EXPECT_EQ(names, "R1 R3 R4 R6 ");
    // The file size is the 193-byte header, four 38-byte records and one trailing byte.
    EXPECT_EQ(std::filesystem::file_size(dir.file("T.DBF")), 193u + 4 * 38 + 1);
    // 4 memos of 2 blocks each after the header's 8 blocks.
    EXPECT_EQ(std::filesystem::file_size(dir.file("T.DBT")), (8u + 4 * 2) * 64);
    EXPECT_LT(std::filesystem::file_size(dir.file("T.DBT")), memoBefore);
    EXPECT_FALSE(std::filesystem::exists(dir.file("T.TMP")));
}

class RecordingObserver : public RecordObserver {
public:
    void beforeWrite(WorkArea&, const RecordChange& change) override
    {
        // A record that is just being appended has an empty before image. The first four bytes are
        // the deletion flag followed by the start of NAME.
        log += "before " + std::to_string(change.recno) + (change.appended ? " new" : "") + " [" +
               std::string(change.before.substr(0, 4)) + "] ";
    }
    void afterWrite(WorkArea& area, const RecordChange& change) override
    {
        log += "after [" + std::string(change.after.substr(0, 4)) + "] ";
    }
    std::string log;
};

TEST(WorkArea, ObserverSeesEveryRecordWriteWithBothImages)
{
    TempDir dir;
    Workspace ws;
    auto& area = makeTable(ws, dir, 1);
    RecordingObserver observer;
    area.setObserver(&observer);
    area.append();
    area.putField("NAME", Value("AB"));
    area.goTop();  // commits record 2
    area.deleteRecord();
    // append writes a blank record 2 at once, giving the first pair. The AB is written only when
    // goTop commits. Deleting record 1 changes only its flag byte, from a blank to an asterisk.
    EXPECT_EQ(observer.log, "before 2 new [] after [    ] before 2 [    ] after [ AB ] before 1 [ R1 ] after [*R1 ] ");
}

class ReverseOrder : public NavigationOrder {
public:
    explicit ReverseOrder(std::uint32_t count) : m_count(count) {}
    // Returns 0 for an empty table, the value used for no record.
    std::uint32_t firstRecord() override { return m_count; }
    std::uint32_t lastRecord() override { return m_count ? 1 : 0; }
    std::uint32_t nextRecord(std::uint32_t r) override { return r > 1 ? r - 1 : 0; }
    // From record count, or from any record beyond it, there is no previous one, and 0 is
    // returned.
    std::uint32_t previousRecord(std::uint32_t r) override { return r < m_count ? r + 1 : 0; }

private:
    std::uint32_t m_count;
};

TEST(WorkArea, NavigationFollowsAnActiveOrder)
{
    TempDir dir;
    Workspace ws;
    auto& area = makeTable(ws, dir, 4, {3});
    ReverseOrder order(4);
    area.setOrder(&order);
    HiddenDeleted hidden(true);
    // The order runs backwards, and the hidden record 3 is skipped in both directions. Clearing
    // the order brings back record-number order.
    EXPECT_EQ(walk(area), "4 2 1 ");
    EXPECT_EQ(walk(area, true), "1 2 4 ");
    area.setOrder(nullptr);
    EXPECT_EQ(walk(area), "1 2 4 ");
}

} // namespace
} // namespace bora::dbf::workspace
