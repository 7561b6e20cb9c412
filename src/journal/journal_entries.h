// SPDX-License-Identifier: MIT
// The miscellaneous movements of the cash journal ("Primanota varie"): list window PRIMANOTA,
// editor PRIMANOTA2, search RPRIMANOTA and the list print.
#pragma once

#include "app/master/master_editor.h"
#include "app/master/master_list.h"

class QWidget;

namespace bora::journal {

// The window and editor descriptions (the tests drive them too).
const app::MasterListSpec& listSpec();
const app::MasterEditorSpec& editorSpec();

// The movement list: PRIMANOTA in date order, title "Primanota varie - n di m", columns date,
// side, description, taxable amount, VAT and total; buttons 201 to 206 (204 always enabled: on
// an empty list it only sounds the warning tone); typing does not search.
void PRIMANOTA(QWidget* parent = nullptr);

// The movement editor: date, side ("Entrate"/"Uscite"), description and a taxable amount other
// than 0 are required; a new movement is dated today at the parameters' VAT rate. True when
// written; the record pointer is then on the saved record.
bool PRIMANOTA2(bool add, QWidget* parent = nullptr);

// The search over the movements (dates from/to, description anywhere in any case).
bool RICERCA(QWidget* parent = nullptr);

// "Stampa lista primanota varie" over the movements of the current view, totals "TOTALI".
void STAMPA(bool preview = true);

// Makes PRIMANOTA the action of "Primanota varie..." and of its button.
void registerJournalEntriesAction();

} // namespace bora::journal
