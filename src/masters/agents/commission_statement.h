// SPDX-License-Identifier: MIT
// The entries of an agent's commission statement: one per customer invoice or credit note of a
// date range on which the agent earns a commission.
#pragma once

#include "core/date.h"

#include <string>
#include <string_view>
#include <vector>

namespace bora::masters::agents {

inline constexpr std::string_view kInvoiceReason = "FATTURA CLIENTE";
inline constexpr std::string_view kCreditNoteReason = "NOTA DI CREDITO";

struct StatementEntry {
    bora::Date date;
    std::string reason;    // kInvoiceReason or kCreditNoteReason
    double number = 0;     // the document's number in its year
    std::string customer;  // as stored in the document
    double in = 0;         // commission on an invoice
    double out = 0;        // commission on a credit note
};

// The statement of agent over the documents dated from..to, both included (an empty date: no
// bound on that side). For each invoice (FATTCLI) and then each credit note (NOTECLI), the
// commission is the base IMPOFATCAGE / IMPONOTCAGE gives (taken for every document in one pass
// over the rows) times the agent's PROVAGEN per cent / 100, not rounded; a document whose
// commission is not above 0 has no entry. The entries come sorted by date, on one date by number
// (an invoice before a credit note of the same number). The agent lookup table AGENTI_ must be
// open; the document tables are opened here in fresh work areas and closed again, and the
// current work area is selected again on every way out.
std::vector<StatementEntry> statementEntries(std::string_view agent, bora::Date from, bora::Date to);

} // namespace bora::masters::agents
