// SPDX-License-Identifier: MIT
// CHKDATA: a document date between the dates of its neighbours, for new and existing documents.
#include "common/lookups/date_sequence.h"

#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"
#include "dbf/workspace/deleted_switch.h"
#include "dbf/workspace/workspace.h"
#include "dbf/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using bora::common::CHKDATA;
using bora::common::dateFitsNeighbours;
using bora::Date;
using bora::Value;
namespace fields = bora::data::fields;

namespace {

// Hides deleted records for the life of the object, as the program runs.
struct HideDeleted {
    // The switch is not held by any workspace object, so the destructor turns it back off. Later
    // tests then start with deleted records visible, even when this one fails.
    HideDeleted() { bora::dbf::workspace::setDeletedHidden(true); }
    ~HideDeleted() { bora::dbf::workspace::setDeletedHidden(false); }
};

// Every date in this file falls in 2026, and the day comes before the month.
Date d(int day, int month) { return *Date::fromYmd(2026, month, day); }

// A document list of three records dated 10/03, 20/03 and 30/03, in natural order.
class ChkdataTable : public ::testing::Test {
protected:
    // Codes are left empty. Only the dates matter to CHKDATA.
    void SetUp() override
    {
        const std::string path = m_dir.file("DOCS");
        m_ws.createTable(path, {{std::string(fields::CODICE), 'C', 10, 0}, {std::string(fields::DATA), 'D', 8, 0}});
        // Opened without an alias and not shared. The three records then keep record numbers 1, 2
        // and 3 in date order.
        m_area = &m_ws.open(path, {.alias = "", .shared = false});
        for (int day : {10, 20, 30}) {
            m_area->append();
            m_area->putField(fields::DATA, Value(d(day, 3)));
            m_area->commit();
        }
    }

    bora::dbf::testing::TempDir m_dir;
    bora::dbf::workspace::Workspace m_ws;
    // Members are constructed in declaration order, so the scope is built after m_ws and destroyed
    // before it.
    bora::data::WorkspaceScope m_scope{m_ws};
    bora::dbf::workspace::WorkArea* m_area = nullptr;
};

} // namespace

// Both bounds are inclusive. A missing neighbour sets no bound, so with neither neighbour any date
// fits.
TEST(CHKDATA, BoundsOfNeighbours)
{
    struct Case {
        const char* name;
        std::optional<Date> previous, next;
        Date date;
        bool fits;
    };
    const Case cases[] = {
        {"before the previous", d(10, 3), std::nullopt, d(9, 3), false},
        {"on the previous", d(10, 3), std::nullopt, d(10, 3), true},
        {"on the next", d(10, 3), d(20, 3), d(20, 3), true},
        {"after the next", d(10, 3), d(20, 3), d(21, 3), false},
        {"no neighbours", std::nullopt, std::nullopt, d(1, 1), true},
        {"only a next", std::nullopt, d(20, 3), d(1, 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dateFitsNeighbours(c.date, c.previous, c.next), c.fits);
    }
}

// For a new document the bound is the last record (30/03), even though record 1 is current.
// CHKDATA must put the record pointer back.
TEST_F(ChkdataTable, NewDocumentNotBeforeTheLast)
{
    m_area->goTo(1);
    EXPECT_FALSE(CHKDATA(true, d(29, 3)));
    EXPECT_TRUE(CHKDATA(true, d(30, 3)));
    EXPECT_TRUE(CHKDATA(true, d(5, 4)));
    EXPECT_EQ(m_area->recno(), 1u);
}

// Record 2 lies between 10/03 and 30/03, inclusive. Record 1 has only the upper bound 20/03, and
// record 3 only the lower bound 20/03.
TEST_F(ChkdataTable, ExistingDocumentStaysBetweenItsNeighbours)
{
    struct Case {
        std::uint32_t recno;
        Date date;
        bool fits;
    };
    const Case cases[] = {
        {2, d(9, 3), false}, {2, d(10, 3), true}, {2, d(30, 3), true}, {2, d(31, 3), false},
        {1, d(1, 1), true},  {1, d(21, 3), false},  // the first has no lower neighbour
        {3, d(19, 3), false}, {3, d(31, 12), true},  // the last has no upper neighbour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "record " << c.recno << " dated " << c.date.toText());
        m_area->goTo(c.recno);
        EXPECT_EQ(CHKDATA(false, c.date), c.fits);
        // Each check must leave the pointer on the record under test.
        EXPECT_EQ(m_area->recno(), c.recno);
    }
}

TEST_F(ChkdataTable, DeletedNeighboursDoNotCount)
{
    HideDeleted hide;
    m_area->goTo(2);
    // The record must be locked before it can be marked deleted.
    ASSERT_TRUE(m_area->lockRecord());
    m_area->deleteRecord();
    m_area->goTo(3);
    // With the middle record hidden the neighbour of the last is the first (10/03).
    EXPECT_TRUE(CHKDATA(false, d(11, 3)));
}

// With no records there is no last date to stay above, so any new date fits.
TEST(CHKDATA, EmptyTableAcceptsAnyNewDate)
{
    bora::dbf::testing::TempDir dir;
    bora::dbf::workspace::Workspace ws;
    bora::data::WorkspaceScope scope(ws);
    const std::string path = dir.file("DOCS");
    ws.createTable(path, {{std::string(fields::DATA), 'D', 8, 0}});
    ws.open(path);
    EXPECT_TRUE(CHKDATA(true, *Date::fromYmd(1999, 1, 1)));
}
