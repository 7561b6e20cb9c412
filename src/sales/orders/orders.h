// SPDX-License-Identifier: MIT
// The customer orders' windows: list ORDICLI, header editor ORDICLI2 (VAT rate, agent, notes),
// rows ORDICLID without transfer and with the printed order, row editor ORDICLID2 without stock
// check, search RORDICLI.
#pragma once

#include "app/documents/document_windows.h"

class QWidget;

namespace bora::sales::orders {

// The order windows as described to the shared document windows (the tests drive them too).
const app::DocumentWindows& windows();

// The order list: CLIENTI_, LISTCLI_, MAGAZZINO_ for the lookups, then ORDICLI with both of its
// indexes; title "Ordini clienti - n di m".
void ORDICLI(QWidget* parent = nullptr);

// Makes ORDICLI the action of "Ordini clienti..." and of its button.
void registerOrdersAction();

} // namespace bora::sales::orders
