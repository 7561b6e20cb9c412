// SPDX-License-Identifier: MIT
// The supplier as the counterpart of the purchase documents, and the stock rule of goods bought.
#pragma once

#include "common/lookups/choice_lists.h"
#include "common/lookups/counterpart_data.h"
#include "common/lookups/master_lookups.h"
#include "data/schema/schema_names.h"
#include "documents/document_kind.h"
#include "documents/stock_rules.h"

#include <string_view>

namespace bora::purchases {

// Payment terms, price list and codes from FORNITORI_ and LISTFOR_; stock movements pass the
// supplier's code, so that a product bought for the first time takes the supplier's terms.
inline constexpr documents::Counterpart kSupplier{
    .headerField = data::fields::FORNITORE,
    .table = data::tables::FORNITORI,
    .index = data::indexes::FORNITORI,
    .nameField = data::fields::FORNITORE,
    .columnTitle = "FORNITORE",
    .data = nullptr,
    .updateQuestion = "Aggiorno i dati del fornitore?",
    .copiesAddress = false,
    .paymentTerms = &common::PAGAFORN,
    .code = &common::CODIFORN,
    .products = &common::ALISTFOR,
    .price = &common::PREZLISF,
    .discount = &common::SCONLISF,
    .description = &common::DESCLISF,
    .unit = &common::UNITLISF,
    .rate = &common::IVALISF,
    .codeToStock = true,
};

// The supplier of the firm's own documents (orders): the header keeps a copy of its name and
// address (ADATIFOR), offered again when it changed in the supplier register.
inline constexpr documents::Counterpart kSupplierWithAddress = [] {
    documents::Counterpart supplier = kSupplier;
    supplier.data = &common::ADATIFOR;
    supplier.copiesAddress = true;
    return supplier;
}();

// Whether product is a service for the document's supplier: a service of the supplier's price
// list (SERVLISF), or a name the product file holds as a service, which a stock movement would
// otherwise make a second product of. Goods bought are anything else, products not yet in the
// product file included (AGGMAG creates them).
[[nodiscard]] bool isServiceOf(std::string_view supplier, std::string_view product);

// Every row whose product is not a service for the supplier of the document in header comes into
// the warehouse, unchecked.
[[nodiscard]] documents::RowStock goodsComeIn(dbf::workspace::WorkArea& header, std::string_view product);

// Every row comes in unless the product file holds its name as a service, whatever the supplier:
// a delivery note offers the supplier's products only, and its supplier may change while it has
// rows, so what a row moved must not depend on it.
[[nodiscard]] documents::RowStock receivedGoodsComeIn(dbf::workspace::WorkArea& header, std::string_view product);

} // namespace bora::purchases
