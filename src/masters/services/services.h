// SPDX-License-Identifier: MIT
// The service file: list window SERVIZI over the services of table MAGAZZINO, editor SERVIZIO,
// search and list print.
#pragma once

#include "app/master/master_editor.h"
#include "app/master/master_list.h"

class QWidget;

namespace bora::masters::services {

const app::MasterListSpec& listSpec();
const app::MasterEditorSpec& editorSpec();

// The service list: MAGAZZINO scoped to the services ("S"), title "Servizi - n di m", buttons
// 201 to 206 (204: DELREC).
void SERVIZI(QWidget* parent = nullptr);

// The service editor (name, description, price). Saving refuses a name that is a service
// ("Servizio già presente.") or a product ("Nome servizio già presente in magazzino.") already.
bool SERVIZIO(bool add, QWidget* parent = nullptr);

// Search RSERVIZI: name contains, description contains.
bool RICERCA(QWidget* parent = nullptr);

// "Stampa servizi".
void STAMPA(bool preview = true);

// Makes SERVIZI the action of "Servizi..." and of its button.
void registerServicesAction();

} // namespace bora::masters::services
