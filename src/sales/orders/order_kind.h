// SPDX-License-Identifier: MIT
// Customer orders as a document kind, and the shared document operations under their names.
#pragma once

#include "common/lookups/choice_lists.h"
#include "common/lookups/counterpart_data.h"
#include "common/lookups/master_lookups.h"
#include "core/date.h"
#include "data/schema/schema_names.h"
#include "documents/document_kind.h"

#include <string_view>

namespace bora::sales::orders {

inline constexpr std::string_view kHeaderIndexes[] = {data::indexes::ORDICLI, data::indexes::ORDICLI2};
inline constexpr std::string_view kRowIndexes[] = {data::indexes::ORDICLID, data::indexes::ORDICLID2};

// The customer of the sales documents: the lookup list of CLIENTI, the payment terms, the
// customer's price list and a copy of the name and address in every header.
inline constexpr documents::Counterpart kCustomer{
    .headerField = data::fields::CLIENTE,
    .table = data::tables::CLIENTI,
    .index = data::indexes::CLIENTI,
    .nameField = data::fields::CLIENTE,
    .columnTitle = "CLIENTE",
    .data = &common::ADATICLI,
    .updateQuestion = "Aggiorno i dati del cliente?",
    .copiesAddress = true,
    .paymentTerms = &common::PAGACLIE,
    .code = &common::CODICLIE,
    .products = &common::ALISTCLI,
    .price = &common::PREZLISC,
    .discount = &common::SCONLISC,
};

// A new order row is open: neither delivered (DDT) nor invoiced (FATTURA).
void clearRowFlags(dbf::workspace::WorkArea& row);

// Orders never move stock and give nothing back when their rows go.
inline constexpr documents::DocumentKind kOrders{
    .headerTable = data::tables::ORDICLI,
    .headerIndexes = kHeaderIndexes,
    .rowTable = data::tables::ORDICLID,
    .rowIndexes = kRowIndexes,
    .linkField = data::fields::ORDINE,
    .counterpart = kCustomer,
    .firstNumberKey = "OrdiCli1",
    .yearMessage = "Non è consentito modificare l'anno di un ordine.",
    .totalsAlias = "IMPOORDC",
    .prepareNewRow = &clearRowFlags,
};

// The next order number of the year of date (see documents::PROSNUM).
[[nodiscard]] int PROSNUM(bora::Date date, bool lock = false);

// The taxable amount of the order whose CODICE is code, its VAT and total through vat and
// total. The order must be the current record of the current work area (ORDICLI).
double IMPOORDC(std::string_view code, double& vat, double& total);

// Deletes the current order, whose CODICE is code, with all its rows after the confirmation
// (see documents::deleteDocument). True when deleted.
bool ELIMINA(std::string_view code);

} // namespace bora::sales::orders
