// SPDX-License-Identifier: MIT
// The carrier file: list window VETTORI without search, editor VETTORE, list print.
#pragma once

#include "app/master/master_editor.h"
#include "app/master/master_list.h"

class QWidget;

namespace bora::masters::carriers {

const app::MasterListSpec& listSpec();
const app::MasterEditorSpec& editorSpec();

// The carrier list: title "Vettori - n" (visible count only), buttons 201 to 205 with
// "&Stampa" as 205 (204: DELREC).
void VETTORI(QWidget* parent = nullptr);

// The carrier editor, controls 101 to 117 (name, company lines, title, address, contacts, VAT
// number and tax code each empty or valid, payment, bank, notes). A name that exists in any
// case is refused with "Vettore già presente.".
bool VETTORE(bool add, QWidget* parent = nullptr);

// "Stampa lista vettori".
void STAMPA(bool preview = true);

// Makes VETTORI the action of "Vettori...".
void registerCarriersAction();

} // namespace bora::masters::carriers
