// SPDX-License-Identifier: MIT
// Browse cells drawn by the style, text cells with their text laid out once.
#include "kit/browse/cell_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QTextLayout>

namespace bora::kit {
namespace {

// The text as one line in the given width, aligned in it by the layout as the style aligns it.
QTextLine layOut(QTextLayout& layout, int width)
{
    // The caller sets ManualWrap and only passes text without line breaks, so createLine takes the
    // whole text into this one line; its width is the room the layout aligns the text within,
    // which is why the text is not positioned by hand afterwards.
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    return line;
}

} // namespace

// A cell with an icon and no text has its empty text area dropped and its icon placed with the
// column's display alignment, so a bitmap column puts its pictures where its text would stand.
void CellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->text.isEmpty() && !option->icon.isNull()) {
        option->features &= ~QStyleOptionViewItem::HasDisplay;
        option->decorationPosition = QStyleOptionViewItem::Top;
        option->decorationAlignment = option->displayAlignment;
    }
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // Only a single line without wrapping, check box or icon is drawn here; everything else,
    // including an empty text, goes to the base class, which lays out and draws the whole cell
    // itself.
    const bool plainLine = !(cell.features & (QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasCheckIndicator)) &&
                           cell.icon.isNull() && !cell.text.contains(QLatin1Char('\n'));
    if (cell.text.isEmpty() || !plainLine) {
        // The untouched option is passed because the base class runs initStyleOption again on its
        // own copy.
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The style draws the cell without its text and its focus: background and selection.
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem panel(cell);
    panel.text.clear();
    panel.features &= ~QStyleOptionViewItem::HasDisplay;
    // Focus is taken out here so that it can be drawn after the text, over it.
    panel.state &= ~QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, widget);

    // The text in the style's colour, margins and alignment, then the focus over it, as the style
    // draws them.
    QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    // An enabled cell in a window that is not active takes its colours from the Inactive group, as
    // the style would.
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const bool selected = cell.state & QStyle::State_Selected;
    // The text keeps one pixel more than the focus frame's margin on each side: with a metric of
    // 2, a 100-pixel cell leaves 94 pixels for the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect room = cell.rect.adjusted(margin, 0, -margin, 0);
    // visualAlignment turns leading and trailing alignment into left and right for the cell's
    // direction.
    QTextOption textOption(QStyle::visualAlignment(cell.direction, cell.displayAlignment));
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(cell.direction);
    QTextLayout layout(cell.text, cell.font);
    layout.setTextOption(textOption);
    QTextLine line = layOut(layout, room.width());
    // The text is elided and laid out a second time only when it is wider than the room, so a text
    // that fits costs a single layout.
    if (line.naturalTextWidth() > room.width()) {
        layout.setText(cell.fontMetrics.elidedText(cell.text, cell.textElideMode, room.width()));
        line = layOut(layout, room.width());
    }
    // Horizontal alignment is already in the text option; only the vertical part places the line.
    // With AlignVCenter, an 18-pixel line in a 24-pixel room starts 3 pixels below its top.
    const Qt::Alignment vertical = cell.displayAlignment & Qt::AlignVertical_Mask;
    const QRect place = QStyle::alignedRect(Qt::LayoutDirectionAuto, vertical, QSize(room.width(), int(line.height())), room);
    painter->save();
    // The clip keeps the text and the focus frame inside the cell.
    painter->setClipRect(cell.rect);
    painter->setPen(cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    layout.draw(painter, QPointF(room.x(), place.top()));
    if (cell.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Only the QStyleOption part of cell is copied: rect, state, palette, direction and font
        // metrics.
        focus.QStyleOption::operator=(cell);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &cell, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup focusGroup = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        // The focus frame is drawn against the highlight colour on a selected row and against the
        // window colour otherwise.
        focus.backgroundColor = cell.palette.color(focusGroup, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

} // namespace bora::kit
