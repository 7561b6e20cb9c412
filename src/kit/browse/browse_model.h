// SPDX-License-Identifier: MIT
// The rows of a browse grid: a window on the records of a work area in its current order, scope
// and view, read a page at a time as the grid scrolls either way, never all at once.
#pragma once

#include "kit/browse/browse_column.h"

#include <QAbstractTableModel>
#include <QPixmap>
#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

namespace bora::kit {

class BrowseModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kRecnoRole = Qt::UserRole;  // the record number of a row
    static constexpr int kPageSize = 64;

    // REQUIRES: area and columns outlive the model.
    BrowseModel(dbf::workspace::WorkArea& area, std::span<const BrowseColumn> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Rows before the first one read: whether there are any, and reading a page of them.
    bool canFetchBefore() const { return !m_atTop && !m_resetting; }
    int fetchBefore();  // the number of rows inserted at the top

    // The row showing record recno, or -1 when it has not been read.
    int rowOf(std::uint32_t recno) const;
    std::uint32_t recnoAt(int row) const;
    const std::span<const BrowseColumn>& columns() const { return m_columns; }

    // Reads the rows again from the top of the order (after a change of order, scope or view).
    void reload();
    // Reads the rows again around record recno (a page before it, a page from it), so that a
    // record found by a search shows without reading everything before it.
    void anchorAt(std::uint32_t recno);
    // Reads the record's row again (after the program changed that record).
    void refreshRecord(std::uint32_t recno);

private:
    struct Row {
        std::uint32_t recno;
        std::vector<BrowseCell> cells;
    };
    Row readCurrent();
    QPixmap bitmap(std::string_view name) const;

    dbf::workspace::WorkArea& m_area;
    std::span<const BrowseColumn> m_columns;
    void clearRows();
    std::vector<Row> readPage(std::uint32_t from, int direction);

    std::deque<Row> m_rows;
    std::unordered_map<std::uint32_t, std::int64_t> m_sequenceOf;  // recno -> row + m_firstSequence
    std::int64_t m_firstSequence = 0;
    bool m_atTop = true;
    bool m_atEnd = false;
    bool m_resetting = false;
    mutable std::map<std::string, QPixmap, std::less<>> m_bitmaps;
};

} // namespace bora::kit
