// SPDX-License-Identifier: MIT
// AGGMAG: the stock movement of one document row.
#include "common/lookups/stock_movement.h"

#include "common/lookups/lookup_support.h"
#include "common/lookups/master_lookups.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"

#include <optional>

namespace bora::common {

namespace fields = data::fields;
using bora::Value;
using namespace lookup;

namespace {

// The supplier's list price and VAT rate, read before the new product is created so that it can be
// filled with them.
struct SupplierTerms {
    double price;
    double rate;
};

// The upper-cased name padded to the width of PRODOTTO: the seek then finds this very name and
// never a longer one that begins with it, which would move the wrong product's stock.
std::string exactNameKey(dbf::workspace::WorkArea& area, std::string_view product)
{
    std::string key = upperKey(trimRight(product));
    const auto index = area.fieldIndex(fields::PRODOTTO);
    // With a width of 30, "vite" becomes "VITE" followed by 26 blanks. The key "P" plus that text
    // then matches only an entry of exactly that name.
    const auto width = static_cast<std::size_t>(area.field(index.value()).length);
    if (key.size() < width)
        key.append(width - key.size(), ' ');
    return key;
}

void createProduct(dbf::workspace::WorkArea& area, std::string_view product, std::string_view description,
                   std::string_view unit, double quantity, const std::optional<SupplierTerms>& terms)
{
    // Runs while the stock table's area is current. The name is stored as passed, not upper-cased
    // or trimmed. PREZZO and ALIQIVA are written only when there are terms.
    data::DBAPP();
    area.putField(fields::CODICE, Value(data::NEXTCODE()));
    area.putField(fields::TIPO, Value(std::string(kProduct)));
    area.putField(fields::PRODOTTO, Value(std::string(product)));
    area.putField(fields::DESCRIZ, Value(std::string(description)));
    area.putField(fields::UNITA, Value(std::string(unit)));
    area.putField(fields::GIACENZA, Value(quantity));
    if (terms) {
        area.putField(fields::PREZZO, Value(terms->price));
        area.putField(fields::ALIQIVA, Value(terms->rate));
    }
}

} // namespace

void AGGMAG(std::string_view product, std::string_view description, std::string_view unit, double quantity,
            std::string_view supplierCode)
{
    if (isBlank(product))
        return;
    TemporaryTable stock(data::tables::MAGAZZINO, data::indexes::MAGAZZINO);
    dbf::workspace::WorkArea& area = stock.area();
    // A product that is found only has its GIACENZA changed; its description and unit stay as
    // stored.
    if (seekKey(area, std::string(kProduct) + exactNameKey(area, product))) {
        // The lock is taken before GIACENZA is read, so both the read and the write happen under
        // it.
        data::DBLOCK(true);
        const double stockNow = numberOf(area.fieldValue(fields::GIACENZA));
        area.putField(fields::GIACENZA, Value(stockNow + quantity));
    } else {
        std::optional<SupplierTerms> terms;
        if (!isBlank(supplierCode))
            terms = SupplierTerms{PREZLISF(supplierCode, product), IVALISF(supplierCode, product)};
        createProduct(area, product, description, unit, quantity, terms);
    }
    // Set on both branches: for a product whose stock moved and for a new one.
    area.putField(fields::AGGGIA, Value(bora::Date::today()));
    area.commit();
    // The table is closed here, not in the destructor, so that an error of the close reaches the
    // caller.
    stock.close();
}

} // namespace bora::common
