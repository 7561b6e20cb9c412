// SPDX-License-Identifier: MIT
// The rows of a browse grid: the records of a work area in its current order, scope and view,
// read a page at a time as the grid scrolls, never all at once.
#pragma once

#include "kit/browse/browse_column.h"

#include <QAbstractTableModel>
#include <QPixmap>
#include <cstdint>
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

    // The row showing record recno, or -1 when it has not been read.
    int rowOf(std::uint32_t recno) const;
    std::uint32_t recnoAt(int row) const;
    const std::span<const BrowseColumn>& columns() const { return m_columns; }

    // Reads the rows again from the top of the order (after a change of order, scope or view).
    void reload();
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
    std::vector<Row> m_rows;
    std::unordered_map<std::uint32_t, int> m_rowOf;
    bool m_atEnd = false;
    bool m_resetting = false;
    mutable std::map<std::string, QPixmap, std::less<>> m_bitmaps;
};

} // namespace bora::kit
