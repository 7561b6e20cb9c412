// SPDX-License-Identifier: MIT
// The credit notes' windows: list NOTECLI, header editor NOTECLI2 (VAT rate, notes), rows
// NOTECLID, row editor NOTECLID2 (products and services, the row's agent), search RNOTECLI.
#pragma once

#include "app/documents/document_windows.h"

class QWidget;

namespace bora::sales::credit_notes {

// The credit-note windows as described to the shared document windows (the tests drive them too).
const app::DocumentWindows& windows();

// The credit-note list: CLIENTI_, LISTCLI_, MAGAZZINO_ for the lookups, then NOTECLI; title
// "Note di credito - n di m".
void NOTECLI(QWidget* parent = nullptr);

// Makes NOTECLI the action of "Note di credito..." and of its button.
void registerCreditNotesAction();

} // namespace bora::sales::credit_notes
