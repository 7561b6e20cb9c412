// SPDX-License-Identifier: MIT
// Commission bases over the rows of a customer invoice or credit note.
#include "common/lookups/agent_commission.h"

#include "common/lookups/document_totals.h"
#include "common/lookups/lookup_support.h"
#include "data/schema/schema_names.h"

#include <optional>

namespace bora::common {
namespace {

namespace fields = data::fields;
namespace tables = data::tables;
using namespace lookup;
using dbf::workspace::WorkArea;

int fieldNumber(WorkArea& area, std::string_view name)
{
    return *area.fieldIndex(name);  // the schema gives every rows table these fields
}

// The fields of a document row that give its commission base, and the agent it counts for.
class RowBase {
public:
    explicit RowBase(WorkArea& rows)
        : m_rows(rows), m_agent(fieldNumber(rows, fields::AGENTE)), m_quantity(fieldNumber(rows, fields::QUANTITA)),
          m_price(fieldNumber(rows, fields::PREZZO)), m_discount(fieldNumber(rows, fields::SCONTO))
    {
    }

    // The current row's base when it counts for agent (trimmed); nullopt when it does not.
    std::optional<double> of(const std::string& agent) const
    {
        if (trimRight(textOf(m_rows.fieldValue(m_agent))) != agent)
            return std::nullopt;
        return IMPONIBILE(numberOf(m_rows.fieldValue(m_quantity)), numberOf(m_rows.fieldValue(m_price)),
                          numberOf(m_rows.fieldValue(m_discount)));
    }

private:
    WorkArea& m_rows;
    int m_agent, m_quantity, m_price, m_discount;
};

// Walks the index from the first row of the document while the owner field still names it.
double agentBase(std::string_view rowsTable, std::string_view ownerField, std::string_view code,
                 std::string_view agent)
{
    WorkArea& rows = requireArea(rowsTable);
    const std::string owner(code);
    const std::string wanted = trimRight(agent);
    if (isBlank(owner) || wanted.empty())
        return 0.0;
    const int ownerAt = fieldNumber(rows, ownerField);
    const RowBase row(rows);
    double base = 0.0;
    if (!seekKey(rows, owner))
        return base;
    for (; !rows.eof() && textOf(rows.fieldValue(ownerAt)) == owner; rows.skip(1))
        base += row.of(wanted).value_or(0.0);
    return base;
}

CommissionBases basesByOwner(std::string_view rowsTable, std::string_view ownerField, std::string_view agent)
{
    WorkArea& rows = requireArea(rowsTable);
    CommissionBases bases;
    const std::string wanted = trimRight(agent);
    if (wanted.empty())
        return bases;
    const int ownerAt = fieldNumber(rows, ownerField);
    const RowBase row(rows);
    dbf::workspace::OrderSwitch natural(rows, nullptr);
    for (rows.goTop(); !rows.eof(); rows.skip(1))
        if (const std::optional<double> base = row.of(wanted))
            bases[textOf(rows.fieldValue(ownerAt))] += *base;
    return bases;
}

} // namespace

double IMPOFATCAGE(std::string_view invoiceCode, std::string_view agent)
{
    return agentBase(tables::FATTCLID, fields::FATTURA, invoiceCode, agent);
}

double IMPONOTCAGE(std::string_view creditNoteCode, std::string_view agent)
{
    return agentBase(tables::NOTECLID, fields::NOTA, creditNoteCode, agent);
}

} // namespace bora::common

namespace bora::common {

CommissionBases invoiceBases(std::string_view agent)
{
    return basesByOwner(tables::FATTCLID, fields::FATTURA, agent);
}

CommissionBases creditNoteBases(std::string_view agent)
{
    return basesByOwner(tables::NOTECLID, fields::NOTA, agent);
}

} // namespace bora::common
