// SPDX-License-Identifier: MIT
// Browse rows read page by page from the work area, keeping its record pointer where it was.
#include "kit/browse/browse_model.h"

#include "dbf/workspace/work_area.h"
#include "kit/dialogs/dialog_template.h"
#include "kit/text/text_codec.h"

namespace bora::kit {

BrowseModel::BrowseModel(dbf::workspace::WorkArea& area, std::span<const BrowseColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_area(area), m_columns(columns)
{
}

int BrowseModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BrowseModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant BrowseModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() >= int(m_rows.size()) ||
        index.column() >= int(m_columns.size()))
        return {};
    const Row& row = m_rows[std::size_t(index.row())];
    const BrowseCell& cell = row.cells[std::size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return cell.bitmap.empty() ? QVariant(toQt(cell.text)) : QVariant();
    case Qt::DecorationRole:
        return cell.bitmap.empty() ? QVariant() : QVariant(bitmap(cell.bitmap));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns[std::size_t(index.column())].align | Qt::AlignVCenter);
    case kRecnoRole:
        return QVariant::fromValue(row.recno);
    default:
        return {};
    }
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return toQt(m_columns[std::size_t(section)].header);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[std::size_t(section)].align | Qt::AlignVCenter);
    return {};
}

bool BrowseModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_atEnd && !m_resetting;
}

// Reads up to a page of rows from record `from` (0: the top of the order) going forward
// (direction 1) or from the record before `from` going back (direction -1), leaving the
// area's record pointer where it was.
std::vector<BrowseModel::Row> BrowseModel::readPage(std::uint32_t from, int direction)
{
    const std::uint32_t current = m_area.recno();
    std::vector<Row> page;
    if (from == 0)
        m_area.goTop();
    else
        m_area.goTo(from);
    if (direction < 0) {
        m_area.skip(-1);
        while (!m_area.bof() && page.size() < std::size_t(kPageSize)) {
            page.push_back(readCurrent());
            m_area.skip(-1);
        }
        m_atTop = m_area.bof();
    } else {
        while (!m_area.eof() && page.size() < std::size_t(kPageSize)) {
            page.push_back(readCurrent());
            m_area.skip(1);
        }
        m_atEnd = m_area.eof();
    }
    m_area.goTo(current);
    return page;
}

void BrowseModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    if (m_rows.empty())
        m_atTop = true;
    std::vector<Row> page;
    if (m_rows.empty()) {
        page = readPage(0, 1);
    } else {
        page = readPage(m_rows.back().recno, 1);
        if (!page.empty() && page.front().recno == m_rows.back().recno)
            page.erase(page.begin());  // the page starts on the last row already shown
    }
    if (page.empty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + int(page.size()) - 1);
    for (Row& row : page) {
        m_sequenceOf[row.recno] = m_firstSequence + std::int64_t(m_rows.size());
        m_rows.push_back(std::move(row));
    }
    endInsertRows();
}

int BrowseModel::fetchBefore()
{
    if (!canFetchBefore() || m_rows.empty())
        return 0;
    std::vector<Row> page = readPage(m_rows.front().recno, -1);
    if (page.empty())
        return 0;
    beginInsertRows(QModelIndex(), 0, int(page.size()) - 1);
    for (Row& row : page) {  // nearest first
        --m_firstSequence;
        m_sequenceOf[row.recno] = m_firstSequence;
        m_rows.push_front(std::move(row));
    }
    endInsertRows();
    return int(page.size());
}

BrowseModel::Row BrowseModel::readCurrent()
{
    Row row{m_area.recno(), {}};
    row.cells.reserve(m_columns.size());
    for (const BrowseColumn& column : m_columns)
        row.cells.push_back(column.formatter(m_area));
    return row;
}

int BrowseModel::rowOf(std::uint32_t recno) const
{
    const auto it = m_sequenceOf.find(recno);
    return it == m_sequenceOf.end() ? -1 : int(it->second - m_firstSequence);
}

std::uint32_t BrowseModel::recnoAt(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)].recno : 0;
}

void BrowseModel::reload()
{
    clearRows();
    m_atTop = true;
}

void BrowseModel::clearRows()
{
    // Views answer the reset by asking for rows; they get them once the reset is complete.
    m_resetting = true;
    beginResetModel();
    m_rows.clear();
    m_sequenceOf.clear();
    m_firstSequence = 0;
    m_atTop = false;
    m_atEnd = false;
    endResetModel();
    m_resetting = false;
}

void BrowseModel::anchorAt(std::uint32_t recno)
{
    clearRows();
    std::vector<Row> page = readPage(recno, 1);
    if (page.empty())
        return;  // the record is beyond the end: the rows are read from the top on demand
    beginInsertRows(QModelIndex(), 0, int(page.size()) - 1);
    for (Row& row : page) {
        m_sequenceOf[row.recno] = std::int64_t(m_rows.size());
        m_rows.push_back(std::move(row));
    }
    endInsertRows();
    fetchBefore();
}

void BrowseModel::refreshRecord(std::uint32_t recno)
{
    const int row = rowOf(recno);
    if (row < 0)
        return;
    const std::uint32_t current = m_area.recno();
    m_area.goTo(recno);
    m_rows[std::size_t(row)] = readCurrent();
    m_area.goTo(current);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

QPixmap BrowseModel::bitmap(std::string_view name) const
{
    auto it = m_bitmaps.find(name);
    if (it == m_bitmaps.end())
        it = m_bitmaps.emplace(std::string(name), bitmapResource(QString::fromLatin1(name.data(), qsizetype(name.size())))).first;
    return it->second;
}

} // namespace bora::kit
