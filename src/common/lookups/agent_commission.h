// SPDX-License-Identifier: MIT
// The commission base an agent earns on one customer invoice or credit note.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace bora::common {

// The sum, over the rows of one document whose AGENTE is agent (compared without trailing
// blanks), of IMPONIBILE(QUANTITA, PREZZO, SCONTO): the amount the agent's commission is taken
// on. The rows table must be open under its own name with its index controlling (FATTCLID by
// FATTURA, NOTECLID by NOTA); it is left at end of its rows, the current work area unchanged.
// A table that is not open throws bora::Error (a programming error).
double IMPOFATCAGE(std::string_view invoiceCode, std::string_view agent);
double IMPONOTCAGE(std::string_view creditNoteCode, std::string_view agent);

// The same bases for every document at once, by the document's code as stored: one pass over
// the rows table in record order (its index left controlling), for statements that need the
// base of many documents. Documents without a row of agent are absent.
using CommissionBases = std::unordered_map<std::string, double>;
CommissionBases invoiceBases(std::string_view agent);
CommissionBases creditNoteBases(std::string_view agent);

} // namespace bora::common
