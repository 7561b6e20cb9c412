// SPDX-License-Identifier: MIT
// The grid and the print of a price list (customers' and suppliers' alike): one row per product
// or service with its unit, price, discount, VAT rate and whether it is a service.
#pragma once

#include "app/master/master_print.h"
#include "kit/browse/browse_column.h"

#include <span>

namespace bora::masters {

// PRODOTTO, UNITA' (centred), PREZZO, SC%, IVA% and S: the bitmap "SELECT" for a service row,
// "NOSELECT" for a product row.
std::span<const kit::BrowseColumn> priceListColumns();

// PRODOTTO (20), UNITA' (centred), PREZZO ("@EZ 99,999,999.99", 10), SC%, IVA%, SERVIZIO ("X"
// for a service row, centred).
std::span<const app::PrintColumn> priceListPrintColumns();

} // namespace bora::masters
