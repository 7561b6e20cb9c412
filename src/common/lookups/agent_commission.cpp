// SPDX-License-Identifier: MIT
// Commission bases over the rows of a customer invoice or credit note.
#include "common/lookups/agent_commission.h"

#include "common/lookups/document_totals.h"
#include "common/lookups/lookup_support.h"
#include "data/schema/schema_names.h"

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
    const int agentAt = fieldNumber(rows, fields::AGENTE);
    const int quantityAt = fieldNumber(rows, fields::QUANTITA);
    const int priceAt = fieldNumber(rows, fields::PREZZO);
    const int discountAt = fieldNumber(rows, fields::SCONTO);
    double base = 0.0;
    if (!seekKey(rows, owner))
        return base;
    for (; !rows.eof() && textOf(rows.fieldValue(ownerAt)) == owner; rows.skip(1)) {
        if (trimRight(textOf(rows.fieldValue(agentAt))) != wanted)
            continue;
        base += IMPONIBILE(numberOf(rows.fieldValue(quantityAt)), numberOf(rows.fieldValue(priceAt)),
                           numberOf(rows.fieldValue(discountAt)));
    }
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
    const int agentAt = fieldNumber(rows, fields::AGENTE);
    const int quantityAt = fieldNumber(rows, fields::QUANTITA);
    const int priceAt = fieldNumber(rows, fields::PREZZO);
    const int discountAt = fieldNumber(rows, fields::SCONTO);
    dbf::workspace::OrderSwitch natural(rows, nullptr);
    for (rows.goTop(); !rows.eof(); rows.skip(1)) {
        if (trimRight(textOf(rows.fieldValue(agentAt))) != wanted)
            continue;
        bases[textOf(rows.fieldValue(ownerAt))] +=
            IMPONIBILE(numberOf(rows.fieldValue(quantityAt)), numberOf(rows.fieldValue(priceAt)),
                       numberOf(rows.fieldValue(discountAt)));
    }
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
