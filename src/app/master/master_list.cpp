// SPDX-License-Identifier: MIT
// The master list window: tables, title, grid, buttons, and the closing steps.
#include "app/master/master_list.h"

#include "app/dialog/conventions.h"
#include "app/dialog/editor.h"
#include "app/errors/error_handler.h"
#include "core/ansi.h"
#include "data/access/current_workspace.h"
#include "data/access/opened_tables.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/views/key_search.h"
#include "kit/barrier/qt_barrier.h"
#include "kit/lookup/browse_search.h"
#include "dbf/workspace/area_guard.h"
#include "kit/browse/twbrowse.h"
#include "kit/dialogs/dialog.h"
#include "kit/dialogs/dialog_template.h"
#include "kit/dialogs/modal.h"
#include "kit/text/text_codec.h"

#include <QTableView>

namespace bora::app {
namespace {

using dbf::workspace::WorkArea;

// Control ids of the dialog template: grid 101 and the fixed buttons 201 to 204; the ids of
// search, print and the module's own button are computed by the member functions below.
constexpr int kGrid = 101;
constexpr int kClose = 201;
constexpr int kAdd = 202;
constexpr int kModify = 203;
constexpr int kDelete = 204;

// The returned area lives only as long as tables, which is local to showWindow, so every area the
// window uses lasts exactly as long as the window.
WorkArea& openTable(data::OpenedTables& tables, const OpenedTable& table)
{
    return tables.open(table.table, table.alias, table.index, table.moreIndexes);
}

// Without a controlling order (number 0) the area counts its visible records itself; otherwise the
// controlling order's key count is used, so a scope set on it narrows the number.
std::uint64_t visibleCount(WorkArea& area)
{
    dbf::cdx::OrderSet& orders = data::orderSet(area);
    return orders.controlling() == 0 ? area.countVisible() : orders.keyCount();
}

// Wires the grid and the buttons of one list window to the shown work area. spec, area and dialog
// are held by reference; showWindow keeps all three alive for the whole modal run.
class MasterWindow {
public:
    MasterWindow(const MasterListSpec& spec, WorkArea& area, kit::Dialog& dialog)
        : m_spec(spec), m_area(area), m_dialog(dialog)
    {
        auto* view = qobject_cast<QTableView*>(kit::controlById(dialog, kGrid));
        m_browse = new kit::TWBrowse(*view, area, spec.columns);
        m_search = std::make_unique<kit::TWBrowseSearch>(*m_browse, area);
        data::KEYSEARCH();
        if (spec.typingSearches)
            m_browse->onKey = [this](char typed) {
                // The typed char goes through unsigned char so that characters above 127 are not
                // passed on as negative values.
                guarded([&] { data::KEYSEARCH(*m_search, static_cast<unsigned char>(typed), m_spec.scope); });
                return true;
            };
        // A column with its own click action already ran it on the single click, so the double
        // click does not also open the editor there.
        m_browse->onDoubleClick = [this](int column) {
            if (!clickAction(column))
                guarded([&] { modify(); });
        };
        m_browse->onClick = [this](int column) {
            if (const auto* action = clickAction(column))
                guarded([&] {
                    // The grid numbers columns from 1 and the model from 0: a click on column 3
                    // reads model column 2.
                    const int row = m_browse->view().currentIndex().row();
                    const kit::BrowseCell shown = m_browse->model().shownCell(row, column - 1);
                    // At end of file the action is skipped, but the grid is still redrawn and the
                    // buttons re-enabled.
                    if (!m_area.eof())
                        (*action)(&m_dialog, shown);
                    redrawAround();
                });
        };
        m_browse->onEnter = [this] { guarded([&] { modify(); }); };
        defineButtons();
        // Both signals re-evaluate the enabling, so the buttons follow the end-of-file state as
        // well as each change of current record.
        QObject::connect(m_browse, &kit::TWBrowse::eofChanged, &m_dialog, kit::guarded([this] { enableButtons(); }));
        QObject::connect(m_browse, &kit::TWBrowse::currentChanged, &m_dialog, kit::guarded([this] { enableButtons(); }));
        m_browse->refresh();
        retitle();
        enableButtons();
    }

private:
    // Returns the first matching action; the pointer points into m_spec and is valid as long as
    // the spec.
    const std::function<void(QWidget*, const kit::BrowseCell&)>* clickAction(int column) const
    {
        for (const ColumnClick& click : m_spec.clicks)
            if (click.column == column)
                return &click.action;
        return nullptr;
    }

    // With search: search 205, print 206, extra 207. Without: print 205, extra 206. A printless
    // window gives extra the print number, so 206 with search or 205 without.
    int searchButton() const { return m_spec.search ? 205 : 0; }
    int printButton() const { return m_spec.search ? 206 : 205; }
    int extraButton() const { return m_spec.printless ? printButton() : printButton() + 1; }

    void defineButtons()
    {
        m_dialog.define(kClose).onClick = [this](kit::Control&) { m_dialog.end(0); };
        onButton(kAdd, [this] { add(); });
        onButton(kModify, [this] { modify(); });
        onButton(kDelete, [this] { remove(); });
        if (m_spec.search)
            onButton(searchButton(), [this] { search(); });
        // A window that prints nothing may leave the button out of its template (the rows of a
        // supplier invoice); one whose print is not built yet shows it greyed.
        if (!m_spec.printless &&
            (m_spec.printAction || !m_spec.print.columns.empty() || kit::controlById(m_dialog, printButton())))
            onButton(printButton(), [this] { print(); });
        if (m_spec.extra)
            onButton(extraButton(), [this] {
                m_spec.extra(&m_dialog);
                redrawAround();
            });
        for (const ListButton& button : m_spec.buttons)
            onButton(button.id, [this, &button] {
                button.action(&m_dialog);
                redrawAround();
            });
    }

    void onButton(int id, std::function<void()> action)
    {
        // Every button action runs through guarded, so an error from any of them ends the window.
        m_dialog.define(id).onClick = [this, action = std::move(action)](kit::Control&) { guarded(action); };
    }

    // Our code runs here on behalf of Qt: an error is shown by the handler and ends the window.
    void guarded(const std::function<void()>& action)
    {
        // guardedCall returns false when the action failed; the dialog then ends with result 0,
        // just as "&Chiudi" does.
        if (!kit::guardedCall(action))
            m_dialog.end(0);
    }

    void add()
    {
        // The title is recomputed only when the editor wrote, since only then can the counts
        // change; the grid is redrawn either way.
        if (m_spec.edit(true, &m_dialog)) {
            retitle();
        }
        redrawAround();
    }

    void modify()
    {
        if (m_area.eof())
            return;
        m_spec.edit(false, &m_dialog);
        redrawAround();
    }

    void remove()
    {
        // The module's delete replaces DELREC when given; the title changes only when a record
        // really went.
        const bool deleted = m_spec.remove ? m_spec.remove() : data::DELREC();
        if (deleted)
            retitle();
        redrawAround();
    }

    void search()
    {
        // After a successful search the grid starts again from the first record of the new
        // selection; a cancelled one keeps the current row.
        if (runSearch(*m_spec.search, &m_dialog)) {
            m_area.goTop();
            m_browse->refresh();
            retitle();
        } else {
            redrawAround();
        }
        enableButtons();
    }

    void print()
    {
        if (m_spec.printAction)
            m_spec.printAction(&m_dialog);
        else
            printList(m_spec.print);
        redrawAround();
    }

    // Shows the rows around the current record (the last one when it went past the end) and
    // makes it the current row.
    void redrawAround()
    {
        m_browse->refreshCurrent();
        enableButtons();
    }

    void retitle() { m_dialog.setWindowTitle(kit::toQt(masterTitle(m_spec))); }

    // The buttons that act on the current record work while the grid shows one.
    void enableButtons()
    {
        // The "&Modifica" button is always in the list; the delete button is included unless it
        // stays enabled on an empty list.
        std::vector<int> ids{kModify};
        if (!m_spec.printless)
            ids.push_back(printButton());
        if (!m_spec.deleteAlwaysEnabled)
            ids.push_back(kDelete);
        if (m_spec.extra && !m_spec.extraAlwaysEnabled)
            ids.push_back(extraButton());
        for (const ListButton& button : m_spec.buttons)
            if (!button.alwaysEnabled)
                ids.push_back(button.id);
        for (int id : ids)
            if (QWidget* button = kit::controlById(m_dialog, id))
                button->setEnabled(!m_browse->eof());
        // This runs after the loop, so it overrides the enabling the loop just gave the print
        // button.
        if (!m_spec.printless && !m_spec.printAction && m_spec.print.columns.empty())
            if (QWidget* button = kit::controlById(m_dialog, printButton()))
                button->setEnabled(false);  // a window whose print is not there yet
        if (m_spec.canRemove && !m_browse->eof())
            if (QWidget* button = kit::controlById(m_dialog, kDelete)) {
                // allowed stays false when canRemove fails, so an error leaves the delete button
                // disabled instead of ending the window.
                bool allowed = false;
                (void)kit::guardedCall([&] { allowed = m_spec.canRemove(); });
                button->setEnabled(allowed);
            }
    }

    const MasterListSpec& m_spec;
    WorkArea& m_area;
    kit::Dialog& m_dialog;
    kit::TWBrowse* m_browse = nullptr;  // owned by the grid's view
    std::unique_ptr<kit::TWBrowseSearch> m_search;
};

void showWindow(const MasterListSpec& spec, QWidget* parent)
{
    // Declared before tables, so on return or unwinding the tables are closed first and the
    // remembered work area is selected afterwards.
    dbf::workspace::AreaGuard remember(data::workspace());
    data::OpenedTables tables;
    for (const OpenedTable& lookup : spec.lookups)
        openTable(tables, lookup);
    // The shown table is opened last, so its area is the current one that the editor and
    // masterTitle reach through currentArea.
    WorkArea& area = openTable(tables, spec.shown);
    if (!spec.scope.empty()) {
        const bora::Value scope{spec.scope};
        // The same value at both ends limits the order to the keys that begin with it, as with "P"
        // for products.
        data::orderSet(area).setScope(scope, scope);
    }
    area.goTop();

    std::unique_ptr<kit::Dialog> dialog = kit::loadDialog(spec.resource, parent);
    MasterWindow window(spec, area, *dialog);
    kit::Dialog& d = *dialog;
    // Closing checks the dialog through VALID with false as its second argument.
    d.bValid = [&d] { return VALID(d, false); };
    centreDialog(d, parent);
    kit::runModal(d);
}

} // namespace

std::string masterTitle(const MasterListSpec& spec)
{
    if (spec.counts == TitleCounts::None)
        return bora::ansi(spec.label);
    WorkArea& area = data::workspace().currentArea();
    const std::uint64_t visible = visibleCount(area);
    std::string title = bora::ansi(spec.label) + std::to_string(visible);
    if (spec.counts == TitleCounts::VisibleOfTotal) {
        // Without a view the visible keys are TOTREC's count already.
        const bool viewActive = data::orderSet(area).controlling() != 1;
        // With a view, 40 visible of 120 stored gives "<label>40 di 120". Without one, order 1 is
        // controlling and both numbers are the visible count.
        const auto total = viewActive ? static_cast<std::uint64_t>(data::TOTREC()) : visible;
        title += " di " + std::to_string(total);
    }
    return title;
}

void runMasterList(const MasterListSpec& spec, QWidget* parent)
{
    (void)recover([&] { showWindow(spec, parent); });
}

} // namespace bora::app
