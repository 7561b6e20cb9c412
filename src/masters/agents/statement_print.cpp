// SPDX-License-Identifier: MIT
// ESTRATTO2: the commission statement as a movement report.
#include "masters/agents/statement.h"

#include "core/ansi.h"
#include "print/movement_report.h"

namespace bora::masters::agents {

void ESTRATTO2(std::string_view agent, const std::vector<StatementEntry>& entries, bool preview)
{
    // Each entry maps field for field onto a movement line; reserving spares regrowth for long
    // statements.
    std::vector<print::MovementLine> lines;
    lines.reserve(entries.size());
    for (const StatementEntry& e : entries)
        lines.push_back({e.date, e.reason, e.number, e.customer, e.in, e.out});
    // The agent name reaches the header as passed; ESTRATTO has already trimmed its padding.
    print::printMovements(bora::ansi("Stampa estratto conto agente"), "ESTRATTO CONTO DI " + std::string(agent),
                          lines, preview);
}

} // namespace bora::masters::agents
