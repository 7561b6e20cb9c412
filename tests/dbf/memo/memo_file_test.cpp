// SPDX-License-Identifier: MIT
// Memo files: FPT block allocation and replacement, shared writers, dBASE III DBT tables.
#include "core/ansi.h"
#include "core/error.h"
#include "dbf/memo/memo_file.h"
#include "dbf/support/table_fixtures.h"
#include "dbf/support/temp_dir.h"
#include "dbf/workspace/workspace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace bora::dbf::memo {
namespace {

using table::MemoKind;
using testing::readFileBytes;
using testing::TempDir;

// MemoFile::create is given no kind, so the FPT layout applies: 64-byte blocks after a 512-byte
// header, which makes 8 (512 / 64) the first free block. Each memo takes an 8-byte block header
// plus its text. 100 bytes therefore need 108, that is two blocks, 8 and 9, and the next memo
// lands at 10.
TEST(MemoFile, ReplacesInPlaceWhenTheTextFitsAndAppendsOtherwise)
{
    TempDir dir;
    auto memo = MemoFile::create(io::posixOpener(), dir.file("T.DBT"));
    const std::uint32_t first = memo->write(0, std::string(100, 'a'), false);  // blocks 8-9
    EXPECT_EQ(first, 8u);
    const std::uint32_t second = memo->write(0, "second", false);
    EXPECT_EQ(second, 10u);
    // 120 text bytes plus the 8-byte header fill exactly 128 bytes, the two blocks already owned,
    // so the pointer stays and the memo at block 10 is untouched.
    EXPECT_EQ(memo->write(first, std::string(120, 'b'), false), first);  // 128 bytes: still two blocks
    EXPECT_EQ(memo->read(first), std::string(120, 'b'));
    EXPECT_EQ(memo->read(second), "second");
    // 121 + 8 = 129 bytes need a third block, which 8-9 cannot give, so the text moves to the end
    // of the file: block 11, after the memo at 10.
    const std::uint32_t moved = memo->write(first, std::string(121, 'c'), false);  // needs three
    EXPECT_EQ(moved, 11u);
    EXPECT_EQ(memo->read(moved), std::string(121, 'c'));
    // Empty text is written as pointer 0, and pointer 0 reads back as empty text.
    EXPECT_EQ(memo->write(moved, "", false), 0u);  // the empty text needs no block
    EXPECT_EQ(memo->read(0), "");
    // The text holds a NUL, a 0x1A and a 0xFF; FPT keeps the length in the block header, so none
    // of these bytes is taken as an end mark.
    const std::string text("\0\x1A\xFF binary", 10);
    EXPECT_EQ(memo->read(memo->write(0, text, false)), text);
}

// Both handles write with true as the last argument. Each write must take the next free block from
// the file again, or b would reuse the block a just took.
TEST(MemoFile, SharedWritersReReadTheNextFreeBlock)
{
    TempDir dir;
    MemoFile::create(io::posixOpener(), dir.file("T.DBT"));
    auto a = MemoFile::open(io::posixOpener(), dir.file("T.DBT"), MemoKind::Fpt, false);
    auto b = MemoFile::open(io::posixOpener(), dir.file("T.DBT"), MemoKind::Fpt, false);
    const std::uint32_t fromA = a->write(0, "written by a", true);
    const std::uint32_t fromB = b->write(0, "written by b", true);
    EXPECT_NE(fromA, fromB);
    EXPECT_EQ(b->read(fromA), "written by a");
    EXPECT_EQ(a->read(fromB), "written by b");
    // A shared rewrite never overwrites the text a reader may be reading.
    const std::uint32_t rewritten = a->write(fromA, "new", true);
    // "new" would fit the old block, yet the shared write goes elsewhere, so block fromA keeps its
    // text for b.
    EXPECT_NE(rewritten, fromA);
    EXPECT_EQ(b->read(fromA), "written by a");
    EXPECT_EQ(b->read(rewritten), "new");
}

// A dBASE III table (0x83) with a DBT memo: NAME C(5), NOTE M, two records.
void writeDbaseIIITable(const TempDir& dir)
{
    // Byte 0 is the 0x83 signature and bytes 4-7 hold the record count 2. Bytes 8-9 give the
    // header length 0x61 = 97 (32 + two 32-byte descriptors + the 0x0D terminator). Bytes 10-11
    // give the record length 0x10 = 16 (deletion flag 1 + NAME 5 + NOTE 10).
    std::string dbf("\x83\x67\x05\x0F" "\x02\0\0\0" "\x61\0" "\x10\0", 12);
    dbf += std::string(20, '\0');
    std::string name(32, '\0');
    name.replace(0, 4, "NAME");
    name[11] = 'C';
    name[16] = 5;
    std::string note(32, '\0');
    note.replace(0, 4, "NOTE");
    note[11] = 'M';
    note[16] = 10;
    dbf += name + note + "\x0D";
    // Each record has a blank deletion flag, NAME padded to 5, and the NOTE pointer as
    // right-aligned digits. ROSSI points at block 1, while VERDI's blank pointer gives no memo.
    dbf += " ROSSI         1";
    dbf += " VERDI          ";
    dbf += "\x1A";
    testing::writeFileBytes(dir.file("OLD.DBF"), dbf);

    std::string dbt(512, '\0');
    // DBT blocks are 512 bytes and block 0 is this header, so block 1 below is the only used one
    // and 2 is the next free.
    dbt[0] = 2;  // next available block
    // A dBASE III memo has no length field: its text ends at the two 0x1A bytes, and the rest of
    // the block is padding.
    std::string block1 = "Cliente storico" + std::string("\x1A\x1A");
    block1.resize(512, '\0');
    dbt += block1;
    testing::writeFileBytes(dir.file("OLD.DBT"), dbt);
}

TEST(MemoFile, ReadsDbaseIIITablesWithDbtMemos)
{
    TempDir dir;
    writeDbaseIIITable(dir);
    workspace::Workspace ws;
    auto& area = ws.open(dir.file("OLD"), {.readOnly = true});
    EXPECT_EQ(area.recordCount(), 2u);
    EXPECT_EQ(area.fieldValue("NAME").text(), "ROSSI");
    EXPECT_EQ(area.fieldValue("NOTE").text(), "Cliente storico");
    area.skip();
    EXPECT_EQ(area.fieldValue("NAME").text(), "VERDI");
    EXPECT_EQ(area.fieldValue("NOTE").text(), "");
    EXPECT_EQ(area.table().memo()->kind(), MemoKind::Dbt);
}

TEST(MemoFile, ReadsADbaseIIITableWrittenByAnotherProgram)
{
    TempDir dir;
    // The fixtures are found through the BORA_SOURCE_DIR environment variable, which must be set.
    // They are copied so the test only opens its own copies.
    const std::string fixtures = std::string(std::getenv("BORA_SOURCE_DIR")) + "/tests/fixtures/dbf/";
    for (const char* name : {"OLD3.DBF", "OLD3.DBT"})
        std::filesystem::copy_file(fixtures + name, dir.file(name));
    workspace::Workspace ws;
    auto& area = ws.open(dir.file("OLD3"), {.shared = false, .readOnly = true});
    ASSERT_EQ(area.recordCount(), 3u);
    // Only the first 13 bytes are compared, leaving out the field's blank padding.
    EXPECT_EQ(area.fieldValue("RAGSOC").text().substr(0, 13), ansi("Società Rossi"));
    EXPECT_DOUBLE_EQ(area.fieldValue("IMPORTO").number(), 1234.5);
    EXPECT_EQ(area.fieldValue("DATA").date(), *Date::fromYmd(1998, 3, 15));
    EXPECT_TRUE(area.fieldValue("ATTIVO").logical());
    EXPECT_EQ(area.fieldValue("NOTE").text(), "Cliente dal 1990.\r\nPagamento a 60 giorni.");
    area.skip();
    EXPECT_TRUE(area.deleted());
    EXPECT_DOUBLE_EQ(area.fieldValue("IMPORTO").number(), -7.25);
    EXPECT_TRUE(area.fieldValue("DATA").date().isEmpty());
    EXPECT_EQ(area.fieldValue("NOTE").text(), "");
    area.skip();
    // 700 bytes exceed one 512-byte block, so this memo's text runs across a block boundary.
    EXPECT_EQ(area.fieldValue("NOTE").text(), std::string(700, 'x'));
}

TEST(MemoFile, DbtAppendsWithTheDoubleEndMark)
{
    TempDir dir;
    // With MemoKind::Dbt block 0 is the 512-byte header, so the first memo goes to block 1.
    auto memo = MemoFile::create(io::posixOpener(), dir.file("D.DBT"), MemoKind::Dbt);
    const std::uint32_t block = memo->write(0, "hello", false);
    EXPECT_EQ(block, 1u);
    EXPECT_EQ(memo->write(block, "hi", false), 2u);  // dBASE III never rewrites in place
    const std::string bytes = readFileBytes(dir.file("D.DBT"));
    // Block 1 starts at byte 512: "hello" and its two 0x1A end marks make 7 bytes.
    EXPECT_EQ(bytes.substr(512, 7), "hello\x1A\x1A");
    // Next free block is 3, after "hello" at 1 and "hi" at 2.
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(memo->read(1), "hello");
    // A 0x1A inside the text would end the memo early on read, so such text is refused.
    EXPECT_THROW(memo->write(0, "with \x1A inside", false), Error);
}

TEST(MemoFile, DbtMemoWithoutEndMarkIsCorruption)
{
    TempDir dir;
    std::string dbt(512, '\0');
    dbt[0] = 2;
    // 300 bytes of 'x' with no 0x1A end the file, so reading block 1 runs off its end.
    dbt += std::string(300, 'x');  // no 0x1A before the end of the file
    testing::writeFileBytes(dir.file("D.DBT"), dbt);
    auto memo = MemoFile::open(io::posixOpener(), dir.file("D.DBT"), MemoKind::Dbt, true);
    try {
        memo->read(1);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.info().genCode, gencode::kCorruption);
        EXPECT_EQ(e.info().fileName, dir.file("D.DBT"));
        // The reported offset is 512, where block 1 and the unterminated memo begin, not where the
        // file ends.
        EXPECT_EQ(e.info().fileOffset, 512u);
    }
    // Block 5 would start at 2560, beyond this 812-byte file (512 + 300).
    EXPECT_THROW(memo->read(5), Error);  // past the end
}

} // namespace
} // namespace bora::dbf::memo
