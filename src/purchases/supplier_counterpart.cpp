// SPDX-License-Identifier: MIT
// The supplier as the counterpart of the purchase documents, and the stock rule of goods bought.
#include "purchases/supplier_counterpart.h"

#include "common/lookups/lookup_support.h"
#include "common/lookups/product_lookups.h"

namespace bora::purchases {

using namespace common::lookup;

bool isServiceOf(std::string_view supplier, std::string_view product)
{
    if (isNoProduct(product))
        return true;
    return common::SERVLISF(common::CODIFORN(trimRight(supplier)), product) || common::TIPOMAGA(product) == kService;
}

documents::RowStock goodsComeIn(dbf::workspace::WorkArea& header, std::string_view product)
{
    if (isServiceOf(textOf(header.fieldValue(data::fields::FORNITORE)), product))
        return {};
    return {.sign = 1.0, .checked = false};
}

documents::RowStock receivedGoodsComeIn(dbf::workspace::WorkArea&, std::string_view product)
{
    if (isNoProduct(product) || common::TIPOMAGA(product) == kService)
        return {};
    return {.sign = 1.0, .checked = false};
}

} // namespace bora::purchases
