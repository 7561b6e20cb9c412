// SPDX-License-Identifier: MIT
// DBCOMBO: the drop-down list of a master table under a name field of a document.
#pragma once

#include "data/views/combo_table.h"

#include <QPoint>
#include <QRect>
#include <string>

class QWidget;

namespace bora::kit {

class Control;

// Where the drop-down list goes, in screen pixels. field and buttonRight are the controls' places
// in the dialog's client area; windowOrigin is the outer corner of the dialog's window on the
// screen (title bar and frame included).
struct ComboPlace {
    QRect field;            // the entry field
    int buttonRight = 0;    // the drop-down button's right edge
    QPoint windowOrigin;
    int screenBottom = 0;   // the screen's lower edge
    int rows = 9;
    bool inFolder = false;  // the field lies on a folder page
};
// Left at the field's left edge + 3, top 26 below its lower edge, width up to the button's right
// edge - 5, height (rows + 1) x 15 + 2; above the field (top up by height + 25) when the list
// would end less than 10 pixels above the screen's bottom; on a folder page the top moves up by
// 26, the left by 3 and the width shrinks by 1.
[[nodiscard]] QRect comboGeometry(const ComboPlace& place);

struct ComboArgs {
    data::ComboSource source;   // the table, order, scope, view and field listed
    Control* field = nullptr;   // the entry field the list fills
    QWidget* button = nullptr;  // the drop-down button, disabled while the list is open
    int rows = 9;
    bool keySearch = true;      // typing in the list searches (KEYSEARCH)
};

// Opens the list under (or above) the field on a copy of the table in a free work area, starting
// on the field's value, and returns when it has closed. Moving the highlight copies the value
// into the field at once; a click or double click accepts and runs the field's change handler;
// Escape or leaving the list puts the old value back. The table is closed and the work area
// that was current before is current again. Throws what opening the table throws.
void DBCOMBO(const ComboArgs& args);

// The list while DBCOMBO is open (nullptr otherwise).
[[nodiscard]] QWidget* openComboList();

} // namespace bora::kit
