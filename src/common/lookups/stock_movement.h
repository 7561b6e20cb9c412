// SPDX-License-Identifier: MIT
// AGGMAG: the stock movement of one document row.
#pragma once

#include <string_view>

namespace bora::common {

// Adds quantity (signed: positive when goods come in) to the stock GIACENZA of the product of
// that name in MAGAZZINO, opened shared with its index in a free work area, and sets AGGGIA to
// today. The product's record is locked while it changes. A name the product file does not hold
// as a product becomes a new product with that name, description and unit and the quantity as
// its stock; with a supplier code it also takes the supplier's price and VAT rate from the
// supplier's price list (PREZLISF, IVALISF through LISTFOR_). An empty name does nothing. Stock
// may become negative. Errors (a disk error) propagate as bora::Error after the table has
// been closed; the current work area stays.
void AGGMAG(std::string_view product, std::string_view description, std::string_view unit, double quantity,
            std::string_view supplierCode = {});

} // namespace bora::common
