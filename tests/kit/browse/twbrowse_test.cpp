// SPDX-License-Identifier: MIT
// The browse grid over a work area: paging, order, the record pointer, clicks and keys.
#include "kit/browse/twbrowse.h"

#include "kit/browse/browse_fixture.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

namespace bora::kit {
namespace {

using testing::CustomerTable;
using testing::kCustomerColumns;

// Even record numbers from the highest down: an order with a scope, as an index would give.
class EvenDescending : public dbf::workspace::NavigationOrder {
public:
    explicit EvenDescending(std::uint32_t count) : m_count(count) {}
    std::uint32_t firstRecord() override { return m_count - m_count % 2; }
    std::uint32_t lastRecord() override { return m_count >= 2 ? 2 : 0; }
    std::uint32_t nextRecord(std::uint32_t recno) override { return recno > 2 ? recno - 2 : 0; }
    std::uint32_t previousRecord(std::uint32_t recno) override { return recno + 2 <= m_count ? recno + 2 : 0; }

private:
    std::uint32_t m_count;
};

TEST(BrowseModel, ReadsPagesOnDemandAndPassesTheModelTester)
{
    CustomerTable table(150);
    table.area->goTo(77);
    {
        BrowseModel lazy(*table.area, kCustomerColumns);
        EXPECT_EQ(lazy.rowCount(), 0);
        ASSERT_TRUE(lazy.canFetchMore({}));
        lazy.fetchMore({});
        EXPECT_EQ(lazy.rowCount(), BrowseModel::kPageSize);
        EXPECT_EQ(table.area->recno(), 77u);  // reading pages leaves the record pointer alone
    }
    BrowseModel model(*table.area, kCustomerColumns);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 150);
    EXPECT_EQ(model.columnCount(), 3);

    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "REC0001   ");
    EXPECT_EQ(model.data(model.index(149, 1)).toString(), "225.00");
    EXPECT_EQ(model.data(model.index(149, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(model.data(model.index(4, 0), BrowseModel::kRecnoRole).toUInt(), 5u);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Importo");
    // Bitmap cells carry no text; their picture comes from the named bitmap resource.
    EXPECT_FALSE(model.data(model.index(0, 2)).isValid());
    EXPECT_FALSE(model.data(model.index(1, 2), Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.data(model.index(150, 0)).isValid());

    // A window around a record grows both ways under the tester as well.
    model.anchorAt(100);
    EXPECT_EQ(model.recnoAt(0), 100u - BrowseModel::kPageSize);
    EXPECT_EQ(model.rowOf(100), BrowseModel::kPageSize);
    while (model.canFetchBefore())
        model.fetchBefore();
    while (model.canFetchMore({}))
        model.fetchMore({});
    ASSERT_EQ(model.rowCount(), 150);
    for (int row = 0; row < 150; ++row)
        ASSERT_EQ(model.recnoAt(row), std::uint32_t(row + 1));
    EXPECT_EQ(table.area->recno(), 77u);
}

TEST(BrowseModel, RowsFollowTheAreaOrderAndScope)
{
    CustomerTable table(9);
    EvenDescending order(9);
    table.area->setOrder(&order);
    BrowseModel model(*table.area, kCustomerColumns);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    while (model.canFetchMore({}))
        model.fetchMore({});
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_FALSE(model.canFetchMore({}));
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(model.recnoAt(row), 8u - 2u * std::uint32_t(row));
    table.area->setOrder(nullptr);
    model.reload();
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 9);
}

struct GridFixture {
    CustomerTable table{150};
    QTableView view;
    TWBrowse browse{view, *table.area, kCustomerColumns};

    GridFixture()
    {
        view.resize(400, 200);
        view.show();
        browse.refresh();
    }
};

TEST(TWBrowse, ShowsOnlyThePagesOnScreenWithTheColumnGeometry)
{
    GridFixture grid;
    EXPECT_EQ(grid.browse.model().rowCount(), BrowseModel::kPageSize);
    EXPECT_EQ(grid.view.columnWidth(0), 120);
    EXPECT_EQ(grid.view.columnWidth(1), 90);
    EXPECT_TRUE(grid.view.horizontalHeader()->stretchLastSection());
    EXPECT_EQ(grid.table.area->recno(), 1u);
}

TEST(TWBrowse, ClicksKeysAndTheRecordPointer)
{
    GridFixture grid;
    std::vector<std::string> events;
    grid.browse.onClick = [&](int column) { events.push_back("click " + std::to_string(column)); };
    grid.browse.onDoubleClick = [&](int column) { events.push_back("double " + std::to_string(column)); };
    grid.browse.onEnter = [&] { events.push_back("enter"); };
    grid.browse.onKey = [&](char typed) {
        events.push_back(std::string("key ") + typed);
        return true;
    };
    const QRect cell = grid.view.visualRect(grid.browse.model().index(2, 1));
    QTest::mouseClick(grid.view.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.table.area->recno(), 3u);
    QTest::mouseDClick(grid.view.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClick(&grid.view, Qt::Key_Return);
    QTest::keyClick(&grid.view, Qt::Key_R);
    QTest::keyClick(&grid.view, Qt::Key_Down);
    EXPECT_EQ(grid.table.area->recno(), 4u);
    EXPECT_EQ(events, (std::vector<std::string>{"click 2", "double 2", "enter", "key r"}));
}

TEST(TWBrowse, RefreshCurrentRedrawsTheRecordAndFindsItBeyondReadPages)
{
    GridFixture grid;
    dbf::workspace::WorkArea& area = *grid.table.area;
    area.goTo(1);
    area.putField(0, bora::Value(std::string("CAMBIATO")));
    area.commit();
    grid.browse.refreshCurrent();
    EXPECT_EQ(grid.browse.model().data(grid.browse.model().index(0, 0)).toString(), "CAMBIATO  ");

    area.goTo(140);  // as after a search: a record not yet read by the grid
    grid.browse.refreshCurrent();
    BrowseModel& model = grid.browse.model();
    EXPECT_EQ(area.recno(), 140u);
    EXPECT_EQ(model.recnoAt(grid.view.currentIndex().row()), 140u);
    EXPECT_LT(model.rowCount(), 150);  // the rows around it, not everything before it
    EXPECT_EQ(model.recnoAt(0), 140u - BrowseModel::kPageSize);

    // Moving up past the first row read brings in the rows before it, in order.
    grid.view.setCurrentIndex(model.index(0, 0));
    QTest::keyClick(&grid.view, Qt::Key_Up);
    EXPECT_EQ(area.recno(), 140u - BrowseModel::kPageSize - 1);
    EXPECT_EQ(model.recnoAt(0), 12u);
    QTest::keyClick(&grid.view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(area.recno(), 1u);
    EXPECT_EQ(model.recnoAt(0), 1u);
    QTest::keyClick(&grid.view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(area.recno(), 150u);
    EXPECT_FALSE(model.canFetchMore({}));
}

} // namespace
} // namespace bora::kit
