// SPDX-License-Identifier: MIT
// Index files that know which state of their table they reflect: the pack's mark, the table's
// stamp, and walks that meet an index disagreeing with its table.
#include "core/error.h"
#include "dbf/cdx/index_agreement.h"
#include "dbf/cdx/order_set.h"
#include "dbf/io/byte_order.h"
#include "dbf/support/table_fixtures.h"
#include "dbf/support/temp_dir.h"
#include "dbf/table/dbf_table.h"
#include "dbf/workspace/workspace.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace bora::dbf::cdx {
namespace {

using dbf::testing::TempDir;
using workspace::WorkArea;
using workspace::Workspace;

constexpr int kRecords = 20;

std::string code(int n)
{
    std::string s = std::to_string(n);
    return std::string(6 - s.size(), '0') + s;
}

class IndexStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Workspace ws;
        ws.createTable(dir.file("T"), {{"CODICE", 'C', 6, 0}, {"NOME", 'C', 20, 0}});
        WorkArea& area = ws.open(dir.file("T"), {.alias = "T", .shared = false});
        for (int n = 1; n <= kRecords; ++n) {
            area.append();
            area.putField("CODICE", Value(code(n)));
            area.putField("NOME", Value("customer " + code(n)));
        }
        OrderSet orders(ws, area);
        orders.create(codeIndex(), "CODICE");
        orders.create(nameIndex(), "UPPER( NOME )");
    }

    std::string table() const { return dir.file("T.DBF"); }
    std::string codeIndex() const { return dir.file("TCODE.NTX"); }
    std::string nameIndex() const { return dir.file("TNAME.NTX"); }
    bool agrees(const std::string& index) const { return indexAgreesWithTable(index, table()); }

    TempDir dir;
};

// A maintenance stopped after the pack and before the new index files, then a station that
// appends as many records as the pack removed: the count matches again, but the files carry the
// pack's mark, so they are refused and the start-up check rebuilds them, for every N.
TEST_F(IndexStateTest, AnIndexLeftBehindByAPackIsNeverTakenForTheTablesAgain)
{
    for (int removed = 1; removed <= 10; ++removed) {
        SCOPED_TRACE(std::to_string(removed) + " records packed away");
        SetUp();
        Workspace ws;
        {
            WorkArea& area = ws.open(table(), {.alias = "T", .shared = true});
            OrderSet& orders = OrderSet::of(ws, area);
            orders.add(codeIndex());
            orders.add(nameIndex());
            for (int n = 1; n <= removed; ++n) {
                area.goTo(static_cast<std::uint32_t>(2 * n));
                ASSERT_TRUE(area.lockRecord());
                area.deleteRecord();
            }
            ws.closeAll();
        }
        {
            WorkArea& area = ws.open(table(), {.alias = "T", .shared = false});
            OrderSet& orders = OrderSet::of(ws, area);
            orders.add(codeIndex());
            orders.add(nameIndex());
            area.pack();  // ... and the run stops here
            ws.closeAll();
        }
        {
            WorkArea& area = ws.open(table(), {.alias = "T", .shared = true});
            EXPECT_THROW(OrderSet::of(ws, area).add(codeIndex()), Error) << "a packed-away index opens for nobody";
            ASSERT_TRUE(area.lockFile());
            for (int n = 0; n < removed; ++n) {
                area.append();
                area.putField("CODICE", Value(code(100 + n)));
            }
            area.unlockAll();
            EXPECT_EQ(area.recordCount(), static_cast<std::uint32_t>(kRecords));
            ws.closeAll();
        }
        EXPECT_FALSE(agrees(codeIndex()));
        EXPECT_FALSE(agrees(nameIndex()));
        // The rebuild takes the mark away.
        WorkArea& area = ws.open(table(), {.alias = "T", .shared = false});
        OrderSet& orders = OrderSet::of(ws, area);
        orders.create(codeIndex(), "CODICE");
        orders.create(nameIndex(), "UPPER( NOME )");
        ws.closeAll();
        EXPECT_TRUE(agrees(codeIndex()));
        EXPECT_TRUE(agrees(nameIndex()));
    }
}

// Every write moves the table's stamp on and the index files that followed it keep the new one:
// a file that missed a write (open elsewhere without it) no longer agrees, the others do.
TEST_F(IndexStateTest, AnIndexThatMissedAWriteDisagreesWithItsTable)
{
    EXPECT_TRUE(agrees(codeIndex()));
    EXPECT_TRUE(agrees(nameIndex()));
    Workspace ws;
    WorkArea& area = ws.open(table(), {.alias = "T", .shared = true});
    OrderSet::of(ws, area).add(codeIndex());
    area.goTo(3);
    ASSERT_TRUE(area.lockRecord());
    const std::uint32_t before = area.table().stamp();
    area.putField("NOME", Value("renamed"));
    area.unlockAll();
    EXPECT_GT(area.table().stamp(), before);
    ws.closeAll();
    EXPECT_TRUE(agrees(codeIndex()));
    EXPECT_FALSE(agrees(nameIndex()));
}

// Walking an index that does not reflect its table ends with a damage report instead of going on
// (possibly for ever): a record whose key the index does not hold, an entry past the table's end.
TEST_F(IndexStateTest, AWalkThroughAnIndexThatDisagreesReportsTheDamage)
{
    {
        auto raw = table::DbfTable::open(io::posixOpener(), table(), {.shared = false});
        table::RecordBuffer buffer;
        raw->readRecord(5, buffer);
        buffer.bytes().replace(1 + 6, 8, "ZZZZZZZZ");  // a new name, written past the index
        raw->writeRecord(5, buffer);
    }
    Workspace ws;
    WorkArea& area = ws.open(table(), {.alias = "T", .shared = true});
    OrderSet::of(ws, area).add(nameIndex());
    area.goTop();
    EXPECT_THROW(
        {
            for (int steps = 0; steps < 10 * kRecords && !area.eof(); ++steps)
                area.skip(1);
        },
        Error);
    ws.closeAll();

    // Ten records cut off the table behind the index's back.
    std::string bytes = dbf::testing::readFileBytes(table());
    auto* head = reinterpret_cast<unsigned char*>(bytes.data());
    const std::uint16_t headerLength = io::getU16le(head + 8), recordLength = io::getU16le(head + 10);
    io::putU32le(head + 4, kRecords - 10);
    bytes.resize(headerLength + std::size_t{kRecords - 10} * recordLength);
    dbf::testing::writeFileBytes(table(), bytes);
    WorkArea& cut = ws.open(table(), {.alias = "T", .shared = true});
    OrderSet::of(ws, cut).add(codeIndex());
    EXPECT_THROW(cut.goBottom(), Error);
}

}  // namespace
}  // namespace bora::dbf::cdx
