// SPDX-License-Identifier: MIT
// Gathering the commission statement from the customer invoices and credit notes.
#include "masters/agents/commission_statement.h"

#include "common/lookups/agent_commission.h"
#include "common/lookups/lookup_support.h"
#include "common/lookups/master_lookups.h"
#include "data/access/current_workspace.h"
#include "data/access/opened_tables.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "dbf/workspace/area_guard.h"

#include <algorithm>

namespace bora::masters::agents {
namespace {

namespace fields = data::fields;
namespace tables = data::tables;
namespace indexes = data::indexes;
using common::lookup::dateOf;
using common::lookup::numberOf;
using common::lookup::textOf;
using dbf::workspace::WorkArea;

struct Range {
    bora::Date from;
    bora::Date to;
    bool holds(const bora::Date& date) const
    {
        return (from.isEmpty() || from <= date) && (to.isEmpty() || date <= to);
    }
};

// One entry per document of the header table within the range whose commission is above 0. The
// headers are read in record order: the entries are sorted afterwards, and record order spares
// the index walk.
void addEntries(WorkArea& headers, const Range& range, double percent, std::string_view reason, bool credit,
                const common::CommissionBases& bases, std::vector<StatementEntry>& entries)
{
    const int codeAt = *headers.fieldIndex(fields::CODICE);
    const int dateAt = *headers.fieldIndex(fields::DATA);
    const int numberAt = *headers.fieldIndex(fields::NUMERO);
    const int customerAt = *headers.fieldIndex(fields::CLIENTE);
    dbf::workspace::OrderSwitch natural(headers, nullptr);
    for (headers.goTop(); !headers.eof(); headers.skip(1)) {
        const auto base = bases.find(textOf(headers.fieldValue(codeAt)));
        if (base == bases.end())
            continue;
        const bora::Date date = dateOf(headers.fieldValue(dateAt));
        if (!range.holds(date))
            continue;
        const double commission = base->second * percent / 100.0;
        if (!(commission > 0))
            continue;
        StatementEntry entry{date, std::string(reason), numberOf(headers.fieldValue(numberAt)),
                             common::lookup::trimRight(textOf(headers.fieldValue(customerAt))), 0, 0};
        (credit ? entry.out : entry.in) = commission;
        entries.push_back(std::move(entry));
    }
}

} // namespace

std::vector<StatementEntry> statementEntries(std::string_view agent, bora::Date from, bora::Date to)
{
    std::vector<StatementEntry> entries;
    // The percentage is the same for every document; without one nothing is earned.
    const double percent = common::PROVAGEN(agent);
    if (!(percent > 0))
        return entries;
    const Range range{from, to};
    dbf::workspace::AreaGuard remember(data::workspace());
    // Each document table under its own name with its index.
    data::OpenedTables opened;
    opened.open(tables::FATTCLID, {}, indexes::FATTCLID);
    opened.open(tables::NOTECLID, {}, indexes::NOTECLID);
    WorkArea& invoices = opened.open(tables::FATTCLI, {}, indexes::FATTCLI);
    addEntries(invoices, range, percent, kInvoiceReason, false, common::invoiceBases(agent), entries);
    opened.close(tables::FATTCLI);
    WorkArea& notes = opened.open(tables::NOTECLI, {}, indexes::NOTECLI);
    addEntries(notes, range, percent, kCreditNoteReason, true, common::creditNoteBases(agent), entries);
    // By date; on one date by number, as the document lists show them.
    std::stable_sort(entries.begin(), entries.end(), [](const StatementEntry& a, const StatementEntry& b) {
        return a.date != b.date ? a.date < b.date : a.number < b.number;
    });
    return entries;
}

} // namespace bora::masters::agents
