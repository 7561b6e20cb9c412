// SPDX-License-Identifier: MIT
// The supplier orders' windows: list ORDIFOR by year and number, header editor ORDIFOR2 (number
// given by the system, supplier with its address copied, payment terms, rate, notes), rows
// ORDIFORD with the "E" (fulfilled) column and the printed order, row editor ORDIFORD2 on the
// supplier's price list, search RORDIFOR and the list print.
#pragma once

#include "app/documents/document_windows.h"

class QWidget;

namespace bora::purchases::orders {

// The order windows as described to the shared document windows (the tests drive them too).
const app::DocumentWindows& windows();

// The order list: FORNITORI_, LISTFOR_, MAGAZZINO_ for the lookups, then ORDIFOR; title
// "Ordini fornitori - n di m".
void ORDIFOR(QWidget* parent = nullptr);

// Makes ORDIFOR the action of "Ordini fornitori..." and of its button.
void registerSupplierOrdersAction();

} // namespace bora::purchases::orders
