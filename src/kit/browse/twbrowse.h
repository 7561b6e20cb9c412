// SPDX-License-Identifier: MIT
// TWBrowse: a grid over a work area on a QTableView (from a template or built in code).
#pragma once

#include "kit/browse/browse_model.h"

#include <QObject>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <span>
#include <vector>

class QKeyEvent;

namespace bora::kit {

// One row per visible record of the area in its current order, scope and view; the vertical
// scroll bar is the place in the table (its handle at the bottom shows the last record, however
// long the table). The area's record pointer follows the current row, and every button of a list
// window acts on it.
//
// Columns: headers, pixel widths and alignments as given; a last column of width 0 takes the rest
// of the grid, and is not shown at all when its header is empty. Rows are one line of the view's
// font high; cell texts do not wrap.
//
// After the program changed the table (an edit, a delete, a rename, a search) it calls
// refreshCurrent(): the rows are read again around the area's current record, so a deleted
// record disappears and a renamed one stands at its new place. A row whose record another
// workstation deleted is skipped when the user moves onto it.
class TWBrowse : public QObject {
    Q_OBJECT
public:
    // The grid keeps its own copy of the columns. Shows the rows around the area's current record.
    TWBrowse(QTableView& view, dbf::workspace::WorkArea& area, std::span<const BrowseColumn> columns);

    // Callbacks; columns are numbered from 1.
    std::function<void(int column)> onClick;
    std::function<void(int column)> onDoubleClick;
    std::function<void()> onEnter;
    // A typed character in Windows-1252: a printable one, or Backspace as 8. True when used.
    std::function<bool(char typed)> onKey;

    QTableView& view() const { return *m_view; }
    BrowseModel& model() const { return *m_model; }

    // Goes to the first record and reads the rows again from the top.
    void refresh();
    // Reads the rows again around the area's current record and makes its row current; at end
    // of file the last record becomes current. A record out of sight is shown with rows around
    // it, not on the grid's edge.
    void refreshCurrent();
    // True while the table, scope or view shows no record (the buttons that act on the current
    // record are then disabled).
    bool eof() const { return m_eof; }

signals:
    // The grid came to show no record, or records again.
    void eofChanged(bool eof);
    // Another record became the current one (a click, a key, a refresh).
    void currentChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool filterEvent(QEvent* event);
    void applyColumnGeometry();
    void followCurrentRow(const QModelIndex& current);
    void showRow(int row);
    void setEof(bool eof);

    QPointer<QTableView> m_view;
    dbf::workspace::WorkArea& m_area;
    BrowseModel* m_model;
    bool m_eof = false;
};

} // namespace bora::kit
