// SPDX-License-Identifier: MIT
// Browse rows read a page at a time around the rows the view asks for, and formatted one row at a
// time when the view first draws it, keeping the work area's record pointer where it was.
#include "kit/browse/browse_model.h"

#include "core/blanks.h"
#include "dbf/workspace/deleted_switch.h"
#include "dbf/workspace/work_area.h"
#include "kit/barrier/qt_barrier.h"
#include "kit/browse/record_keeper.h"
#include "kit/browse/record_positions.h"
#include "kit/dialogs/dialog_template.h"
#include "kit/text/text_codec.h"

#include <QMetaObject>
#include <algorithm>
#include <climits>
#include <exception>

namespace bora::kit {
namespace {

constexpr std::size_t kMaxRows = 4 * BrowseModel::kPageSize;  // rows kept in memory

} // namespace

BrowseModel::BrowseModel(dbf::workspace::WorkArea& area, std::vector<BrowseColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_area(area), m_columns(std::move(columns))
{
}

int BrowseModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int BrowseModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant BrowseModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.column() >= int(m_columns.size()))
        return {};
    if (m_readFailed)
        return {};
    try {
        return cellData(index, role);
    } catch (...) {
        // Qt asks while painting, where no message box can open: the error goes to the barrier
        // once the paint is over, and the cells stay empty until the rows are read again.
        m_readFailed = true;
        auto* self = const_cast<BrowseModel*>(this);
        QMetaObject::invokeMethod(self, [error = std::current_exception()] {
            guardedCall([&] { std::rethrow_exception(error); });
        }, Qt::QueuedConnection);
        return {};
    }
}

QVariant BrowseModel::cellData(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[std::size_t(index.column())].align | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::DecorationRole && role != kRecnoRole)
        return {};
    Row* row = rowAt(index.row());
    if (!row)
        return {};
    if (role == kRecnoRole)
        return QVariant::fromValue(row->recno);
    if (!row->formatted)
        formatFrom(index.row());
    const BrowseCell& cell = row->cells[std::size_t(index.column())];
    if (role == Qt::DecorationRole)
        return cell.bitmap.empty() ? QVariant() : QVariant(bitmap(cell.bitmap));
    if (!cell.bitmap.empty())
        return {};
    // A character field comes padded to its width: the padding would not fit a narrow column and
    // Qt would draw the name followed by "...".
    return toQt(bora::trimRight(cell.text));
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

int BrowseModel::reload()
{
    const std::uint64_t count = std::min<std::uint64_t>(visibleCount(m_area), INT_MAX);
    const std::uint64_t position = positionOfCurrent(m_area);
    std::deque<Row> rows;
    if (position > 0 && position <= count)
        rows.emplace_back(m_area.recno());  // rows near the current one are then read by skipping
    const int row = rows.empty() ? -1 : int(position) - 1;
    beginResetModel();
    m_count = int(count);
    m_rows = std::move(rows);
    m_first = std::max(row, 0);
    m_outOfDateSent = false;
    m_readFailed = false;
    endResetModel();  // views may read rows from here on
    return row;
}

std::uint32_t BrowseModel::recnoAt(int row) const
{
    const Row* r = rowAt(row);
    return r ? r->recno : 0;
}

BrowseCell BrowseModel::shownCell(int row, int column) const
{
    if (row < m_first || row >= m_first + int(m_rows.size()))
        return {};
    const Row& shown = m_rows[std::size_t(row - m_first)];
    if (!shown.formatted || column < 0 || std::size_t(column) >= shown.cells.size())
        return {};
    return shown.cells[std::size_t(column)];
}

int BrowseModel::rowOfCurrent() const
{
    if (m_area.eof())
        return -1;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].recno == m_area.recno())
            return m_first + int(i);
    const std::uint64_t position = positionOfCurrent(m_area);
    return position > 0 && position <= std::uint64_t(m_count) ? int(position) - 1 : -1;
}

BrowseModel::Row* BrowseModel::rowAt(int row) const
{
    if (row < 0 || row >= m_count)
        return nullptr;
    if (row < m_first || row >= m_first + int(m_rows.size()))
        readAround(row);
    if (row < m_first || row >= m_first + int(m_rows.size()))
        return nullptr;
    return &m_rows[std::size_t(row - m_first)];
}

// Rows next to those read are reached by skipping from them; a row far away by its position.
void BrowseModel::readAround(int row) const
{
    RecordKeeper keeper(m_area);
    const int end = m_first + int(m_rows.size());
    if (!m_rows.empty() && row >= end && row < end + kPageSize)
        readForward(std::min(m_count - 1, row + kPageSize / 2));
    else if (!m_rows.empty() && row < m_first && row >= m_first - kPageSize)
        readBackward(std::max(0, row - kPageSize / 2));
    else
        readFrom(std::clamp(row - kPageSize / 4, 0, std::max(0, m_count - kPageSize)));
    keeper.restore();
}

void BrowseModel::readForward(int last) const
{
    m_area.goTo(m_rows.back().recno);
    for (int row = m_first + int(m_rows.size()); row <= last; ++row) {
        m_area.skip(1);
        if (m_area.eof()) {
            reportOutOfDate();
            break;
        }
        m_rows.emplace_back(m_area.recno());
    }
    for (; m_rows.size() > kMaxRows; ++m_first)
        m_rows.pop_front();
}

void BrowseModel::readBackward(int first) const
{
    m_area.goTo(m_rows.front().recno);
    for (int row = m_first - 1; row >= first; --row) {
        m_area.skip(-1);
        if (m_area.bof()) {
            reportOutOfDate();
            break;
        }
        m_rows.emplace_front(m_area.recno());
        --m_first;
    }
    while (m_rows.size() > kMaxRows)
        m_rows.pop_back();
}

void BrowseModel::readFrom(int first) const
{
    m_rows.clear();
    m_first = first;
    goToPosition(m_area, std::uint64_t(first) + 1, std::uint64_t(m_count));
    const int end = std::min(m_count, first + kPageSize);
    for (int row = first; row < end; ++row) {
        if (row > first)
            m_area.skip(1);
        if (m_area.eof()) {
            reportOutOfDate();
            break;
        }
        m_rows.emplace_back(m_area.recno());
    }
}

// Formats row (read already), and with it the other rows on screen already read when row is one
// of them.
void BrowseModel::formatFrom(int row) const
{
    int first = row;
    int last = row;
    if (m_screenRows) {
        const auto [top, bottom] = m_screenRows();
        if (top >= 0 && top <= row && row <= bottom) {
            first = std::max(top, m_first);
            last = std::min(bottom, m_first + int(m_rows.size()) - 1);
        }
    }
    RecordKeeper keeper(m_area);
    for (int r = first; r <= last; ++r) {
        Row& unformatted = m_rows[std::size_t(r - m_first)];
        if (!unformatted.formatted)
            format(unformatted);
    }
    keeper.restore();
}

// Goes to the row's record, read again from disk. One that another workstation deleted since its
// number was read is not drawn (its row stays blank until the rows are read again); nor is one
// beyond the end of the table.
void BrowseModel::format(Row& row) const
{
    m_area.goTo(row.recno);
    const bool gone = m_area.eof() || (m_area.deleted() && dbf::workspace::deletedHidden());
    row.cells = gone ? std::vector<BrowseCell>(m_columns.size()) : formatCurrent();
    row.formatted = true;
    if (gone)
        reportOutOfDate();
}

std::vector<BrowseCell> BrowseModel::formatCurrent() const
{
    std::vector<BrowseCell> cells;
    cells.reserve(m_columns.size());
    for (const BrowseColumn& column : m_columns)
        cells.push_back(column.formatter ? column.formatter(m_area) : BrowseCell{});
    return cells;
}

void BrowseModel::reportOutOfDate() const
{
    if (m_outOfDateSent)
        return;
    m_outOfDateSent = true;
    auto* self = const_cast<BrowseModel*>(this);
    QMetaObject::invokeMethod(self, [self] { emit self->outOfDate(); }, Qt::QueuedConnection);
}

QPixmap BrowseModel::bitmap(const std::string& name) const
{
    auto it = m_bitmaps.find(name);
    if (it == m_bitmaps.end())
        it = m_bitmaps.emplace(name, bitmapResource(QString::fromLatin1(name.data(), qsizetype(name.size())))).first;
    return it->second;
}

} // namespace bora::kit
