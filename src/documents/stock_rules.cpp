// SPDX-License-Identifier: MIT
// The stock rules kinds describe themselves with, and the stock movement of one row.
#include "documents/stock_rules.h"

#include "common/lookups/lookup_support.h"
#include "common/lookups/product_lookups.h"
#include "common/lookups/stock_movement.h"

namespace bora::documents {

// A name counts as a product only when it is not the no-product name and TIPOMAGA reports it as a
// product.
bool isProduct(std::string_view name)
{
    return !common::lookup::isNoProduct(name) && common::TIPOMAGA(name) == common::lookup::kProduct;
}

// Goods go out (sign -1) and the save checks stock first; a non-product gets the empty rule.
RowStock productsGoOut(dbf::workspace::WorkArea&, std::string_view product)
{
    if (!isProduct(product))
        return {};
    return {.sign = -1.0, .checked = true};
}

// Goods come in (sign +1) with no stock check.
RowStock productsComeIn(dbf::workspace::WorkArea&, std::string_view product)
{
    if (!isProduct(product))
        return {};
    return {.sign = 1.0, .checked = false};
}

RowStock stockOf(const DocumentKind& kind, dbf::workspace::WorkArea& header, std::string_view product)
{
    return kind.stock ? kind.stock(header, product) : RowStock{};
}

void moveStock(const DocumentKind& kind, const RowStock& rule, std::string_view product, std::string_view description,
               std::string_view unit, double quantity, std::string_view counterpart, bool undo)
{
    // Nothing moves for a rule with sign 0 or a zero quantity, and an undo skips a name no longer
    // a product.
    if (rule.sign == 0.0 || quantity == 0.0 || (undo && !isProduct(product)))
        return;
    // The counterpart's code goes only when the kind asks for it and gives a function to get it.
    const std::string code =
        kind.counterpart.codeToStock && kind.counterpart.code ? kind.counterpart.code(counterpart) : std::string();
    // Example: sign -1, quantity 3 moves -3; undoing the same row moves +3.
    common::AGGMAG(product, description, unit, (undo ? -rule.sign : rule.sign) * quantity, code);
}

} // namespace bora::documents
