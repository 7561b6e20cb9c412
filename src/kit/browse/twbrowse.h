// SPDX-License-Identifier: MIT
// TWBrowse: a grid over a work area on a QTableView (from a template or built in code).
#pragma once

#include "kit/browse/browse_model.h"

#include <QObject>
#include <QPointer>
#include <QTableView>
#include <functional>

class QKeyEvent;

namespace bora::kit {

class TWBrowse : public QObject {
    Q_OBJECT
public:
    // Puts the work area's records on view: one row per record in the area's order, the columns'
    // headers, pixel widths and alignments, the last column taking the rest. The area's record
    // pointer follows the current row.
    TWBrowse(QTableView& view, dbf::workspace::WorkArea& area, std::span<const BrowseColumn> columns);

    // Callbacks; columns are numbered from 1.
    std::function<void(int column)> onClick;
    std::function<void(int column)> onDoubleClick;
    std::function<void()> onEnter;
    std::function<bool(char typed)> onKey;  // a typed character (Windows-1252); true when used

    QTableView& view() const { return *m_view; }
    BrowseModel& model() const { return *m_model; }

    // Reads the rows again from the top and makes the first row current.
    void refresh();
    // Redraws the current record's row and makes it the current row; a record not among the
    // rows read (after a search) is shown with the rows around it.
    void refreshCurrent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followCurrentRow(const QModelIndex& current);
    bool handleNavigationKey(const QKeyEvent& key);
    void selectRecord(std::uint32_t recno);

    QPointer<QTableView> m_view;
    dbf::workspace::WorkArea& m_area;
    BrowseModel* m_model;
};

} // namespace bora::kit
