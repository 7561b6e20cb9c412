// SPDX-License-Identifier: MIT
// The customer file: list window CLIENTI, editor CLIENTE, delete with the price list, search by
// product, list print, and each customer's price list LISTCLI with its row editor and print.
#pragma once

#include "app/master/master_editor.h"
#include "app/master/master_list.h"
#include "app/master/owned_rows.h"

class QWidget;

namespace bora::masters::customers {

// The window and editor descriptions (the tests drive them too).
const app::MasterListSpec& listSpec();
const app::MasterEditorSpec& editorSpec();
const app::OwnedRowsSpec& priceListSpec();

// The customer list: MAGAZZINO as MAGAZZINO_ and LISTCLI as LISTCLI_ for the lookups, then
// CLIENTI; title "Clienti - n di m"; buttons 201 to 207 (204 ELIMINA, 207 "&Listino").
void CLIENTI(QWidget* parent = nullptr);

// The customer editor on the current record of CLIENTI; "Cliente già presente." for a name
// stored already in any case. True when written.
bool CLIENTE(bool add, QWidget* parent = nullptr);

// Deletes the current customer with every row of its price list (see deleteWithRows).
bool ELIMINA();

// Search RCLIENTI: the customers whose price list holds the chosen product.
bool RICERCA(QWidget* parent = nullptr);

// "Stampa lista clienti".
void STAMPA(bool preview = true);

// The price list of the owner (a customer of the open CLIENTI): LISTCLI scoped to its CODICE,
// title "Listino di " + name, buttons 201 to 205 (204 DELREC, 205 STAMPA2).
void LISTCLI(const app::RowOwner& owner, QWidget* parent = nullptr);

// The row editor on the current row of the open price list: the product chosen among the
// product file's products and services loads its description, unit, price and VAT rate and
// clears the discount; "Prodotto già presente." for a product the list holds already; a saved
// row is a service exactly when the product file knows its name as one. True when written.
bool LISTCLI2(const app::RowOwner& owner, bool add, QWidget* parent = nullptr);

// Makes CLIENTI the action of "Clienti..." and of its button.
void registerCustomersAction();

} // namespace bora::masters::customers
