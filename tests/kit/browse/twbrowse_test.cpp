// SPDX-License-Identifier: MIT
// The browse grid over a work area: rows by position, the record pointer, the scroll bar as the
// place in the table, the rows read again after changes, column geometry, clicks and keys.
#include "kit/browse/twbrowse.h"

#include "dbf/workspace/deleted_switch.h"
#include "kit/browse/browse_fixture.h"
#include "support/scripted_user.h"

#include <QAbstractItemModelTester>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <algorithm>
#include <utility>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace bora::kit {
namespace {

using testing::CustomerTable;
using testing::customerColumns;
using testing::customerName;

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

// Deleted records are hidden while a test runs, as the program has them.
struct HiddenDeleted {
    bool before = dbf::workspace::deletedHidden();
    HiddenDeleted() { dbf::workspace::setDeletedHidden(true); }
    ~HiddenDeleted() { dbf::workspace::setDeletedHidden(before); }
};

QString cell(const BrowseModel& model, int row, int column = 0)
{
    return model.data(model.index(row, column)).toString().trimmed();
}

TEST(BrowseModel, RowsAreRecordsByPositionReadOnDemand)
{
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "index order" : "natural order");
        CustomerTable table(300, indexed);
        table.area->goTo(77);
        BrowseModel model(*table.area, customerColumns());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        EXPECT_EQ(model.reload(), 76);
        ASSERT_EQ(model.rowCount(), 300);
        EXPECT_EQ(model.columnCount(), 3);
        // Far rows, near rows, backwards: each row shows the record at its place.
        for (const int row : {299, 0, 150, 151, 149, 120, 250, 298})
            EXPECT_EQ(model.recnoAt(row), std::uint32_t(row + 1)) << row;
        EXPECT_EQ(table.area->recno(), 77u);  // reading leaves the record pointer alone
        EXPECT_EQ(model.data(model.index(0, 0)).toString(), "REC0001") << "the field's padding is not drawn";
        EXPECT_EQ(cell(model, 299, 1), "450.00");
        EXPECT_EQ(model.data(model.index(4, 0), BrowseModel::kRecnoRole).toUInt(), 5u);
        EXPECT_EQ(model.data(model.index(9, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                  Qt::AlignRight | Qt::AlignVCenter);
        EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Importo");
        EXPECT_FALSE(model.data(model.index(0, 2)).isValid());  // a bitmap cell has no text
        EXPECT_FALSE(model.data(model.index(300, 0)).isValid());
    }
}

TEST(BrowseModel, FollowsAnyNavigationOrderAndFormattersCaptureTheirContext)
{
    CustomerTable table(9);
    EvenDescending order(9);
    table.area->setOrder(&order);
    table.area->goTop();
    BrowseModel model(*table.area, customerColumns(1));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(model.reload(), 0);
    ASSERT_EQ(model.rowCount(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(model.recnoAt(row), 8u - 2u * std::uint32_t(row));
    EXPECT_EQ(cell(model, 0, 1), "12.0");
    table.area->setOrder(nullptr);
}

struct Grid {
    CustomerTable table;
    QTableView view;
    TWBrowse browse;

    explicit Grid(int records, bool indexed = true, std::vector<BrowseColumn> columns = customerColumns(),
                  bool shared = false)
        : table(records, indexed, shared), browse(view, *table.area, columns)
    {
        view.resize(400, 300);
        view.show();
        browse.refresh();
    }
    BrowseModel& model() { return browse.model(); }
    int currentRow() const { return view.currentIndex().row(); }
    int topRow() const { return view.rowAt(0); }
    int bottomRow() const
    {
        const int row = view.rowAt(view.viewport()->height() - 1);
        return row < 0 ? browse.model().rowCount() - 1 : row;
    }
    // The records of the rows on screen, in ascending order.
    std::vector<std::uint32_t> recordsOnScreen() const
    {
        std::vector<std::uint32_t> records;
        for (int row = topRow(); row <= bottomRow(); ++row)
            records.push_back(browse.model().recnoAt(row));
        std::sort(records.begin(), records.end());
        return records;
    }
    // Writes the current record under the table's own rules (exclusive use: no lock needed).
    void rename(const std::string& name)
    {
        table.area->putField(0, bora::Value(name));
        table.area->commit();
    }
};

TEST(TWBrowse, ColumnGeometryRowHeightAndNoWrapping)
{
    const BrowseCell none{};
    auto blank = [none](dbf::workspace::WorkArea&) { return none; };
    struct Case {
        const char* name;
        int lastWidth;
        const char* lastHeader;
        bool stretched;
        bool hidden;
    };
    const Case cases[] = {
        {"width 0 with a header takes the rest", 0, "Note", true, false},
        {"width 0 without a header is not shown", 0, "", false, true},
        {"a width keeps its width", 70, "Note", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid(3, false, {{"Nome", 120, Qt::AlignLeft, blank}, {c.lastHeader, c.lastWidth, Qt::AlignLeft, blank}});
        EXPECT_EQ(grid.view.columnWidth(0), 120);
        EXPECT_EQ(grid.view.horizontalHeader()->stretchLastSection(), c.stretched);
        EXPECT_EQ(grid.view.isColumnHidden(1), c.hidden);
        if (!c.stretched && !c.hidden) {
            EXPECT_EQ(grid.view.columnWidth(1), c.lastWidth);
        }
    }
    Grid grid(30);
    EXPECT_EQ(grid.view.rowHeight(0), QFontMetrics(grid.view.font()).height());
    EXPECT_FALSE(grid.view.wordWrap());
    QFont bigger = grid.view.font();
    bigger.setPointSize(bigger.pointSize() * 2);
    grid.view.setFont(bigger);
    EXPECT_EQ(grid.view.rowHeight(0), QFontMetrics(bigger).height());
}

// Text cells look as the style draws them, pixel for pixel: each alignment, a text cut with "..."
// where its column is too narrow, the selected row, the current cell, a disabled grid.
TEST(TWBrowse, TextCellsLookAsTheStyleDrawsThem)
{
    std::vector<BrowseColumn> columns = customerColumns();
    columns[0].width = 40;
    columns[2] = {"Centro", 70, Qt::AlignCenter, columns[0].formatter};
    Grid grid(30, true, columns);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid.view));
    grid.view.setCurrentIndex(grid.model().index(3, 1));
    grid.view.setFocus();
    QAbstractItemDelegate* ours = grid.view.itemDelegate();
    QStyledItemDelegate styles;
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        grid.view.setEnabled(enabled);
        grid.view.setItemDelegate(ours);
        const QImage drawn = grid.view.viewport()->grab().toImage();
        grid.view.setItemDelegate(&styles);
        EXPECT_TRUE(drawn == grid.view.viewport()->grab().toImage());
    }
    grid.view.setItemDelegate(ours);
}

// The column titles look the same whether a row is selected or the grid shows nothing: a search
// that finds nothing must not change the titles' typeface.
TEST(TWBrowse, ColumnTitlesKeepTheirLookWithOrWithoutASelectedRow)
{
    Grid grid(5);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid.view));
    grid.view.selectRow(2);
    ASSERT_TRUE(grid.view.selectionModel()->hasSelection());
    const QImage selected = grid.view.horizontalHeader()->grab().toImage();
    grid.view.clearSelection();
    ASSERT_FALSE(grid.view.selectionModel()->hasSelection());
    EXPECT_TRUE(selected == grid.view.horizontalHeader()->grab().toImage());
}

TEST(TWBrowse, ClicksKeysBackspaceAndTheRecordPointer)
{
    Grid grid(150);
    std::vector<std::string> events;
    grid.browse.onClick = [&](int column) { events.push_back("click " + std::to_string(column)); };
    grid.browse.onDoubleClick = [&](int column) { events.push_back("double " + std::to_string(column)); };
    grid.browse.onEnter = [&] { events.push_back("enter"); };
    grid.browse.onKey = [&](char typed) {
        events.push_back(typed == '\b' ? std::string("key backspace") : std::string("key ") + typed);
        return true;
    };
    const QRect cellRect = grid.view.visualRect(grid.model().index(2, 1));
    QTest::mouseClick(grid.view.viewport(), Qt::LeftButton, {}, cellRect.center());
    EXPECT_EQ(grid.table.area->recno(), 3u);
    QTest::mouseDClick(grid.view.viewport(), Qt::LeftButton, {}, cellRect.center());
    QTest::keyClick(&grid.view, Qt::Key_Return);
    QTest::keyClick(&grid.view, Qt::Key_R);
    QTest::keyClick(&grid.view, Qt::Key_Backspace);
    QTest::keyClick(&grid.view, Qt::Key_Down);
    EXPECT_EQ(grid.table.area->recno(), 4u);
    QTest::keyClick(&grid.view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.table.area->recno(), 150u);
    QTest::keyClick(&grid.view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.table.area->recno(), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"click 2", "double 2", "enter", "key r", "key backspace"}));
}

// A row is a record: Home and End go to the first and the last record with or without Ctrl, and
// the last one is on screen.
TEST(TWBrowse, HomeAndEndGoToTheFirstAndLastRecord)
{
    Grid grid(3000);
    const QRect cellRect = grid.view.visualRect(grid.model().index(2, 1));
    QTest::mouseClick(grid.view.viewport(), Qt::LeftButton, {}, cellRect.center());
    ASSERT_EQ(grid.table.area->recno(), 3u);
    const std::pair<Qt::Key, std::uint32_t> presses[] = {
        {Qt::Key_End, 3000u}, {Qt::Key_Home, 1u}, {Qt::Key_End, 3000u}, {Qt::Key_Up, 2999u}, {Qt::Key_Home, 1u}};
    for (const auto& [key, recno] : presses) {
        QTest::keyClick(&grid.view, key);
        EXPECT_EQ(grid.table.area->recno(), recno) << QKeySequence(key).toString().toStdString();
        EXPECT_TRUE(grid.view.viewport()->rect().contains(grid.view.visualRect(grid.view.currentIndex())));
    }
    QTest::keyClick(&grid.view, Qt::Key_End, Qt::KeypadModifier);
    EXPECT_EQ(grid.table.area->recno(), 3000u);
}

TEST(TWBrowse, ScrollBarIsThePlaceInTheTable)
{
    Grid grid(5000);
    QScrollBar& bar = *grid.view.verticalScrollBar();
    bar.setValue(bar.maximum());  // dragged to the bottom: the last records are on view
    EXPECT_TRUE(grid.view.viewport()->rect().contains(grid.view.visualRect(grid.model().index(4999, 0))));
    EXPECT_EQ(grid.bottomRow(), 4999);
    EXPECT_EQ(cell(grid.model(), grid.bottomRow()), QString::fromStdString(customerName(5000)));
    bar.setValue(2500);
    EXPECT_EQ(grid.topRow(), 2500);
    EXPECT_EQ(cell(grid.model(), grid.topRow()), QString::fromStdString(customerName(2501)));
    const QRect rowRect = grid.view.visualRect(grid.model().index(2502, 0));
    QTest::mouseClick(grid.view.viewport(), Qt::LeftButton, {}, rowRect.center());
    EXPECT_EQ(grid.table.area->recno(), 2503u);
}

TEST(TWBrowse, FoundRecordIsShownWithRowsAroundIt)
{
    Grid grid(5000);
    for (const std::uint32_t found : {4000u, 20u, 4999u}) {
        SCOPED_TRACE(found);
        grid.table.area->goTo(found);
        grid.browse.refreshCurrent();
        EXPECT_EQ(grid.currentRow(), int(found) - 1);
        EXPECT_EQ(grid.table.area->recno(), found);
        const int rowsAbove = grid.currentRow() - grid.topRow();
        const int rowsBelow = grid.bottomRow() - grid.currentRow();
        EXPECT_GT(rowsAbove, 2);
        if (found < 4990) {
            EXPECT_GT(rowsBelow, 2);
        }
    }
}

TEST(TWBrowse, RowsAreReadAgainAfterDeleteAndRename)
{
    HiddenDeleted hidden;
    Grid grid(40);
    dbf::workspace::WorkArea& area = *grid.table.area;
    BrowseModel& model = grid.model();

    // A deleted record's row is gone and the record after it is current.
    grid.view.setCurrentIndex(model.index(9, 0));
    area.deleteRecord();
    grid.browse.refreshCurrent();
    EXPECT_EQ(model.rowCount(), 39);
    EXPECT_EQ(area.recno(), 11u);
    EXPECT_EQ(grid.currentRow(), 9);
    EXPECT_EQ(cell(model, 9), "REC0011");

    // Deleting the last record makes the new last one current.
    QTest::keyClick(&grid.view, Qt::Key_End, Qt::ControlModifier);
    area.deleteRecord();
    grid.browse.refreshCurrent();
    EXPECT_EQ(area.recno(), 39u);
    EXPECT_EQ(grid.currentRow(), 37);
    for (int row = 0; row < model.rowCount(); ++row)
        ASSERT_FALSE(model.recnoAt(row) == 10u || model.recnoAt(row) == 40u) << row;

    // A renamed record moves to its new place and stays current.
    grid.view.setCurrentIndex(model.index(1, 0));
    grid.rename("REC0025A");
    grid.browse.refreshCurrent();
    EXPECT_EQ(area.recno(), 2u);
    EXPECT_EQ(cell(model, grid.currentRow()), "REC0025A");
    EXPECT_EQ(cell(model, grid.currentRow() - 1), "REC0025");
    EXPECT_EQ(cell(model, 1), "REC0003");

    // A row whose record went away behind the grid's back is skipped when the user moves onto
    // it, and the rows are read again.
    int staleRow = 0;
    while (model.recnoAt(staleRow) != 30u)
        ++staleRow;
    area.goTo(30);
    area.deleteRecord();
    grid.view.setCurrentIndex(model.index(staleRow, 0));
    QTest::qWait(0);
    EXPECT_EQ(area.recno(), 31u);
    EXPECT_EQ(model.rowCount(), 37);
    EXPECT_EQ(model.recnoAt(grid.currentRow()), 31u);
}

// A jump, a page down and a reload format exactly the rows drawn, each once; rows kept are not
// formatted again until the rows are read again; record numbers are had without formatting.
TEST(TWBrowse, FormatsOnlyTheRowsItDraws)
{
    std::vector<std::uint32_t> formatted;
    std::vector<BrowseColumn> columns = customerColumns();
    columns[1].formatter = [&formatted, amount = columns[1].formatter](dbf::workspace::WorkArea& area) {
        formatted.push_back(area.recno());
        return amount(area);
    };
    Grid grid(5000, true, columns);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid.view));
    const auto paint = [&] {
        grid.view.viewport()->repaint();
        std::vector<std::uint32_t> records = std::exchange(formatted, {});
        std::sort(records.begin(), records.end());
        return records;
    };
    paint();

    grid.table.area->goTo(4000);
    grid.browse.refreshCurrent();
    const std::vector<std::uint32_t> jumped = grid.recordsOnScreen();
    ASSERT_GT(jumped.size(), 5u);
    EXPECT_EQ(paint(), jumped) << "a jump";

    QScrollBar& bar = *grid.view.verticalScrollBar();
    bar.setValue(bar.value() + int(jumped.size()) - 1);
    std::vector<std::uint32_t> paged = grid.recordsOnScreen();
    paged.erase(paged.begin());  // the last line of the screen before stays on screen
    EXPECT_EQ(paint(), paged) << "a page down";

    bar.setValue(bar.value() - int(jumped.size()) + 1);
    EXPECT_EQ(paint(), std::vector<std::uint32_t>{}) << "rows kept are drawn as formatted";
    EXPECT_EQ(grid.model().recnoAt(0), 1u);
    EXPECT_EQ(grid.model().recnoAt(4999), 5000u);
    EXPECT_EQ(grid.model().data(grid.model().index(2500, 0), BrowseModel::kRecnoRole).toUInt(), 2501u);
    EXPECT_EQ(formatted, std::vector<std::uint32_t>{}) << "record numbers alone";

    grid.browse.refreshCurrent();
    EXPECT_EQ(paint(), jumped) << "rows read again are formatted afresh";
    EXPECT_EQ(grid.table.area->recno(), 4000u);
}

// Another workstation deletes a record after the grid read its number and before the row is
// drawn: the row shows neither that record nor another one, and the rows are read again.
TEST(TWBrowse, RecordDeletedBeforeItsRowIsDrawn)
{
    HiddenDeleted hidden;
    Grid grid(40, false, customerColumns(), true);
    BrowseModel& model = grid.model();
    ASSERT_EQ(model.recnoAt(5), 6u);  // the rows are read, none formatted yet
    dbf::workspace::WorkArea& other = grid.table.openAgain();
    other.goTo(6);
    ASSERT_TRUE(other.lockRecord());
    other.deleteRecord();
    other.unlockAll();

    QSignalSpy outOfDate(&model, &BrowseModel::outOfDate);
    EXPECT_EQ(cell(model, 4), "REC0005");
    EXPECT_EQ(cell(model, 5, 0), "");
    EXPECT_EQ(cell(model, 5, 1), "");
    EXPECT_FALSE(model.data(model.index(5, 2), Qt::DecorationRole).isValid());
    EXPECT_EQ(cell(model, 6), "REC0007");
    EXPECT_EQ(grid.table.area->recno(), 1u);
    QTest::qWait(0);
    EXPECT_EQ(outOfDate.count(), 1);
    EXPECT_EQ(model.rowCount(), 39);
    EXPECT_EQ(cell(model, 5), "REC0007");
}

TEST(TWBrowse, SignalsEndOfFileWhenNoRecordIsShown)
{
    HiddenDeleted hidden;
    Grid grid(2);
    QSignalSpy spy(&grid.browse, &TWBrowse::eofChanged);
    EXPECT_FALSE(grid.browse.eof());
    for (int n = 0; n < 2; ++n) {
        grid.table.area->goTop();
        grid.table.area->deleteRecord();
        grid.browse.refreshCurrent();
    }
    EXPECT_TRUE(grid.browse.eof());
    EXPECT_EQ(grid.model().rowCount(), 0);
    grid.table.area->append();
    grid.rename("NUOVO");
    grid.browse.refreshCurrent();
    EXPECT_FALSE(grid.browse.eof());
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy[0][0].toBool());
    EXPECT_FALSE(spy[1][0].toBool());
}

// The scripted person works a grid in a modal window: reads the rows on screen, clicks a row by
// its text, double-clicks it and types into the grid, Backspace included.
TEST(TWBrowse, ScriptedUserWorksTheGrid)
{
    CustomerTable table(40, true);
    QDialog window;
    window.setObjectName("CLIENTI");
    auto* view = new QTableView(&window);
    view->setProperty("id", 101);
    view->setGeometry(0, 0, 400, 200);
    TWBrowse browse(*view, *table.area, customerColumns());
    std::vector<std::string> events;
    browse.onDoubleClick = [&](int column) { events.push_back("double " + std::to_string(column)); };
    browse.onKey = [&](char typed) {
        events.push_back(typed == '\b' ? std::string("backspace") : std::string(1, typed));
        return true;
    };
    test::ScriptedUser user;
    user.expectDialog("CLIENTI", [&](QDialog& d) {
        const QStringList rows = test::visibleRows(d);
        ASSERT_GT(rows.size(), 3);
        EXPECT_EQ(rows[0], "REC0001 | 1.50 | ");  // the bitmap column has no text
        EXPECT_EQ(test::gridColumn(d, 1).mid(0, 2), (QStringList{"REC0001", "REC0002"}));
        test::selectRow(d, "REC0003");
        EXPECT_EQ(table.area->recno(), 3u);
        EXPECT_EQ(test::currentRow(d), "REC0003 | 4.50 | ");
        test::selectRow(d, "REC0035");  // below the rows on screen: scrolled to first
        EXPECT_EQ(table.area->recno(), 35u);
        test::doubleClickRow(d, "52.50");
        test::typeKeys(d, 101, "Ro");
        test::pressKey(d, 101, Qt::Key_Backspace);
        EXPECT_NONFATAL_FAILURE(test::selectRow(d, "NESSUNO"), "grid 101 of CLIENTI has no row 'NESSUNO'");
        d.accept();
    });
    EXPECT_EQ(kit::runModal(window), QDialog::Accepted);
    EXPECT_EQ(table.area->recno(), 35u);
    EXPECT_EQ(events, (std::vector<std::string>{"double 2", "R", "o", "backspace"}));
}

} // namespace
} // namespace bora::kit
