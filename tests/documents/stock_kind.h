// SPDX-License-Identifier: MIT
// A document kind for the tests whose rows take goods out of stock and give them back when they
// go, on the customer delivery-note tables.
#pragma once

#include "data/schema/schema_names.h"
#include "documents/document_kind.h"
#include "documents/stock_rules.h"
#include "sales/orders/order_kind.h"

namespace bora::documents::test {

inline constexpr std::string_view kNoteHeaderIndexes[] = {data::indexes::DDTCLI};
inline constexpr std::string_view kNoteRowIndexes[] = {data::indexes::DDTCLID};
inline constexpr DocumentKind kStockNotes{
    .headerTable = data::tables::DDTCLI,
    .headerIndexes = kNoteHeaderIndexes,
    .rowTable = data::tables::DDTCLID,
    .rowIndexes = kNoteRowIndexes,
    .linkField = data::fields::DDT,
    .counterpart = sales::orders::kCustomer,
    .firstNumberKey = "DDTCli1",
    .yearMessage = "Non è consentito modificare l'anno di un DDT.",
    .totalsAlias = "IMPODDTC",
    .stock = &productsGoOut,
};

} // namespace bora::documents::test
