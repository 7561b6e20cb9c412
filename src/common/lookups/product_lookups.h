// SPDX-License-Identifier: MIT
// Lookups of products and services, of customer orders, and the default VAT rate.
#pragma once

#include "core/date.h"

#include <string>
#include <string_view>

namespace bora::common {

// Products and services share MAGAZZINO (TIPO "P" or "S"); the lookups read it through the
// alias MAGAZZINO_ (index MAGAZZINO, key TIPO + upper-cased name), seeking the name first as a
// product and then as a service: when both exist the service's value wins. An empty name or a
// "---" header gives the empty value; so does a name found as neither. The rules of
// master_lookups.h apply (alias not open: bora::Error; texts padded as stored).
double PREZMAGA(std::string_view product);
std::string DESCMAGA(std::string_view product);
std::string UNITMAGA(std::string_view product);
// The product's ALIQIVA; a service takes the default rate of the parameters (ALIQIVA()).
double IVAMAGA(std::string_view product);
// "P", "S" or "".
std::string TIPOMAGA(std::string_view product);
// Stock and minimum stock, of products only.
double GIACMAGA(std::string_view product);
double SCORMAGA(std::string_view product);

// Customer orders by CODICE (alias ORDICLI_, index ORDICLI2); an empty code finds nothing.
double NUMEORDC(std::string_view orderCode);
bora::Date DATAORDC(std::string_view orderCode);
std::string CLIEORDC(std::string_view orderCode);
double IVAORDC(std::string_view orderCode);

// The default VAT rate: ALIQIVA of the first record of PARAMETRI, opened for the moment in a
// free work area; 0 when the table has no record.
double ALIQIVA();

} // namespace bora::common
