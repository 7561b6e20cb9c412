// SPDX-License-Identifier: MIT
// The master list window: a grid over one table with the button row under it. A module
// describes its window (tables, title, columns, editor, delete, search, print) and runs it.
#pragma once

#include "app/master/master_print.h"
#include "app/master/master_search.h"
#include "kit/browse/browse_column.h"

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace bora::app {

// A table the window opens, shared in a fresh work area with its index file.
struct OpenedTable {
    std::string_view table;
    std::string_view alias;  // empty: the table's name
    std::string_view index;
    std::span<const std::string_view> moreIndexes{};  // added after index, which stays controlling
};

enum class TitleCounts {
    VisibleOfTotal,  // "<label>n di m": visible keys (scope and view), then TOTREC
    VisibleOnly,     // "<label>n"
    None,            // "<label>" alone
};

// A column whose data cells act on a single click (numbered from 1, as the grid numbers them);
// a double click there does not open the editor.
// A single click on a column of the current record, with the cell as the grid showed it (empty
// when it was not drawn), so that the click acts on what the person saw.
struct ColumnClick {
    int column;
    std::function<void(QWidget* parent, const kit::BrowseCell& shown)> action;
};

// A module's own button of a list window: its id in the template, its action, and whether it
// stays enabled on an empty list (otherwise it is enabled as "&Modifica").
struct ListButton {
    int id;
    std::function<void(QWidget* parent)> action;
    bool alwaysEnabled = false;
};

struct MasterListSpec {
    QString resource;               // dialog template: grid 101, buttons from 201
    std::string label;              // title start, "Magazzino - " (UTF-8 text)
    TitleCounts counts = TitleCounts::VisibleOfTotal;
    std::vector<OpenedTable> lookups{}; // opened first, for the editor's lookups
    OpenedTable shown;              // opened last: the current table while the window is open
    // Scope of the first order from key to key (products "P"); typed characters are sought
    // with it in front, so that typing a name finds it inside the scope.
    std::string scope{};
    std::span<const kit::BrowseColumn> columns;
    // Typed characters search the first order (KEYSEARCH); false: typing does nothing.
    bool typingSearches = true;
    // The editor: add or modify the current record; true when it wrote.
    std::function<bool(bool add, QWidget* parent)> edit;
    // The delete of button 204; true when a record was deleted. Empty: DELREC.
    std::function<bool()> remove{};
    // Button 204 stays enabled on an empty list too, where the delete only sounds the warning tone.
    bool deleteAlwaysEnabled = false;
    // Whether the visible current record may be deleted (asked whenever the current record
    // changes); empty: any record.
    std::function<bool()> canRemove{};
    // The search dialog of button 205; without one the buttons after 204 are numbered one lower.
    std::optional<SearchSpec> search{};
    ListPrintSpec print;
    // The action of the print button in place of the list print (the print of one record). With
    // neither print columns nor an action the print button stays disabled.
    std::function<void(QWidget* parent)> printAction{};
    // A module's own button after "&Stampa" (207, or 206 without search), enabled as "&Modifica"
    // unless extraAlwaysEnabled.
    std::function<void(QWidget* parent)> extra{};
    bool extraAlwaysEnabled = false;
    // The window has no print button: the module's own button takes its number.
    bool printless = false;
    // Columns with an action of their own; the grid is redrawn around the current record after it.
    std::vector<ColumnClick> clicks{};
    // More buttons of a module after the extra one; the grid is redrawn after each.
    std::vector<ListButton> buttons{};
};

// Runs the list window: remembers the current work area, opens the lookup tables and the
// shown one (scoped, on its first record), shows the dialog centred with the title, the grid
// (typed characters go to KEYSEARCH, double click and Enter modify) and the buttons: 201
// "&Chiudi"; 202 add; 203 modify; 204 delete; 205 search; 206 print; 207 the module's own.
// Buttons 203, 204 (unless deleteAlwaysEnabled), the print and the module's own are enabled while
// a record is visible (204 also only when canRemove allows), evaluated again whenever the current
// record changes. The title is recomputed after add, delete and search. When the window closes, or an error breaks
// it off (shown by the error handler), every table it opened is closed and the remembered work
// area selected again.
void runMasterList(const MasterListSpec& spec, QWidget* parent = nullptr);

// The title of the current work area for spec: label[, visible count[, " di ", TOTREC]].
[[nodiscard]] std::string masterTitle(const MasterListSpec& spec);

} // namespace bora::app
