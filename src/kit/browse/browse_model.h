// SPDX-License-Identifier: MIT
// The rows of a browse grid: one row per visible record of a work area in its current order,
// scope and view. Row r is the record at position r + 1, so the view's scroll bar is the place in
// the table; only the rows asked for are read, a few pages around them, never the whole table.
// Reading a row takes only its record number; its cells are formatted when the view first asks
// for them (all of the row's cells together, left to right, on the row's record), so a row that
// is never drawn is never formatted.
#pragma once

#include "kit/browse/browse_column.h"

#include <QAbstractTableModel>
#include <QPixmap>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace bora::kit {

class BrowseModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kRecnoRole = Qt::UserRole;  // the record number of a row
    static constexpr int kPageSize = 64;             // rows read at a time

    // REQUIRES: area outlives the model.
    BrowseModel(dbf::workspace::WorkArea& area, std::vector<BrowseColumn> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const std::vector<BrowseColumn>& columns() const { return m_columns; }

    // Counts the visible records again and forgets every row read (after a change of records,
    // order, scope or view). Returns the row of the area's current record, -1 at end of file.
    int reload();
    // The record number shown on row (read when needed); 0 when there is none.
    std::uint32_t recnoAt(int row) const;
    // The row of the area's current record; -1 at end of file.
    int rowOfCurrent() const;
    // The cell of row and column (from 0) as the grid last drew it; an empty cell when that row
    // has not been drawn since the rows were read.
    BrowseCell shownCell(int row, int column) const;

    // The first and last rows the view shows now ({-1, -1}: none). The view draws them all, so a
    // row on screen that is not formatted yet is formatted together with the other rows on screen
    // already read, in one pass over the table.
    using ScreenRows = std::function<std::pair<int, int>()>;
    void setScreenRows(ScreenRows screenRows) { m_screenRows = std::move(screenRows); }

signals:
    // Reading met fewer records than counted, or a row's record was gone by the time its cells
    // were formatted (another workstation deleted it): the rows no longer match the table and
    // should be read again. Sent queued, never from inside data().
    void outOfDate();

private:
    struct Row {
        explicit Row(std::uint32_t number) : recno(number) {}
        std::uint32_t recno;
        bool formatted = false;
        std::vector<BrowseCell> cells;  // once formatted: one per column
    };
    QVariant cellData(const QModelIndex& index, int role) const;
    Row* rowAt(int row) const;
    void formatFrom(int row) const;
    void format(Row& row) const;
    void readAround(int row) const;
    void readForward(int upTo) const;
    void readBackward(int downTo) const;
    void readFrom(int first) const;
    std::vector<BrowseCell> formatCurrent() const;
    void reportOutOfDate() const;
    QPixmap bitmap(const std::string& name) const;

    dbf::workspace::WorkArea& m_area;
    std::vector<BrowseColumn> m_columns;
    ScreenRows m_screenRows;
    int m_count = 0;
    // The rows read: a window of consecutive rows starting at row m_first.
    mutable std::deque<Row> m_rows;
    mutable int m_first = 0;
    mutable bool m_outOfDateSent = false;
    // A read failed since the last reload: the rows stay empty until then, so that the error is
    // reported once and not again at every paint.
    mutable bool m_readFailed = false;
    mutable std::map<std::string, QPixmap, std::less<>> m_bitmaps;
};

} // namespace bora::kit
