// SPDX-License-Identifier: MIT
// The customer delivery notes' windows: list DDTCLI, header editor DDTCLI2 (VAT rate, transport,
// carrier, packages, weight, pickup date and time, notes), rows DDTCLID with the transfer of order
// rows, row editor DDTCLID2 (products only, stock checked and moved), search RDDTCLI.
#pragma once

#include "app/documents/document_windows.h"

class QWidget;

namespace bora::sales::delivery_notes {

// The note windows as described to the shared document windows (the tests drive them too).
const app::DocumentWindows& windows();

// The note list: CLIENTI_, LISTCLI_, MAGAZZINO_, ORDICLID_ for the lookups, then DDTCLI; title
// "DDT clienti - n di m".
void DDTCLI(QWidget* parent = nullptr);

// Makes DDTCLI the action of "DDT clienti..." and of its button.
void registerDeliveryNotesAction();

} // namespace bora::sales::delivery_notes
