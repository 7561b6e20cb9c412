// SPDX-License-Identifier: MIT
// The agent file: list window AGENTI, editor AGENTE, list print and the commission statement.
#pragma once

#include "app/master/master_editor.h"
#include "app/master/master_list.h"

class QWidget;

namespace bora::masters::agents {

// The window and editor descriptions (the tests drive them too).
const app::MasterListSpec& listSpec();
const app::MasterEditorSpec& editorSpec();

// The agent list: AGENTI opened as AGENTI_ (the statement reads the commission there) and under
// its own name; title "Agenti - n" (visible count only); buttons 201 to 206 with "&Stampa" as
// 205 and "Es&tratto" as 206 (204: DELREC, documents keep the agent's name).
void AGENTI(QWidget* parent = nullptr);

// The agent editor: the name-and-address controls 101 to 115 of every counterpart file, then
// "Provvigione:" (116, at most 100), "Banca:" (117) and "Note:" (118). A name that exists in any
// case is refused with "Agente già presente.". True when written.
bool AGENTE(bool add, QWidget* parent = nullptr);

// "Stampa lista agenti".
void STAMPA(bool preview = true);

// Makes AGENTI the action of "Agenti..." and of its button.
void registerAgentsAction();

} // namespace bora::masters::agents
