// SPDX-License-Identifier: MIT
// TWBrowse: view settings, the record pointer following the current row, clicks and keys.
#include "kit/browse/twbrowse.h"

#include "dbf/workspace/deleted_switch.h"
#include "dbf/workspace/work_area.h"
#include "kit/barrier/qt_barrier.h"
#include "kit/browse/cell_delegate.h"
#include "kit/text/text_codec.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>

namespace bora::kit {
namespace {

void fitRowsToFont(QTableView& view)
{
    QHeaderView& rows = *view.verticalHeader();
    rows.setMinimumSectionSize(1);
    rows.setDefaultSectionSize(QFontMetrics(view.font()).height());
}

} // namespace

TWBrowse::TWBrowse(QTableView& view, dbf::workspace::WorkArea& area, std::span<const BrowseColumn> columns)
    : QObject(&view),
      m_view(&view),
      m_area(area),
      m_model(new BrowseModel(area, std::vector<BrowseColumn>(columns.begin(), columns.end()), this))
{
    view.setModel(m_model);
    view.setItemDelegate(new CellDelegate(&view));
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setWordWrap(false);
    view.verticalHeader()->hide();
    // Qt draws the titles of selected columns in bold; with whole rows selected that is every
    // title, so the titles would change typeface as soon as a row is selected or none is shown.
    view.horizontalHeader()->setHighlightSections(false);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fitRowsToFont(view);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    applyColumnGeometry();
    view.installEventFilter(this);
    m_model->setScreenRows([this] {
        if (!m_view)
            return std::pair{-1, -1};
        const int top = m_view->rowAt(0);
        const int bottom = m_view->rowAt(m_view->viewport()->height() - 1);
        return top < 0 ? std::pair{-1, -1} : std::pair{top, bottom < 0 ? m_model->rowCount() - 1 : bottom};
    });
    // Everything Qt calls here goes through the barrier.
    connect(m_model, &BrowseModel::outOfDate, this, [this] { guardedCall([this] { refreshCurrent(); }); });
    connect(view.selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        guardedCall([&] { followCurrentRow(current); });
    });
    connect(&view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        guardedCall([&] {
            if (onClick)
                onClick(index.column() + 1);
        });
    });
    connect(&view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        guardedCall([&] {
            if (onDoubleClick)
                onDoubleClick(index.column() + 1);
        });
    });
    refreshCurrent();
}

void TWBrowse::applyColumnGeometry()
{
    const std::vector<BrowseColumn>& columns = m_model->columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        m_view->setColumnWidth(int(i), columns[i].width);
    const bool restOfWidth = !columns.empty() && columns.back().width == 0;
    m_view->horizontalHeader()->setStretchLastSection(restOfWidth && !columns.back().header.empty());
    if (restOfWidth && columns.back().header.empty())
        m_view->setColumnHidden(int(columns.size()) - 1, true);
}

void TWBrowse::followCurrentRow(const QModelIndex& current)
{
    if (!current.isValid())
        return;
    const std::uint32_t recno = m_model->recnoAt(current.row());
    if (recno == 0)
        return;
    m_area.goTo(recno);
    if (m_area.deleted() && dbf::workspace::deletedHidden()) {
        // Another workstation deleted it since the rows were read: the rows are out of date.
        m_area.skip(1);
        QMetaObject::invokeMethod(this, [this] { guardedCall([this] { refreshCurrent(); }); }, Qt::QueuedConnection);
    }
    emit currentChanged();
}

void TWBrowse::refresh()
{
    m_area.goTop();
    refreshCurrent();
}

void TWBrowse::refreshCurrent()
{
    if (!m_area.eof() && m_area.deleted() && dbf::workspace::deletedHidden())
        m_area.skip(1);
    if (m_area.eof())
        m_area.goBottom();
    int row = m_model->reload();
    if (row < 0 && m_model->rowCount() > 0)
        row = 0;  // the record lies outside the order's scope: the first row stands for it
    setEof(m_model->rowCount() == 0);
    showRow(row);
}

void TWBrowse::showRow(int row)
{
    if (row < 0)
        return;
    const int top = m_view->rowAt(0);
    int bottom = m_view->rowAt(m_view->viewport()->height() - 1);
    if (bottom < 0)
        bottom = m_model->rowCount() - 1;
    const bool inSight = top >= 0 && row >= top && row < bottom;
    const QModelIndex index = m_model->index(row, std::max(0, m_view->currentIndex().column()));
    m_view->setCurrentIndex(index);  // also moves the area to the row's record
    m_view->scrollTo(index, inSight ? QAbstractItemView::EnsureVisible : QAbstractItemView::PositionAtCenter);
}

void TWBrowse::setEof(bool eof)
{
    if (eof == m_eof)
        return;
    m_eof = eof;
    emit eofChanged(eof);
}

bool TWBrowse::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view)
        return false;
    return guardedCall(true, [&] { return filterEvent(event); });  // a failed handler used the key
}

bool TWBrowse::filterEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        fitRowsToFont(*m_view);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        if (onEnter)
            onEnter();
        return bool(onEnter);
    }
    const auto held = key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if ((key.key() == Qt::Key_Home || key.key() == Qt::Key_End) && !held) {
        // A row is a record: plain Home and End go to the first and the last one, as Ctrl+Home
        // and Ctrl+End do, instead of to the first and last column of the row.
        QKeyEvent withControl(QEvent::KeyPress, key.key(), key.modifiers() | Qt::ControlModifier);
        QCoreApplication::sendEvent(m_view, &withControl);
        return true;
    }
    if (!onKey || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (key.key() == Qt::Key_Backspace)
        return onKey('\b');
    const QString text = key.text();
    if (text.size() == 1 && text.front().isPrint()) {
        const std::string typed = fromQt(text);
        return typed.size() == 1 && onKey(typed.front());
    }
    return false;
}

} // namespace bora::kit
