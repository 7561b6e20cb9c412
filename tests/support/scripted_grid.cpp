// SPDX-License-Identifier: MIT
// The scripted person on a grid: reading the rows on screen, finding a row by its text, clicking it.
#include "support/scripted_user.h"

#include "kit/dialogs/dialog_template.h"

#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace bora::test {
namespace {

// Looks the control up by id and casts it to a table; a missing control or one of another kind
// reports a failure and yields null, so every caller must check before using the view.
QTableView* gridOf(QDialog& dialog, int id)
{
    auto* view = qobject_cast<QTableView*>(kit::controlById(dialog, id));
    if (!view)
        ADD_FAILURE() << "dialog " << dialog.objectName().toStdString() << " has no grid " << id;
    return view;
}

// Walks every model column but skips hidden ones, so the joined text holds only shown columns,
// each trimmed.
QStringList cells(const QTableView& view, int row)
{
    QStringList texts;
    for (int column = 0; column < view.model()->columnCount(); ++column)
        if (!view.isColumnHidden(column))
            texts << view.model()->data(view.model()->index(row, column)).toString().trimmed();
    return texts;
}

// The rows on screen, each as its cells joined by " | ".
QStringList rowsOf(const QTableView& view);

// The rows on screen: from the one at the top edge to the one at the bottom edge.
std::pair<int, int> rowsOnScreen(const QTableView& view)
{
    // rowAt(0) is -1 when the viewport shows no row, as with an empty model; the pair {0, -1} then
    // makes every top-to-bottom loop run zero times.
    const int top = view.rowAt(0);
    if (top < 0)
        return {0, -1};
    // The bottom edge falls below the last row when the rows end early; the last model row is
    // taken then. Example: 3 rows in a tall viewport gives rowAt(height - 1) = -1, so bottom = 2.
    const int bottom = view.rowAt(view.viewport()->height() - 1);
    return {top, bottom < 0 ? view.model()->rowCount() - 1 : bottom};
}

// The shown cell of row whose text is text, or an invalid index.
QModelIndex cellWith(const QTableView& view, int row, const QString& text)
{
    // Compares trimmed display text in shown columns only, so a hidden column never matches.
    for (int column = 0; column < view.model()->columnCount(); ++column) {
        const QModelIndex index = view.model()->index(row, column);
        if (!view.isColumnHidden(column) && view.model()->data(index).toString().trimmed() == text)
            return index;
    }
    return {};
}

// The first cell equal to text: in the rows on screen first, then in the whole grid.
QModelIndex findCell(const QTableView& view, const QString& text)
{
    // Rows on screen are searched first, so a text repeated off screen resolves to the row a
    // person would see and pick.
    const auto [top, bottom] = rowsOnScreen(view);
    for (int row = top; row <= bottom; ++row)
        if (const QModelIndex index = cellWith(view, row, text); index.isValid())
            return index;
    // Falls back to the whole model from row 0 when no row on screen holds the text.
    for (int row = 0; row < view.model()->rowCount(); ++row)
        if (const QModelIndex index = cellWith(view, row, text); index.isValid())
            return index;
    return {};
}

std::string noRow(const QTableView& view, const QString& text, const std::string& where)
{
    return where + " has no row '" + text.toStdString() + "'; on screen: " + rowsOf(view).join(" / ").toStdString();
}

// Clicks the first cell whose text is text; where names the grid in the failure when none is.
QPoint clickRow(QTableView& view, const QString& text, const std::string& where)
{
    // An invalid index means no row matched: the failure names where and the rows on screen, and
    // {-1, -1} tells callers (doubleClickRow tests x >= 0) that nothing was clicked.
    const QModelIndex index = findCell(view, text);
    if (!index.isValid()) {
        ADD_FAILURE() << noRow(view, text, where);
        return {-1, -1};
    }
    // Scrolling comes before visualRect, since the rectangle of an off-screen row lies outside the
    // viewport and the click would miss it.
    view.scrollTo(index);
    const QPoint centre = view.visualRect(index).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre);
    return centre;
}

QPoint clickRow(QDialog& dialog, const QString& text, int id)
{
    QTableView* view = gridOf(dialog, id);
    if (!view)
        return {-1, -1};
    return clickRow(*view, text, "grid " + std::to_string(id) + " of " + dialog.objectName().toStdString());
}

QStringList rowsOf(const QTableView& view)
{
    QStringList rows;
    const auto [top, bottom] = rowsOnScreen(view);
    for (int row = top; row <= bottom; ++row)
        rows << cells(view, row).join(" | ");
    return rows;
}

QTableView* viewOfList(QWidget& list)
{
    auto* view = list.findChild<QTableView*>();
    if (!view)
        ADD_FAILURE() << "the drop-down list has no rows";
    return view;
}

} // namespace

QStringList visibleRows(QDialog& dialog, int id)
{
    QTableView* view = gridOf(dialog, id);
    return view ? rowsOf(*view) : QStringList();
}

void chooseFromList(QWidget& list, const QString& text)
{
    QTableView* view = viewOfList(list);
    if (!view)
        return;
    if (!findCell(*view, text).isValid())
        throw std::runtime_error(noRow(*view, text, "the drop-down list"));
    clickRow(*view, text, "the drop-down list");
}

QStringList listRows(QWidget& list)
{
    QTableView* view = viewOfList(list);
    return view ? rowsOf(*view) : QStringList();
}

QStringList gridColumn(QDialog& dialog, int column, int id)
{
    QStringList texts;
    if (QTableView* view = gridOf(dialog, id)) {
        const auto [top, bottom] = rowsOnScreen(*view);
        for (int row = top; row <= bottom; ++row)
            texts << view->model()->data(view->model()->index(row, column - 1)).toString().trimmed();
    }
    return texts;
}

QString currentRow(QDialog& dialog, int id)
{
    QTableView* view = gridOf(dialog, id);
    // No current index, as in a grid nobody has clicked yet, yields an empty text.
    if (!view || !view->currentIndex().isValid())
        return {};
    return cells(*view, view->currentIndex().row()).join(" | ");
}

void selectRow(QDialog& dialog, const QString& text, int id)
{
    clickRow(dialog, text, id);
}

void doubleClickRow(QDialog& dialog, const QString& text, int id)
{
    const QPoint centre = clickRow(dialog, text, id);
    // The double click lands on the point clickRow clicked; the grid is looked up again for its
    // viewport.
    if (centre.x() >= 0)
        QTest::mouseDClick(gridOf(dialog, id)->viewport(), Qt::LeftButton, {}, centre);
}

void clickCell(QDialog& dialog, const QString& text, int column, bool twice, int id)
{
    QTableView* view = gridOf(dialog, id);
    if (!view)
        return;
    const QModelIndex found = findCell(*view, text);
    if (!found.isValid()) {
        ADD_FAILURE() << noRow(*view, text, "grid " + std::to_string(id));
        return;
    }
    // The row comes from the matching cell, which may be in any shown column; the clicked column
    // is counted in model columns, hidden ones included.
    const QModelIndex index = view->model()->index(found.row(), column - 1);
    view->scrollTo(index);
    const QPoint centre = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    // A single click first, then the double click, the same sequence a person's double click
    // produces.
    if (twice)
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
}

} // namespace bora::test
