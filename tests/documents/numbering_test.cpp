// SPDX-License-Identifier: MIT
// The next number of a year: the first of a year from BORA.INI, unnumbered records stepped over.
#include "data/access/current_workspace.h"
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema.h"
#include "dbf/workspace/workspace.h"
#include "documents/document_folder.h"
#include "documents/numbering.h"
#include "sales/orders/order_kind.h"

#include <fstream>

namespace bora::documents {
namespace {

using namespace test;
using sales::orders::kOrders;

// Tests named Numbering run with DocumentFolder's setup and teardown; the class adds nothing of
// its own.
class Numbering : public DocumentFolder {};

// A header record with only NUMERO and DATA; the cases below use a number of 0 for an unnumbered
// record.
Record order(int number, bora::Date date)
{
    return {{"NUMERO", bora::Value(number)}, {"DATA", bora::Value(date)}};
}

TEST_F(Numbering, NextNumberOfTheYear)
{
    const struct {
        const char* name;
        const char* ini;  // BORA.INI, or nullptr for none
        std::vector<Record> orders;
        int expected;
    } cases[] = {
        {"first of an empty archive", nullptr, {}, 1},
        {"first of a year after one that ended at 250", nullptr, {order(250, day(31, 12, 2025))}, 1},
        {"first of a year from the key", "[Parametri]\nOrdiCli1=40\n", {order(250, day(31, 12, 2025))}, 40},
        {"another series' key does not count", "[Parametri]\nFattCli1=40\n", {}, 1},
        {"after the last of the year", "[Parametri]\nOrdiCli1=40\n",
         {order(1, day(2, 1, 2026)), order(2, day(3, 1, 2026)), order(3, day(3, 1, 2026)), order(9, day(1, 1, 2027))},
         4},
        {"an unnumbered record is stepped over", nullptr,
         {order(1, day(2, 1, 2026)), order(2, day(3, 1, 2026)), order(0, day(4, 1, 2026))}, 3},
        {"a year with only an unnumbered record starts from the key", "[Parametri]\nOrdiCli1=40\n",
         {order(0, day(4, 1, 2026))}, 40},
    };
    // Each case rewrites BORA.INI and refills ORDICLI from empty, so no key or record of an
    // earlier case reaches the next; the table is opened last so that it is the selected area the
    // final check expects back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("BORA.INI");
        if (c.ini)
            std::ofstream("BORA.INI") << c.ini;
        emptyTable(data::tables::ORDICLI);
        put(data::tables::ORDICLI, c.orders);
        openTable(data::tables::ORDICLI);
        // The date falls in 2026: in the fifth case records 1 to 3 of 2026 give 4, while number 9
        // of 2027 is not counted.
        EXPECT_EQ(PROSNUM(kOrders, day(15, 6, 2026)), c.expected);
        EXPECT_EQ(data::workspace().currentArea().alias(), "ORDICLI") << "the caller's area is selected again";
    }
}

TEST_F(Numbering, OnlyTheLastOrderOfEachYearMayGo)
{
    put(data::tables::ORDICLI, {order(1, day(2, 1, 2026)), order(2, day(3, 1, 2026)), order(1, day(2, 1, 2027)),
                                order(3, day(3, 1, 2026))});
    openTable(data::tables::ORDICLI);
    auto& area = data::workspace().currentArea();
    std::vector<bool> deletable;
    // The cursor visits every record in table order and isLastOfItsYear judges the record under
    // it; 2026's number 3 comes after 2027's 1 in the table.
    for (area.goTop(); !area.eof(); area.skip(1))
        deletable.push_back(isLastOfItsYear(kOrders));
    EXPECT_EQ(deletable, (std::vector<bool>{false, false, true, true}));  // 2026: 1 2 3, 2027: 1
    EXPECT_FALSE(isLastOfItsYear(kOrders)) << "at the end of the table";
}

// With the lock flag the header table stays locked, so no other workstation can number until
// the caller's final unlock; without it, nothing stays locked.
TEST_F(Numbering, LockFlagKeepsTheFileLock)
{
    put(data::tables::ORDICLI, {order(1, day(2, 1, 2026))});
    openTable(data::tables::ORDICLI);
    auto& area = data::workspace().currentArea();
    // A second workspace opens the same file as another workstation would, to probe the lock from
    // outside.
    dbf::workspace::Workspace other;
    auto& otherArea = other.open(data::tableFileName(data::tables::ORDICLI));

    // The table holds record 1 of 2026, so the next number is 2; with the flag the file lock is
    // kept.
    EXPECT_EQ(PROSNUM(kOrders, day(3, 1, 2026), true), 2);
    EXPECT_TRUE(area.isFileLocked());
    EXPECT_FALSE(otherArea.lockFile());
    // The caller's final unlock, after which the same call without the flag must leave the file
    // free.
    area.unlockAll();

    EXPECT_EQ(PROSNUM(kOrders, day(3, 1, 2026)), 2);
    EXPECT_FALSE(area.isFileLocked());
    EXPECT_TRUE(otherArea.lockFile());
    other.closeAll();
}

} // namespace
} // namespace bora::documents
