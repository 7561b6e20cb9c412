// SPDX-License-Identifier: MIT
// Lookups of products and services, of customer orders, and the default VAT rate.
#include "common/lookups/product_lookups.h"

#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"

namespace bora::common {

namespace fields = data::fields;
using bora::Value;
using namespace lookup;

namespace {

// The outcome of the two seeks of a name in the product file.
struct ProductSeek {
    // Each seek that finds its key sets this field, so the later service seek overwrites the
    // product's value.
    Value value;          // the field's value: the service's when both exist, else nil
    // The letter of the last seek that found the name, not the TIPO field that was read. It stays
    // empty when neither seek finds the name.
    std::string type;     // "P", "S" or ""
};

ProductSeek seekProduct(std::string_view product, std::string_view field)
{
    requireArea(kMagazzinoAlias);
    ProductSeek found;
    if (isNoProduct(product))
        return found;
    const std::string name = upperKey(product);
    // Both seeks always run. For "vite" they seek "PVITE" and then "SVITE"; when both exist, value
    // and type come from "SVITE".
    for (std::string_view type : {kProduct, kService}) {
        if (auto value = findField(kMagazzinoAlias, std::string(type) + name, field)) {
            found.value = std::move(*value);
            found.type = type;
        }
    }
    return found;
}

// A field of the product (not the service) of that name.
Value productOnly(std::string_view product, std::string_view field)
{
    requireArea(kMagazzinoAlias);
    if (isNoProduct(product))
        return {};
    // Only the "P" key is sought, so a service of that name alone gives nil, and GIACMAGA and
    // SCORMAGA give 0.
    return seekField(kMagazzinoAlias, std::string(kProduct) + upperKey(product), field);
}

Value orderField(std::string_view orderCode, std::string_view field)
{
    requireArea(kOrdicliAlias);
    if (isBlank(orderCode))
        return {};
    // The order code is the key as given, neither upper-cased nor padded.
    return seekField(kOrdicliAlias, orderCode, field);
}

} // namespace

double PREZMAGA(std::string_view product)
{
    return numberOf(seekProduct(product, fields::PREZZO).value);
}

std::string DESCMAGA(std::string_view product)
{
    return textOf(seekProduct(product, fields::DESCRIZ).value);
}

std::string UNITMAGA(std::string_view product)
{
    return textOf(seekProduct(product, fields::UNITA).value);
}

double IVAMAGA(std::string_view product)
{
    const ProductSeek found = seekProduct(product, fields::ALIQIVA);
    // A service's rate comes from PARAMETRI, which is opened again on each such call; the
    // service's own ALIQIVA is not used.
    if (found.type == kService)
        return ALIQIVA();
    return numberOf(found.value);
}

std::string TIPOMAGA(std::string_view product)
{
    // TIPO is the field passed, but the result is the letter of the seek that found the name.
    return seekProduct(product, fields::TIPO).type;
}

double GIACMAGA(std::string_view product)
{
    return numberOf(productOnly(product, fields::GIACENZA));
}

double SCORMAGA(std::string_view product)
{
    return numberOf(productOnly(product, fields::SCORTA));
}

double NUMEORDC(std::string_view orderCode)
{
    return numberOf(orderField(orderCode, fields::NUMERO));
}

bora::Date DATAORDC(std::string_view orderCode)
{
    return dateOf(orderField(orderCode, fields::DATA));
}

std::string CLIEORDC(std::string_view orderCode)
{
    return textOf(orderField(orderCode, fields::CLIENTE));
}

double IVAORDC(std::string_view orderCode)
{
    return numberOf(orderField(orderCode, fields::ALIQIVA));
}

double ALIQIVA()
{
    // Both returns leave through the destructor, which closes PARAMETRI and selects the previous
    // work area again.
    TemporaryTable parameters(data::tables::PARAMETRI);
    dbf::workspace::WorkArea& area = parameters.area();
    area.goTop();
    // End of file right after goTop means the table holds no record, and the rate is 0.
    if (area.eof())
        return 0.0;
    return numberOf(area.fieldValue(fields::ALIQIVA));
}

} // namespace bora::common
