// SPDX-License-Identifier: MIT
// Lists read from the master tables: the agents' names and a counterpart's name-and-address data.
#include "common/lookups/counterpart_data.h"

#include "common/lookups/lookup_support.h"
#include "data/schema/schema_names.h"

#include <array>

namespace bora::common {

namespace fields = data::fields;
using namespace lookup;

namespace {

// The order here is the order of the returned values. The array's size is kCounterpartValues, so
// listing more fields than that constant fails to compile.
constexpr std::array<std::string_view, kCounterpartValues> kAddressFields = {
    fields::RAGSOC1, fields::RAGSOC2, fields::RAGSOC3, fields::TITOLO,  fields::INDIRIZZO, fields::CITTA,
    fields::CAP,     fields::PROVINCIA, fields::PARTIVA, fields::CODFISC, fields::REFERENTE,
};

std::vector<std::string> addressData(std::string_view table, std::string_view index, std::string_view name)
{
    // The table stays open only while master lives: its destructor closes it and selects the work
    // area that was current before.
    TemporaryTable master(table, index);
    dbf::workspace::WorkArea& area = master.area();
    // The seek key is the upper-cased name. A blank name or a failed seek gives
    // kAddressFields.size() empty texts, so callers always get the same count of values, with no
    // special case for an unknown counterpart.
    if (isBlank(name) || !seekKey(area, upperKey(name)))
        return std::vector<std::string>(kAddressFields.size());
    std::vector<std::string> values;
    values.reserve(kAddressFields.size());
    for (std::string_view field : kAddressFields)
        values.push_back(textOf(area.fieldValue(field)));
    return values;
}

} // namespace

std::vector<std::string> AAGENTI()
{
    TemporaryTable agents(data::tables::AGENTI, data::indexes::AGENTI);
    dbf::workspace::WorkArea& area = agents.area();
    std::vector<std::string> names;
    // goTop and skip follow the index that TemporaryTable added, so the names come in that index's
    // order.
    for (area.goTop(); !area.eof(); area.skip(1))
        names.push_back(trimRight(textOf(area.fieldValue(fields::AGENTE))));
    return names;
}

std::vector<std::string> ADATICLI(std::string_view customer)
{
    return addressData(data::tables::CLIENTI, data::indexes::CLIENTI, customer);
}

std::vector<std::string> ADATIFOR(std::string_view supplier)
{
    return addressData(data::tables::FORNITORI, data::indexes::FORNITORI, supplier);
}

} // namespace bora::common
