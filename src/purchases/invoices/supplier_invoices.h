// SPDX-License-Identifier: MIT
// The supplier invoices' windows: list FATTFOR in date order with the paid column, header editor
// FATTFOR2 (the supplier's number, payment date, VAT rate, "Accompagnatoria" at any time, notes),
// rows FATTFORD, row editor FATTFORD2 on the supplier's price list, search RFATTFOR and the list
// print.
#pragma once

#include "app/documents/document_windows.h"

class QWidget;

namespace bora::purchases::invoices {

// The invoice windows as described to the shared document windows (the tests drive them too).
const app::DocumentWindows& windows();

// The invoice list: FORNITORI_, LISTFOR_, MAGAZZINO_ for the lookups, then FATTFOR; title
// "Fatture fornitori - n di m".
void FATTFOR(QWidget* parent = nullptr);

// Makes FATTFOR the action of "Fatture fornitori..." and of its button.
void registerSupplierInvoicesAction();

} // namespace bora::purchases::invoices
