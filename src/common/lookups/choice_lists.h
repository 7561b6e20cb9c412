// SPDX-License-Identifier: MIT
// The product choice lists of the document rows: products and services under their headers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bora::common {

// The header entries of a product choice list; they are never product names.
inline constexpr std::string_view kProductsHeader = "--- PRODOTTI ---";
inline constexpr std::string_view kServicesHeader = "--- SERVIZI ---";

// A product choice list is: when there are products, an empty entry, the header
// kProductsHeader (left out with productsOnly) and the product names; then, unless productsOnly
// and when there are services, an empty entry, kServicesHeader and the service names. Names come
// in the order of their upper-cased text, without trailing blanks; records marked deleted never
// enter. The tables are opened for the moment in a free work area; the current work area stays.

// Names of the supplier price lists (LISTFOR), each upper-cased name once; with a supplier,
// only that supplier's rows (its CODICE through CODIFORN, so FORNITORI_ must be open).
std::vector<std::string> ALISTFOR(std::string_view supplier = {}, bool productsOnly = false);

// Names of the product file (MAGAZZINO, TIPO "P" / "S"), each upper-cased name once; for a
// customer whose price list is exclusive (ESCCLIE), the rows of that customer's price list
// (LISTCLI, split by SERVIZIO) instead. With a customer, CLIENTI_ must be open.
std::vector<std::string> ALISTCLI(std::string_view customer = {}, bool productsOnly = false);

// Every product and service of MAGAZZINO under both headers; a name held twice is listed twice.
std::vector<std::string> AMAGAZZINO();

} // namespace bora::common
