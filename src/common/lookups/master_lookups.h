// SPDX-License-Identifier: MIT
// Lookups of suppliers, customers, agents and their price lists through the open lookup aliases.
#pragma once

#include <string>
#include <string_view>

namespace bora::common {

// Each lookup selects its alias (FORNITORI_, LISTFOR_, CLIENTI_, LISTCLI_, AGENTI_: opened by the
// calling window with its index controlling), seeks, reads one field and selects the previous
// work area again; the alias's record position moves. The seek compares over the length of the
// key: a shorter key finds the first entry beginning with it. Not found, an empty name or code,
// and a product that is no product (empty, or a "---" header of a choice list) give the empty
// value of the field: empty text, 0, false. Texts found come as stored, padded to the field
// width.
// An alias that is not open throws bora::Error (a programming error).

// Suppliers by name (FORNITORI_, key: the upper-cased name).
std::string CODIFORN(std::string_view supplier);
std::string PAGAFORN(std::string_view supplier);

// A supplier's price list (LISTFOR_, key: the supplier's CODICE + the upper-cased product).
std::string DESCLISF(std::string_view supplierCode, std::string_view product);
std::string UNITLISF(std::string_view supplierCode, std::string_view product);
double PREZLISF(std::string_view supplierCode, std::string_view product);
double SCONLISF(std::string_view supplierCode, std::string_view product);
double IVALISF(std::string_view supplierCode, std::string_view product);
// SERVIZIO of the row; true for no product.
bool SERVLISF(std::string_view supplierCode, std::string_view product);
// Whether the supplier's price list has a row for the product.
bool HALISTFOR(std::string_view supplierCode, std::string_view product);

// Customers by name (CLIENTI_, key: the upper-cased name).
std::string CODICLIE(std::string_view customer);
std::string PAGACLIE(std::string_view customer);
// LISTESC: whether the customer buys only what the own price list holds.
bool ESCCLIE(std::string_view customer);

// A customer's price list (LISTCLI_, key: the customer's CODICE + the upper-cased product).
// PREZLISC falls back to the list price of the product file (PREZMAGA) when the row is missing.
double PREZLISC(std::string_view customerCode, std::string_view product);
double SCONLISC(std::string_view customerCode, std::string_view product);
bool HALISTCLI(std::string_view customerCode, std::string_view product);

// An agent's commission per cent (AGENTI_, key: the upper-cased name).
double PROVAGEN(std::string_view agent);

} // namespace bora::common
