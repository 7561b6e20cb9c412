// SPDX-License-Identifier: MIT
// How a browse grid draws its cells: bitmap cells where their column's alignment puts them, and
// text cells laid out once each.
#pragma once

#include <QStyledItemDelegate>

namespace bora::kit {

// A text cell looks as the style draws it (background, selection, focus, colours, one line, the
// column's alignment, "..." where it does not fit), but its text is laid out only to be drawn:
// the style's own drawing lays it out once more to measure it, which in a grid of short texts is
// most of the time a screen takes.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace bora::kit
