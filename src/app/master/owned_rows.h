// SPDX-License-Identifier: MIT
// The list window of the rows one master record owns (a customer's or a supplier's price list):
// the rows' table scoped to the owner's CODICE, its row editor, print and incremental search
// under that code. A module describes the window once; each run takes the owner.
#pragma once

#include "app/master/master_editor.h"
#include "app/master/master_list.h"

#include <cstdint>
#include <string>
#include <string_view>

class QWidget;

namespace bora::app {

// The record that owns the rows: where its table is open, its record, its CODICE and its name
// as stored (trailing blanks included).
struct RowOwner {
    std::string alias;
    std::uint32_t recno = 0;
    std::string code;
    std::string name;
};

// The owner on the current record of the current work area, named by nameField.
[[nodiscard]] RowOwner currentOwner(std::string_view nameField);

// Whether the owner is still stored: its record, read afresh, is not deleted and keeps its CODICE.
[[nodiscard]] bool ownerStillStored(const RowOwner& owner);

struct OwnedRowsSpec {
    QString resource;             // the list: grid 101, buttons 201 to 205 (205 "&Stampa")
    OpenedTable shown;            // the rows' table; its first tag begins with the owner's CODICE
    std::string_view ownerField;  // the row field that holds the owner's CODICE
    std::string_view title;       // "Listino di ", followed by the owner's name (UTF-8 source text)
    std::span<const kit::BrowseColumn> columns;
    // The row editor; each duplicate key gets the owner's CODICE in front.
    const MasterEditorSpec& (*editor)();
    // Shown when a row is saved after another workstation deleted the owner (UTF-8 source text).
    std::string_view ownerGone;
    std::string_view document;     // report name (UTF-8 source text)
    std::string_view header;       // "LISTINO DI ", followed by the owner's name
    std::span<const PrintColumn> printColumns;
};

// The list window of this description and owner, built on the master list: title label +
// name, no counts, no search; 204 DELREC; 205 prints the visible rows.
[[nodiscard]] MasterListSpec ownedRowsList(const OwnedRowsSpec& spec, const RowOwner& owner);

// The row editor for the owner: the module's editor with the owner's CODICE in front of each
// duplicate key, the owner's CODICE written into a new row, and a save refused with ownerGone
// once the owner is no longer stored (checked under the rows' table lock, so that a row is never
// added or restored after the owner's delete has taken its rows).
[[nodiscard]] MasterEditorSpec ownedRowEditor(const OwnedRowsSpec& spec, const RowOwner& owner);

// Runs the window over the owner's rows; see runMasterList.
void runOwnedRows(const OwnedRowsSpec& spec, const RowOwner& owner, QWidget* parent = nullptr);

} // namespace bora::app
