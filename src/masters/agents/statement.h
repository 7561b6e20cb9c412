// SPDX-License-Identifier: MIT
// The agent's commission statement: the dialog that asks for the range and the agent, and the
// print of its entries.
#pragma once

#include "masters/agents/commission_statement.h"

#include <string_view>
#include <vector>

class QWidget;

namespace bora::masters::agents {

// Dialog ESTRATTO ("Estratto conto agente"): dates "dal" (101) and "al" (102), each a valid date
// or blank, and the agent (103, read-only, Delete empties it, not empty) chosen from the agent
// list of button 104 (F4 or F12 in the field press it). After "&Conferma" the entries are
// gathered under the wait box "Elaborazione in corso..."; none gives "Nessun dato da stampare nel
// periodo specificato.", otherwise ESTRATTO2 prints them. The agent lookup AGENTI_ must be open
// (the agent window opens it). preview false prints at once (for tests).
void ESTRATTO(QWidget* parent = nullptr, bool preview = true);

// "Stampa estratto conto agente", header "ESTRATTO CONTO DI " + agent: one line per entry (date,
// reason, number, customer, commission in and out, a blank balance), then "TOTALI" in bold with
// the totals in and out and their difference as the balance.
void ESTRATTO2(std::string_view agent, const std::vector<StatementEntry>& entries, bool preview = true);

} // namespace bora::masters::agents
