// SPDX-License-Identifier: MIT
// The stock rules kinds describe themselves with, and the stock movement of one row.
#pragma once

#include "documents/document_kind.h"

#include <string>
#include <string_view>

namespace bora::documents {

// Whether name is a product (TIPOMAGA "P", through MAGAZZINO_): only products have stock.
[[nodiscard]] bool isProduct(std::string_view name);

// Rows whose product leaves the warehouse on every save, checked first (customer delivery notes):
// a product goes out; a service or a name that is no longer a product moves nothing.
[[nodiscard]] RowStock productsGoOut(dbf::workspace::WorkArea& header, std::string_view product);

// Rows whose product comes back into the warehouse on every save, unchecked (credit notes): a
// product comes in; a service or a name that is not a product moves nothing.
[[nodiscard]] RowStock productsComeIn(dbf::workspace::WorkArea& header, std::string_view product);

// The rule of the kind for a row of the document current in header; nothing without a rule.
[[nodiscard]] RowStock stockOf(const DocumentKind& kind, dbf::workspace::WorkArea& header, std::string_view product);

// One row's movement: quantity of product taken the rule's way (sign × quantity) through AGGMAG,
// with the counterpart's code when the kind passes it; nothing when the rule moves nothing.
// Undoing a row's movement (undo) moves the other way, and only for a name that is still a
// product: AGGMAG would make a product again of a name that was deleted meanwhile.
void moveStock(const DocumentKind& kind, const RowStock& rule, std::string_view product, std::string_view description,
               std::string_view unit, double quantity, std::string_view counterpart, bool undo = false);

} // namespace bora::documents
