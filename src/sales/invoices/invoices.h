// SPDX-License-Identifier: MIT
// The customer invoices' windows: list FATTCLI with the paid column, header editor FATTCLI2
// (payment date, VAT rate, accompanying when adding, notes), rows FATTCLID with the transfer of
// order rows, row editor FATTCLID2 (products and services, the row's agent), search RFATTCLI with
// the overdue invoices.
#pragma once

#include "app/documents/document_windows.h"

class QWidget;

namespace bora::sales::invoices {

// The invoice windows as described to the shared document windows (the tests drive them too).
const app::DocumentWindows& windows();

// The invoice list: CLIENTI_, LISTCLI_, MAGAZZINO_, ORDICLID_ for the lookups, then FATTCLI;
// title "Fatture clienti - n di m".
void FATTCLI(QWidget* parent = nullptr);

// Makes FATTCLI the action of "Fatture clienti..." and of its button.
void registerInvoicesAction();

} // namespace bora::sales::invoices
