// SPDX-License-Identifier: MIT
// The supplier file: list window FORNITORI, editor FORNITORE, delete with the price list, search
// by product, list print, and each supplier's price list LISTFOR with its row editor and print.
#pragma once

#include "app/master/master_editor.h"
#include "app/master/master_list.h"
#include "app/master/owned_rows.h"

class QWidget;

namespace bora::masters::suppliers {

// The window and editor descriptions (the tests drive them too).
const app::MasterListSpec& listSpec();
const app::MasterEditorSpec& editorSpec();
const app::OwnedRowsSpec& priceListSpec();

// The supplier list: LISTFOR as LISTFOR_ for the search, then FORNITORI; title
// "Fornitori - n di m"; buttons 201 to 207 (204 ELIMINA, 207 "&Listino").
void FORNITORI(QWidget* parent = nullptr);

// The supplier editor on the current record of FORNITORI; "Fornitore già presente." for a name
// stored already in any case. True when written.
bool FORNITORE(bool add, QWidget* parent = nullptr);

// Deletes the current supplier with every row of its price list (see deleteWithRows).
bool ELIMINA();

// Search RFORNITORI: the suppliers whose price list holds the chosen product, among the products
// of every supplier's price list.
bool RICERCA(QWidget* parent = nullptr);

// "Stampa lista fornitori".
void STAMPA(bool preview = true);

// The price list of the owner (a supplier of the open FORNITORI): LISTFOR scoped to its CODICE,
// title "Listino di " + name, buttons 201 to 205 (204 DELREC, 205 STAMPA2).
void LISTFOR(const app::RowOwner& owner, QWidget* parent = nullptr);

// The row editor on the current row of the open price list: every value is typed, the product
// need not be in the product file; leaving the product fills an empty description with it;
// "Prodotto già presente." for a product the list holds already. True when written.
bool LISTFOR2(const app::RowOwner& owner, bool add, QWidget* parent = nullptr);

// Makes FORNITORI the action of "Fornitori..." and of its button.
void registerSuppliersAction();

} // namespace bora::masters::suppliers
