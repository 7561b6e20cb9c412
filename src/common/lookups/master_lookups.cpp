// SPDX-License-Identifier: MIT
// Lookups of suppliers, customers, agents and their price lists through the open lookup aliases.
#include "common/lookups/master_lookups.h"

#include "common/lookups/lookup_support.h"
#include "common/lookups/product_lookups.h"
#include "data/schema/schema_names.h"

namespace bora::common {

namespace fields = data::fields;
using namespace lookup;

namespace {

// A field of the master record named name in alias, or its blank value.
bora::Value byName(std::string_view alias, std::string_view name, std::string_view field)
{
    // requireArea runs before the blank test, so an alias that is not open throws even for an
    // empty name. The key is the upper-cased name as given, so a name that is the start of a
    // longer one finds the first entry beginning with it.
    requireArea(alias);
    if (isBlank(name))
        return {};
    return seekField(alias, upperKey(name), field);
}

// A field of the price-list row code + product in alias; nil for no product or no code.
bora::Value byListRow(std::string_view alias, std::string_view code, std::string_view product,
                     std::string_view field)
{
    requireArea(alias);
    if (isBlank(code) || isNoProduct(product))
        return {};
    // The code goes into the key as given, not upper-cased or padded: code "F01" and product
    // "vite" seek "F01VITE".
    return seekField(alias, std::string(code) + upperKey(product), field);
}

bool hasListRow(std::string_view alias, std::string_view code, std::string_view product)
{
    requireArea(alias);
    if (isBlank(code) || isNoProduct(product))
        return false;
    // Same key as byListRow, but only whether it is found is read; an empty code or no product
    // gives false without a seek.
    return seekFound(alias, std::string(code) + upperKey(product));
}

} // namespace

std::string CODIFORN(std::string_view supplier)
{
    return textOf(byName(kFornitoriAlias, supplier, fields::CODICE));
}

std::string PAGAFORN(std::string_view supplier)
{
    return textOf(byName(kFornitoriAlias, supplier, fields::PAGAMENTO));
}

std::string DESCLISF(std::string_view supplierCode, std::string_view product)
{
    return textOf(byListRow(kListforAlias, supplierCode, product, fields::DESCRIZ));
}

std::string UNITLISF(std::string_view supplierCode, std::string_view product)
{
    return textOf(byListRow(kListforAlias, supplierCode, product, fields::UNITA));
}

double PREZLISF(std::string_view supplierCode, std::string_view product)
{
    return numberOf(byListRow(kListforAlias, supplierCode, product, fields::PREZZO));
}

double SCONLISF(std::string_view supplierCode, std::string_view product)
{
    return numberOf(byListRow(kListforAlias, supplierCode, product, fields::SCONTO));
}

double IVALISF(std::string_view supplierCode, std::string_view product)
{
    return numberOf(byListRow(kListforAlias, supplierCode, product, fields::ALIQIVA));
}

bool SERVLISF(std::string_view supplierCode, std::string_view product)
{
    // This test comes before byListRow, so no product gives true without requiring LISTFOR_ to be
    // open. A product missing from the list gives nil, which logicalOf turns into false.
    if (isNoProduct(product))
        return true;
    return logicalOf(byListRow(kListforAlias, supplierCode, product, fields::SERVIZIO));
}

bool HALISTFOR(std::string_view supplierCode, std::string_view product)
{
    return hasListRow(kListforAlias, supplierCode, product);
}

std::string CODICLIE(std::string_view customer)
{
    return textOf(byName(kClientiAlias, customer, fields::CODICE));
}

std::string PAGACLIE(std::string_view customer)
{
    return textOf(byName(kClientiAlias, customer, fields::PAGAMENTO));
}

bool ESCCLIE(std::string_view customer)
{
    // An empty or unknown name gives nil, which logicalOf turns into false.
    return logicalOf(byName(kClientiAlias, customer, fields::LISTESC));
}

double PREZLISC(std::string_view customerCode, std::string_view product)
{
    requireArea(kListcliAlias);
    if (!isBlank(customerCode) && !isNoProduct(product)) {
        // Only a found row's PREZZO is returned, a stored 0 included. A missing row, a blank code
        // or no product all fall through to PREZMAGA.
        if (auto price = findField(kListcliAlias, std::string(customerCode) + upperKey(product), fields::PREZZO))
            return numberOf(*price);
    }
    // PREZMAGA seeks through MAGAZZINO_, so that alias must be open as well. For no product it
    // gives 0.
    return PREZMAGA(product);
}

double SCONLISC(std::string_view customerCode, std::string_view product)
{
    return numberOf(byListRow(kListcliAlias, customerCode, product, fields::SCONTO));
}

bool HALISTCLI(std::string_view customerCode, std::string_view product)
{
    return hasListRow(kListcliAlias, customerCode, product);
}

double PROVAGEN(std::string_view agent)
{
    return numberOf(byName(kAgentiAlias, agent, fields::PROVVIG));
}

} // namespace bora::common
