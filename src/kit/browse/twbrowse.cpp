// SPDX-License-Identifier: MIT
// TWBrowse: view settings, the record pointer following the current row, clicks and keys.
#include "kit/browse/twbrowse.h"

#include "dbf/workspace/work_area.h"
#include "kit/text/text_codec.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace bora::kit {
namespace {

// Bitmap cells stand where their column's alignment puts them, as text cells do.
class BitmapCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->text.isEmpty() && !option->icon.isNull()) {
            option->features &= ~QStyleOptionViewItem::HasDisplay;
            option->decorationPosition = QStyleOptionViewItem::Top;
            option->decorationAlignment = option->displayAlignment;
        }
    }
};

} // namespace

TWBrowse::TWBrowse(QTableView& view, dbf::workspace::WorkArea& area, std::span<const BrowseColumn> columns)
    : QObject(&view), m_view(&view), m_area(area), m_model(new BrowseModel(area, columns, this))
{
    view.setModel(m_model);
    view.setItemDelegate(new BitmapCellDelegate(&view));
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.verticalHeader()->hide();
    view.horizontalHeader()->setStretchLastSection(true);
    for (std::size_t i = 0; i < columns.size(); ++i)
        view.setColumnWidth(int(i), columns[i].width);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view.installEventFilter(this);
    QScrollBar* bar = view.verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (value == bar->minimum() && m_model->canFetchBefore()) {
            const int added = m_model->fetchBefore();
            bar->setValue(value + added);  // the rows on screen stay where they were
        }
    });
    connect(view.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { followCurrentRow(current); });
    connect(&view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (onClick)
            onClick(index.column() + 1);
    });
    connect(&view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (onDoubleClick)
            onDoubleClick(index.column() + 1);
    });
}

void TWBrowse::followCurrentRow(const QModelIndex& current)
{
    if (current.isValid())
        m_area.goTo(m_model->recnoAt(current.row()));
}

void TWBrowse::refresh()
{
    m_model->reload();
    if (m_model->canFetchMore({}))
        m_model->fetchMore({});
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, 0));
}

void TWBrowse::refreshCurrent()
{
    const std::uint32_t recno = m_area.recno();
    if (m_area.eof())
        return;
    m_model->refreshRecord(recno);
    selectRecord(recno);
}

void TWBrowse::selectRecord(std::uint32_t recno)
{
    // A record not among the rows read (after a search, say) is shown with the rows around it,
    // without reading the ones before.
    if (m_model->rowOf(recno) < 0)
        m_model->anchorAt(recno);
    const int row = m_model->rowOf(recno);
    if (row >= 0) {
        const int column = std::max(0, m_view->currentIndex().column());
        m_view->setCurrentIndex(m_model->index(row, column));
        m_view->scrollTo(m_model->index(row, column));
    }
}

bool TWBrowse::handleNavigationKey(const QKeyEvent& key)
{
    const bool control = key.modifiers() & Qt::ControlModifier;
    if (control && key.key() == Qt::Key_Home) {
        refresh();
        return true;
    }
    if (control && key.key() == Qt::Key_End) {
        m_area.goBottom();
        if (!m_area.eof())
            selectRecord(m_area.recno());
        return true;
    }
    // Moving up from the first rows read brings in the page before them first.
    const int row = m_view->currentIndex().row();
    const bool up = key.key() == Qt::Key_Up && row <= 0;
    const bool pageUp = key.key() == Qt::Key_PageUp && row < BrowseModel::kPageSize;
    if ((up || pageUp) && m_model->canFetchBefore())
        m_model->fetchBefore();
    return false;
}

bool TWBrowse::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (handleNavigationKey(*key))
        return true;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (onEnter)
            onEnter();
        return bool(onEnter);
    }
    const QString text = key->text();
    if (onKey && text.size() == 1 && text.front().isPrint() &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const std::string typed = fromQt(text);
        return typed.size() == 1 && onKey(typed.front());
    }
    return false;
}

} // namespace bora::kit
