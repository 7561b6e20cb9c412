// SPDX-License-Identifier: MIT
// The product file: list window MAGAZZINO over the products of table MAGAZZINO, editor
// MAGAZZINO2, search and list print.
#pragma once

#include "app/master/master_editor.h"
#include "app/master/master_list.h"

class QWidget;

namespace bora::masters::products {

// The window and editor descriptions (the tests drive them too).
const app::MasterListSpec& listSpec();
const app::MasterEditorSpec& editorSpec();

// The product list: MAGAZZINO opened under its own name, scoped to the products ("P"), title
// "Magazzino - n di m", buttons 201 to 206 (204: DELREC).
void MAGAZZINO(QWidget* parent = nullptr);

// The product editor on the current record of MAGAZZINO (add: a new product). Saving refuses a
// name that is a product ("Prodotto già presente.") or a service ("Nome prodotto già presente
// nei servizi.") already, in any case; a stock that differs from the stored one dates the stock
// today. True when written.
bool MAGAZZINO2(bool add, QWidget* parent = nullptr);

// Search RMAGAZZINO: name contains, description contains, below minimum stock.
bool RICERCA(QWidget* parent = nullptr);

// "Stampa magazzino", with the stock value (price x stock of the printed rows) at the end.
void STAMPA(bool preview = true);

// Makes MAGAZZINO the action of "Magazzino..." and of its button.
void registerProductsAction();

} // namespace bora::masters::products
