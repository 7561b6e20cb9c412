// SPDX-License-Identifier: MIT
// Dialogs from templates: fonts that keep the texts of the grid columns within their widths, and
// a fixed frame of the size the template gives.
#include "kit/dialogs/dialog.h"
#include "kit/dialogs/dialog_font.h"
#include "kit/dialogs/dialog_template.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QLayout>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <gtest/gtest.h>
#include <span>

namespace bora::kit {
namespace {

// A column of a list window: header, width in pixels, the widest text it shows.
struct Column {
    const char* header;
    int width;
    const char* text;
};

// Whether the cell of the grid's column shows text whole (not cut short with "...") when the
// column has the width: the room the delegate asks for, the grid line included.
bool cellShowsWhole(QTableView& grid, int column, int width)
{
    grid.setColumnWidth(column, width);
    QStyleOptionViewItem option;
    option.initFrom(grid.viewport());
    option.font = grid.font();
    const QModelIndex index = grid.model()->index(0, column);
    const int needed = grid.itemDelegate()->sizeHint(option, index).width() + (grid.showGrid() ? 1 : 0);
    return needed <= grid.columnWidth(column);
}

void showRow(QTableView& grid, QStandardItemModel& model, std::span<const Column> columns)
{
    model.setColumnCount(int(columns.size()));
    model.setRowCount(1);
    for (int c = 0; c < int(columns.size()); ++c) {
        model.setHorizontalHeaderItem(c, new QStandardItem(QString::fromLatin1(columns[c].header)));
        model.setItem(0, c, new QStandardItem(QString::fromLatin1(columns[c].text)));
    }
    grid.setModel(&model);
}

TEST(DialogFont, TheListGridsShowTheirDatesNumbersAndHeadersWhole)
{
    // Fixed columns of the list windows, with the widest text each shows.
    const Column columns[] = {
        {"NUMERO", 60, "999999"},      {"DATA", 70, "28/08/2026"},   {"IMPONIBILE", 100, "99.999.999,99"},
        {"GIACENZA", 70, "99999"},     {"SCORTA", 70, "99999"},      {"PREZZO", 90, "99.999.999,99"},
        {"C.A.P.", 50, "00198"},       {"PR.", 30, "MM"},            {"IVA%", 40, "22"},
        {"UNITA'", 50, "Conf"},        {"AGG.GIAC.", 70, "28/08/2026"},
    };
    for (const char* resource : {"ORDICLI", "MAGAZZINO", "CLIENTI"}) {
        SCOPED_TRACE(resource);
        const auto dialog = loadDialogTemplate(QString::fromLatin1(resource));
        auto* grid = qobject_cast<QTableView*>(controlById(*dialog, 101));
        ASSERT_NE(grid, nullptr);
        QStandardItemModel model;
        showRow(*grid, model, columns);
        for (int c = 0; c < int(std::size(columns)); ++c) {
            EXPECT_TRUE(cellShowsWhole(*grid, c, columns[c].width)) << columns[c].text << " in " << columns[c].width;
            EXPECT_LE(grid->horizontalHeader()->sectionSizeHint(c), columns[c].width) << columns[c].header;
        }
    }
}

// Whatever face the system draws for a font of the templates, a date fits the 70-pixel column
// drawn for it; a face with the design's proportions is kept as it is, a wider one made smaller.
TEST(DialogFont, AFaceWiderThanTheDesignIsMadeSmallerUntilItFits)
{
    struct Case {
        const char* face;
        bool keepsItsSize;
    };
    const Case cases[] = {{kDialogFace, true}, {"Liberation Sans", true}, {"DejaVu Sans", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        const QFont designed(QString::fromLatin1(c.face), 8);
        const QFont fitted = fittedDialogFont(designed);
        EXPECT_EQ(QFontInfo(fitted).pixelSize() == QFontInfo(designed).pixelSize(), c.keepsItsSize);
        QTableView grid;
        grid.setFont(fitted);
        QStandardItemModel model;
        const Column date[] = {{"DATA", 70, "28/08/2026"}};
        showRow(grid, model, date);
        EXPECT_TRUE(cellShowsWhole(grid, 0, 70));
    }
}

// A list window keeps the size its template gives; an editor whose template gives no height is as
// high as its controls need. Neither can be resized: the window system draws no resize border.
TEST(DialogTemplate, AShownDialogHasAFixedFrameOfItsTemplateSize)
{
    const auto list = loadDialog(QStringLiteral("ORDICLI"));
    list->show();
    EXPECT_EQ(list->size(), QSize(760, 460));
    EXPECT_EQ(list->minimumSize(), list->size());
    EXPECT_EQ(list->maximumSize(), list->size());

    const auto editor = loadDialog(QStringLiteral("CLIENTE"));  // 460 wide, no height given
    editor->show();
    EXPECT_EQ(editor->width(), 460);
    EXPECT_GE(editor->height(), editor->layout()->minimumSize().height());
    EXPECT_EQ(editor->minimumSize(), editor->maximumSize());
}

} // namespace
} // namespace bora::kit
