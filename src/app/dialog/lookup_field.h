// SPDX-License-Identifier: MIT
// Lookup fields: a read-only field naming a record of another table, with its list button.
#pragma once

#include "kit/controls/control.h"

namespace bora::app {

// Makes field read-only with lDelete (Delete empties it; typing does nothing), and lets F4 and
// F12 in it complete its lost-focus processing and then press button (which opens the list).
void makeLookupField(kit::Control& field, kit::Control& button);

} // namespace bora::app
