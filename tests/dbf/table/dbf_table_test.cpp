// SPDX-License-Identifier: MIT
// DBF files byte by byte: what create and append write, and which damage is refused on open.
#include "core/error.h"
#include "dbf/io/byte_order.h"
#include "dbf/io/faulty_file.h"
#include "dbf/support/table_fixtures.h"
#include "dbf/support/temp_dir.h"
#include "dbf/table/dbf_table.h"
#include "dbf/workspace/workspace.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace bora::dbf::table {
namespace {

using testing::readFileBytes;
using testing::sampleFields;
using testing::TempDir;

// Two hex digits and a blank per byte, so a failed comparison points at the differing byte.
std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

// Builds one 32-byte field descriptor. The name is NUL-padded at 0, the type sits at 11 and the
// record offset at 12 (low byte only). Length goes at 16 and decimals at 17.
std::string descriptor(const char* name, char type, int displacement, int length, int decimals)
{
    std::string d(32, '\0');
    d.replace(0, std::string(name).size(), name);
    d[11] = type;
    d[12] = static_cast<char>(displacement);
    d[16] = static_cast<char>(length);
    d[17] = static_cast<char>(decimals);
    return d;
}

TEST(DbfTable, CreateWritesTheFoxProLayoutWithUpperCaseNames)
{
    TempDir dir;
    // The name is given lower case with no extension. create returns the upper-case name with .DBF
    // and also makes the .DBT, because NOTES is a memo field.
    const std::string path = DbfTable::create(io::posixOpener(), dir.file("sample"), sampleFields());
    EXPECT_EQ(path, dir.file("SAMPLE.DBF"));
    ASSERT_TRUE(std::filesystem::exists(dir.file("SAMPLE.DBT")));

    const std::string bytes = readFileBytes(path);
    // The date bytes follow today's date, the year taken modulo 100.
    const Date today = Date::today();
    std::string expected;
    expected += '\xF5';
    expected += static_cast<char>(today.year() % 100);
    expected += static_cast<char>(today.month());
    expected += static_cast<char>(today.day());
    // Header length 193 = 32 + 5 descriptors × 32 + 1 terminator. Record length 38 = deletion flag
    // 1 + 10 + 8 + 8 + 1 + 10.
    expected += std::string("\0\0\0\0" "\xC1\0" "\x26\0", 8);  // count 0, header 193, record 38
    expected += std::string(16, '\0');
    expected += std::string("\0\x03\0\0", 4);  // flags, code page 1252
    expected += descriptor("NAME", 'C', 1, 10, 0);
    expected += descriptor("AMOUNT", 'N', 11, 8, 2);
    expected += descriptor("DUE", 'D', 19, 8, 0);
    expected += descriptor("PAID", 'L', 27, 1, 0);
    // Displacements start at 1 because byte 0 of each record is the deletion flag: 1, 11, 19, 27,
    // 28.
    expected += descriptor("NOTES", 'M', 28, 10, 0);
    // 0x0D ends the descriptors, and 0x1A is the end mark of a table with no records.
    expected += "\x0D\x1A";
    EXPECT_EQ(hex(bytes), hex(expected));

    std::string memoHeader(512, '\0');
    // Next free block 8 is the low byte of the big-endian field in bytes 0-3. Block size 64 is the
    // low byte of bytes 6-7, the pair the damage test below clears.
    memoHeader[3] = 8;     // next free block
    memoHeader[7] = 0x40;  // block size 64
    EXPECT_EQ(hex(readFileBytes(dir.file("SAMPLE.DBT"))), hex(memoHeader));
}

TEST(DbfTable, TableWithoutMemoHasSignature03AndNoMemoFile)
{
    TempDir dir;
    const std::string path = DbfTable::create(io::posixOpener(), dir.file("PLAIN"), testing::sampleFieldsWithoutMemo());
    // Without a memo field the signature is 0x03 rather than 0xF5, and no memo file is made.
    EXPECT_EQ(readFileBytes(path)[0], '\x03');
    EXPECT_FALSE(std::filesystem::exists(dir.file("PLAIN.DBT")));
}

TEST(DbfTable, RecordAndMemoBytesOfOneAppend)
{
    TempDir dir;
    workspace::Workspace ws;
    ws.createTable(dir.file("SAMPLE"), sampleFields());
    auto& area = ws.open(dir.file("SAMPLE"), {.shared = false});
    area.append();
    area.putField("NAME", Value("SMITH"));
    area.putField("AMOUNT", Value(12.5));
    area.putField("DUE", Value(*Date::fromYmd(2017, 4, 16)));
    area.putField("PAID", Value(true));
    area.putField("NOTES", Value(std::string(100, 'x')));
    area.commit();

    const std::string dbf = readFileBytes(dir.file("SAMPLE.DBF"));
    // The record count is little-endian at byte 4.
    EXPECT_EQ(io::getU32le(reinterpret_cast<const unsigned char*>(dbf.data()) + 4), 1u);  // record count
    // The record starts at 193. It holds a blank flag, SMITH padded to 10, then 12.5 as "   12.50"
    // in N(8,2) and the date as YYYYMMDD. T and the memo pointer 8, right-aligned in 10
    // characters, follow, then the 0x1A end mark.
    EXPECT_EQ(dbf.substr(193), std::string(" SMITH        12.5020170416T         8\x1A"));
    const std::string memo = readFileBytes(dir.file("SAMPLE.DBT"));
    // 8-byte block header + 100 text bytes = 108 bytes, so blocks 8 and 9; the next free becomes
    // 10 (0x0A), big-endian.
    EXPECT_EQ(hex(memo.substr(0, 4)), "00 00 00 0A ");   // next free after blocks 8 and 9
    // Block 8 starts at 8 × 64 = 512 with a big-endian type 1, then the length 100 = 0x64.
    EXPECT_EQ(hex(memo.substr(512, 8)), "00 00 00 01 00 00 00 64 ");  // text, 100 bytes
    EXPECT_EQ(memo.substr(520, 100), std::string(100, 'x'));
    // 512 + 2 × 64 = 640, so the last block is padded past the 620 bytes of header and text.
    EXPECT_EQ(memo.size(), 640u);  // padded to whole blocks
}

TEST(DbfTable, InvalidStructuresAreRefused)
{
    TempDir dir;
    const struct {
        const char* name;
        std::vector<FieldDef> fields;
    } cases[] = {
        {"no fields", {}},
        {"name too long", {{"ABCDEFGHIJK", 'C', 5, 0}}},
        {"name with blank", {{"A B", 'C', 5, 0}}},
        {"duplicate", {{"A", 'C', 5, 0}, {"a", 'N', 5, 0}}},
        {"unknown type", {{"A", 'X', 5, 0}}},
        {"character too long", {{"A", 'C', 255, 0}}},
        {"decimals without room", {{"A", 'N', 3, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SCOPED_TRACE puts the case name into any failure, since all cases share one loop.
        EXPECT_THROW(DbfTable::create(io::posixOpener(), dir.file("BAD"), c.fields), Error);
    }
}

// Each case damages one named byte range of a fresh sample table holding two records.
TEST(DbfTable, DamagedFilesGiveCorruptionErrorsNamingTheFile)
{
    const struct {
        const char* name;
        const char* file;  // which file to damage
        std::size_t offset;
        std::string bytes;  // written at offset; "truncate" cuts the file at offset
        bool openFails;     // otherwise reading record 1 or its memo fails
        // Set when the error names a file other than the damaged one.
        const char* reported = nullptr;  // the file the error names, when not the damaged one
    } cases[] = {
        {"VFP version byte", "DBF", 0, "\x30", true},
        {"header length too small", "DBF", 8, std::string("\x10\0", 2), true},
        {"record length disagrees with fields", "DBF", 10, std::string("\x27\0", 2), true},
        {"field type unknown", "DBF", 32 + 11, "Q", true},
        {"terminator missing", "DBF", 192, "X", true},
        {"count larger than file", "DBF", 4, std::string("\x05\0\0\0", 4), true},
        {"count far smaller than file", "DBF", 4, std::string("\0\0\0\0", 4), true},
        {"file cut inside header", "DBF", 20, "truncate", true},
        {"file cut inside a record", "DBF", 193 + 38 + 5, "truncate", true},
        {"deletion flag garbage", "DBF", 193, "#", false},
        {"numeric garbage", "DBF", 193 + 11, "12abc", false},
        {"memo pointer past end", "DBF", 193 + 28, "      9999", false, "DBT"},
        {"memo pointer inside memo header", "DBF", 193 + 28, "         2", false, "DBT"},
        {"memo length past end", "DBT", 512 + 4, std::string("\0\x10\0\0", 4), false},
        {"memo header cut", "DBT", 100, "truncate", true},
        {"memo block size zero", "DBT", 6, std::string("\0\0", 2), true},
        {"memo next free past end", "DBT", 0, std::string("\0\0\x10\0", 4), true},
    };
    // Each case gets a fresh directory and table, so no damage carries into the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            workspace::Workspace ws;
            ws.createTable(dir.file("SAMPLE"), sampleFields());
            auto& area = ws.open(dir.file("SAMPLE"), {.shared = false});
            // Two records make the offsets below exist, such as 193 + 38 + 5, which falls inside
            // the second record. Only NOTES is filled, so each record has a memo block.
            for (int i = 0; i < 2; ++i) {
                area.append();
                area.putField("NOTES", Value("memo text"));
            }
        }
        const std::string target = dir.file(std::string("SAMPLE.") + c.file);
        // "truncate" is a marker, not bytes: the file is cut at offset rather than patched.
        if (c.bytes == "truncate")
            std::filesystem::resize_file(target, c.offset);
        else
            testing::patchFile(target, c.offset, c.bytes);
        try {
            // The workspace above was closed when its block ended, before any byte changed, so
            // this open reads the damaged files from scratch.
            auto table = DbfTable::open(io::posixOpener(), dir.file("SAMPLE"), {});
            // A case marked openFails must throw from open; reaching here ends the test.
            ASSERT_FALSE(c.openFails) << "opened";
            RecordBuffer buffer;
            table->readRecord(1, buffer);
            // Reading all five fields of record 1 reaches the NOTES memo too, so damage in the DBT
            // shows up here.
            for (int i = 0; i < 5; ++i)
                table->value(buffer, i, 1);
            ADD_FAILURE() << "damage not seen";
        } catch (const Error& e) {
            EXPECT_EQ(e.info().genCode, gencode::kCorruption) << e.what();
            EXPECT_EQ(e.info().subCode, subcode::kCorruption);
            // Memo pointer cases damage the DBF, yet the error names the DBT, where the pointer
            // leads out of range.
            EXPECT_EQ(e.info().fileName, dir.file(std::string("SAMPLE.") + (c.reported ? c.reported : c.file)));
        }
    }
}

// Every single damaged byte of the table or of the memo file's header and first memo either
// still reads or gives the engine's error: never another exception, a crash or a hang.
TEST(DbfTable, AnyFlippedByteReadsOrGivesTheEngineError)
{
    TempDir dir;
    {
        workspace::Workspace ws;
        ws.createTable(dir.file("SAMPLE"), sampleFields());
        auto& area = ws.open(dir.file("SAMPLE"), {.shared = false});
        for (int i = 0; i < 2; ++i) {
            area.append();
            area.putField("NAME", Value("N" + std::to_string(i)));
            area.putField("AMOUNT", Value(i * 1.5));
            area.putField("DUE", Value(*Date::fromYmd(2020, 1, 1 + i)));
            area.putField("NOTES", Value(std::string(70, 'm')));
        }
    }
    const std::string dbf = readFileBytes(dir.file("SAMPLE.DBF"));
    const std::string memo = readFileBytes(dir.file("SAMPLE.DBT"));
    struct Target {
        const char* name;
        const std::string& pristine;
        std::size_t from;
        std::size_t to;
    };
    // Three ranges are flipped: the whole DBF, the first 16 bytes of the memo header, and bytes
    // 512-529. The last range is the first memo's 8-byte header plus its first 10 text bytes.
    const Target targets[] = {{"DBF", dbf, 0, dbf.size()}, {"DBT", memo, 0, 16}, {"DBT", memo, 512, 530}};
    int errors = 0;
    for (const Target& target : targets) {
        for (std::size_t offset = target.from; offset < target.to; ++offset) {
            // Each byte gets three masks: lowest bit, highest bit and all bits.
            for (unsigned char flip : {0x01, 0x80, 0xFF}) {
                const std::string file = dir.file(std::string("SAMPLE.") + target.name);
                // Target holds a reference to the untouched copy, so both the flip and the restore
                // start from the bytes as first written.
                testing::patchFile(file, offset, std::string(1, static_cast<char>(target.pristine[offset] ^ flip)));
                try {
                    workspace::Workspace ws;
                    // readOnly keeps the engine from writing anything back over the damaged file.
                    auto& area = ws.open(dir.file("SAMPLE"), {.readOnly = true});
                    for (area.goTop(); !area.eof(); area.skip())
                        for (int i = 0; i < area.fieldCount(); ++i)
                            area.fieldValue(i);
                } catch (const Error&) {
                    ++errors;
                } catch (const std::exception& e) {
                    // Any exception other than Error fails the test, naming target, offset and
                    // mask.
                    ADD_FAILURE() << target.name << " offset " << offset << " flip " << int(flip) << ": " << e.what();
                }
                // The byte is restored before the next flip, so each open sees exactly one damaged
                // byte.
                testing::patchFile(file, offset, target.pristine.substr(offset, 1));
            }
        }
    }
    // At least one flip must be noticed as damage.
    EXPECT_GT(errors, 0);
}

TEST(DbfTable, ToleratesMissingEndMarkAndOneRecordBeingAppended)
{
    TempDir dir;
    const std::string path = DbfTable::create(io::posixOpener(), dir.file("T"), testing::sampleFieldsWithoutMemo());
    // Without the memo the header is 32 + 4 × 32 + 1 = 161 bytes, that is 193 - 32. Cutting there
    // drops the 0x1A end mark.
    std::filesystem::resize_file(path, 193 - 32);  // header only: no 0x1A
    EXPECT_EQ(DbfTable::open(io::posixOpener(), path, {})->recordCount(), 0u);
    // Writes one blank 28-byte record (1 + 10 + 8 + 8 + 1) and a 0x1A while the count stays 0, as
    // if another station were still appending.
    testing::patchFile(path, 193 - 32, std::string(28, ' ') + "\x1A");  // a record not yet counted
    EXPECT_EQ(DbfTable::open(io::posixOpener(), path, {})->recordCount(), 0u);
}

TEST(DbfTable, AppendsBetweenReadingCountAndSizeAreNotDamage)
{
    TempDir dir;
    const std::string path = DbfTable::create(io::posixOpener(), dir.file("T"), testing::sampleFieldsWithoutMemo());
    auto plan = std::make_shared<io::FaultPlan>();
    // Only the reader goes through the faulty opener, so the plan's hook runs within its own
    // calls; the writer uses the plain opener.
    auto reader = DbfTable::open(io::faultyOpener(plan), path, {.shared = true});
    workspace::Workspace writer;
    workspace::WorkArea& area = writer.open(path, {});
    bool appended = false;
    // The flag makes the hook act once, so nothing is appended during the second recordCount.
    plan->beforeSize = [&] {
        if (appended)
            return;
        appended = true;  // another station finishes two appends between our two reads
        area.append();
        area.commit();
        area.append();
        area.commit();
        area.unlockAll();
    };
    // The two appends happen between the reader taking the count and the size. The extra records
    // are not taken as damage, and the count 0 is returned.
    EXPECT_EQ(reader->recordCount(), 0u);
    EXPECT_EQ(reader->recordCount(), 2u);
}

// A pass reads shared records in blocks; outside it every read goes to the disk again, so a
// record another station rewrote is seen at once. Reads out of order inside a pass stay right.
TEST(DbfTable, SharedPassReadsAheadOnlyWhileOpen)
{
    TempDir dir;
    // One C(40) field; 5000 records of 41 bytes fill several read-ahead blocks.
    const std::string path = DbfTable::create(io::posixOpener(), dir.file("T"), {{"N", 'C', 40, 0}});
    workspace::Workspace writer;
    // The table is filled exclusively, then opened shared below for the writer that changes record
    // 2.
    workspace::WorkArea& area = writer.open(path, {.shared = false});
    constexpr std::uint32_t kCount = 5000;  // several read-ahead blocks
    for (std::uint32_t r = 1; r <= kCount; ++r) {
        area.append();
        area.putField(0, Value("R" + std::to_string(r)));
    }
    writer.closeAll();
    workspace::WorkArea& other = writer.open(path, {.shared = true});
    auto reader = DbfTable::open(io::posixOpener(), path, {.shared = true});
    RecordBuffer buffer(reader->header().recordLength);
    const auto textOf = [&](std::uint32_t recno) {
        reader->readRecord(recno, buffer);
        std::string text = reader->value(buffer, 0, recno).text();
        // Cuts at the first blank, dropping the field's padding.
        return text.substr(0, text.find(' '));
    };
    reader->beginPass(kCount);
    // Jumps forward and back between distant records inside one pass; each must still give its own
    // record.
    for (std::uint32_t r : {1u, 2u, 3u, 4000u, 4001u, 17u, 18u, 4999u, 5000u})
        EXPECT_EQ(textOf(r), "R" + std::to_string(r));
    for (std::uint32_t r = 1; r <= kCount; ++r)
        ASSERT_EQ(textOf(r), "R" + std::to_string(r));
    // After endPass every read goes to the disk again.
    reader->endPass();
    other.goTo(2);
    // Record 2 must be locked before this shared area may write it.
    ASSERT_TRUE(other.lockRecord());
    other.putField(0, Value(std::string("CHANGED")));
    other.commit();
    EXPECT_EQ(textOf(1), "R1");
    // Record 2 shows the change at once, since no pass is open.
    EXPECT_EQ(textOf(2), "CHANGED");
}

TEST(DbfTable, PackRefusesSharedUse)
{
    TempDir dir;
    DbfTable::create(io::posixOpener(), dir.file("T"), sampleFields());
    auto table = DbfTable::open(io::posixOpener(), dir.file("T"), {.shared = true});
    try {
        table->pack();
        FAIL();
    } catch (const Error& e) {
        // The refusal of a pack on a shared table is reported with gencode::kOpen.
        EXPECT_EQ(e.info().genCode, gencode::kOpen);
    }
}

// A table without deleted records has nothing to remove: the pack copies nothing (it opens no
// file at all) but still moves the table's stamp on. One deleted record makes it copy.
TEST(DbfTable, PackCopiesNothingWithoutDeletedRecords)
{
    TempDir dir;
    const std::string path = DbfTable::create(io::posixOpener(), dir.file("T"), testing::sampleFieldsWithoutMemo());
    {
        auto table = DbfTable::open(io::posixOpener(), path, {.shared = false});
        RecordBuffer buffer(table->header().recordLength);
        // writeAppended with a blank buffer adds records 1-3, none of them deleted.
        for (std::uint32_t r = 1; r <= 3; ++r)
            table->writeAppended(r, buffer);
    }
    auto plan = std::make_shared<io::FaultPlan>();
    auto table = DbfTable::open(io::faultyOpener(plan), path, {.shared = false});
    const std::uint32_t before = table->stamp();
    // With the limit at 0 any open through the faulty opener fails, so a pack that succeeds has
    // opened no file.
    plan->failOpensAfter = 0;
    table->pack();
    EXPECT_EQ(table->recordCount(), 3u);
    // The stamp still moves on although no record moved.
    EXPECT_GT(table->stamp(), before);
    // -1 lifts the limit while record 2 is marked deleted.
    plan->failOpensAfter = -1;
    RecordBuffer buffer;
    table->readRecord(2, buffer);
    buffer.setDeleted(true);
    table->writeRecord(2, buffer);
    // The open count is reset and the limit set to 0 again, so this pack fails as soon as it opens
    // a file.
    plan->opens = 0;
    plan->failOpensAfter = 0;
    EXPECT_THROW(table->pack(), Error) << "with a deleted record the pack builds a new file";
}

} // namespace
} // namespace bora::dbf::table
