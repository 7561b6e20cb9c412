// SPDX-License-Identifier: MIT
// The journal print ("Stampa primanota"): the invoices, supplier invoices, credit notes and
// miscellaneous movements of a period as one list in date order with the income, the expenses
// and their balance.
#pragma once

#include "core/date.h"
#include "print/movement_report.h"

#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace bora::journal {

// The unrounded sum of IMPONIBILE over the rows of the supplier invoice, customer invoice or
// credit note whose CODICE is code, read through the row table FATTFORD, FATTCLID or NOTECLID
// already open under its own name (link tag scoped to the code). The current work area is
// selected again afterwards.
[[nodiscard]] double IMPOFATF(std::string_view code);
[[nodiscard]] double IMPOFATC(std::string_view code);
[[nodiscard]] double IMPONOTC(std::string_view code);

// The days a journal covers, both ends included; an empty date leaves its end open. A record
// with an empty DATA comes before every day.
struct JournalPeriod {
    bora::Date from{};
    bora::Date to{};
    [[nodiscard]] bool contains(bora::Date day) const
    {
        return (from.isEmpty() || !(day < from)) && (to.isEmpty() || !(to < day));
    }
};

// The movement lines of the period: supplier invoices ("FATTURA FORNITORE", expenses), customer
// invoices ("FATTURA CLIENTE", income), credit notes ("NOTA DI CREDITO", expenses), each with a
// taxable sum above 0, then the journal entries with IMPONIB above 0 (their description, no
// number, no holder; income when CONTO begins with "E", expense with "U"). Each table is read
// once in its index order, the records of the period taken (no view index is built for it); the
// lines are not sorted. The row tables are opened once for the whole collection; when the period
// holds a good share of a table's documents (one in eight or more) their rows are summed in one
// pass over the row table in record order, else through the link index document by document
// (IMPOFATF...), with the same unrounded sums either way. Every table opened here is closed and
// the current work area selected again on every way out; an error propagates to the caller.
[[nodiscard]] std::vector<print::MovementLine> journalLines(const JournalPeriod& period);

// "Stampa primanota", page heading "PRIMANOTA": the movement report of lines with its totals.
void ESTRATTO2(const std::vector<print::MovementLine>& lines, bool preview = true);

// The journal print. Refused with "Operazione non consentita." below access level 1, whichever
// way it was started. Asks for the period (dialog STAMPAPRI, both dates optional), collects
// under the wait box "Elaborazione in corso...", sorts the lines by date (lines of one date keep
// the collection order) and prints them. An error while collecting is shown by the error
// handler and nothing is printed: a journal missing some movements would read as complete. No
// line gives "Nessun dato da stampare nel periodo specificato.". preview false prints at once
// (for tests).
void STAMPAPRI(QWidget* parent = nullptr, bool preview = true);

// Makes STAMPAPRI the action of "Stampa primanota..." and of its button.
void registerJournalPrintAction();

} // namespace bora::journal
