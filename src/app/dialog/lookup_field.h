// SPDX-License-Identifier: MIT
// Lookup fields: a read-only field naming a record of another table, with its list button.
#pragma once

#include "kit/controls/control.h"
#include "kit/dialogs/dialog.h"

#include <string_view>

namespace bora::app {

// Makes field read-only with lDelete (Delete empties it; typing does nothing), and lets F4 and
// F12 in it complete its lost-focus processing and then press button (which opens the list).
void makeLookupField(kit::Control& field, kit::Control& button);

// The drop-down list (DBCOMBO) of a master table that fills a lookup field: the list button's
// id, the table, its index file and the field listed.
struct LookupList {
    int button;
    std::string_view table;
    std::string_view index;
    std::string_view field;
    bool backspaceClears = false;  // Backspace empties the field as Delete does
};

// Defines the list button of field: a click opens the list (DBCOMBO) under the field; the field
// becomes a lookup field (makeLookupField), emptied by Backspace too when the list says so.
void bindLookupList(kit::Dialog& dialog, kit::Control& field, const LookupList& list);

} // namespace bora::app
