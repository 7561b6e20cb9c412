// SPDX-License-Identifier: MIT
// The product choice lists of the document rows: products and services under their headers.
#include "common/lookups/choice_lists.h"

#include "common/lookups/lookup_support.h"
#include "common/lookups/master_lookups.h"
#include "data/schema/schema_names.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace bora::common {

namespace fields = data::fields;
using dbf::workspace::WorkArea;
using namespace lookup;

namespace {

using RowFilter = std::function<bool(WorkArea&)>;

// The PRODOTTO names of the rows that pass keep, ordered as a view keyed on the upper-cased
// name orders them (key, then record number). With unique, each key once: the first record of
// the table that has it, as a unique index admits it.
std::vector<std::string> namesOf(WorkArea& area, const RowFilter& keep, bool unique)
{
    struct Entry {
        std::string key;
        std::uint32_t recno;
        std::string name;
    };
    std::vector<Entry> entries;
    for (area.goTop(); !area.eof(); area.skip(1)) {
        if (area.deleted() || !keep(area))
            continue;
        const std::string name = textOf(area.fieldValue(fields::PRODOTTO));
        entries.push_back({upperKey(name), area.recno(), trimRight(name)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return std::tie(a.key, a.recno) < std::tie(b.key, b.recno); });
    if (unique) {
        const auto sameKey = [](const Entry& a, const Entry& b) { return a.key == b.key; };
        entries.erase(std::unique(entries.begin(), entries.end(), sameKey), entries.end());
    }
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (Entry& entry : entries)
        names.push_back(std::move(entry.name));
    return names;
}

// The list of one table: products (isService false) and, unless productsOnly, services.
std::vector<std::string> choiceList(std::string_view table, const std::function<bool(WorkArea&, bool isService)>& keep,
                                    bool productsOnly, bool unique)
{
    TemporaryTable source(table);
    WorkArea& area = source.area();
    std::vector<std::string> list;
    const auto addGroup = [&](bool isService, std::string_view header, bool withHeader) {
        std::vector<std::string> names = namesOf(area, [&](WorkArea& a) { return keep(a, isService); }, unique);
        if (names.empty())
            return;
        list.emplace_back();
        if (withHeader)
            list.emplace_back(header);
        std::move(names.begin(), names.end(), std::back_inserter(list));
    };
    addGroup(false, kProductsHeader, !productsOnly);
    if (!productsOnly)
        addGroup(true, kServicesHeader, true);
    return list;
}

bool isServiceRow(WorkArea& area)
{
    return logicalOf(area.fieldValue(fields::SERVIZIO));
}

// MAGAZZINO split by TIPO.
bool magazzinoKeeps(WorkArea& area, bool isService)
{
    return textOf(area.fieldValue(fields::TIPO)) == (isService ? kService : kProduct);
}

} // namespace

std::vector<std::string> ALISTFOR(std::string_view supplier, bool productsOnly)
{
    const bool bySupplier = !isBlank(supplier);
    const std::string code = bySupplier ? CODIFORN(supplier) : std::string();
    const auto keep = [&](WorkArea& area, bool isService) {
        if (isServiceRow(area) != isService)
            return false;
        return !bySupplier || textOf(area.fieldValue(fields::FORNITORE)) == code;
    };
    return choiceList(data::tables::LISTFOR, keep, productsOnly, true);
}

std::vector<std::string> ALISTCLI(std::string_view customer, bool productsOnly)
{
    if (isBlank(customer) || !ESCCLIE(customer))
        return choiceList(data::tables::MAGAZZINO, magazzinoKeeps, productsOnly, true);
    const std::string code = CODICLIE(customer);
    const auto keep = [&](WorkArea& area, bool isService) {
        return isServiceRow(area) == isService && textOf(area.fieldValue(fields::CLIENTE)) == code;
    };
    return choiceList(data::tables::LISTCLI, keep, productsOnly, true);
}

std::vector<std::string> AMAGAZZINO()
{
    return choiceList(data::tables::MAGAZZINO, magazzinoKeeps, false, false);
}

} // namespace bora::common
