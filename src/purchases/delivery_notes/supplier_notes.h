// SPDX-License-Identifier: MIT
// The supplier delivery notes' windows: list DDTFOR in date order (no amounts, no print, the rows
// window on 206), header editor DDTFOR2 (the supplier's number, date, supplier, notes), rows
// DDTFORD (quantity, product, unit), row editor DDTFORD2 on the supplier's products, search
// RDDTFOR.
#pragma once

#include "app/documents/document_windows.h"

class QWidget;

namespace bora::purchases::delivery_notes {

// The note windows as described to the shared document windows (the tests drive them too).
const app::DocumentWindows& windows();

// The note list: FORNITORI_, LISTFOR_, MAGAZZINO_ for the lookups, then DDTFOR; title
// "DDT fornitori - n di m".
void DDTFOR(QWidget* parent = nullptr);

// Makes DDTFOR the action of "DDT fornitori..." and of its button.
void registerSupplierNotesAction();

} // namespace bora::purchases::delivery_notes
