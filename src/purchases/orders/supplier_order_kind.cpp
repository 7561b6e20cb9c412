// SPDX-License-Identifier: MIT
// Supplier orders as a document kind, and the shared document operations under their names.
#include "purchases/orders/supplier_order_kind.h"

#include "documents/document_amounts.h"
#include "documents/document_deletion.h"
#include "documents/numbering.h"

namespace bora::purchases::orders {

void openRow(dbf::workspace::WorkArea& row)
{
    // Written explicitly, so that a new row never starts as fulfilled.
    row.putField(data::fields::EVASO, bora::Value(false));
}

int PROSNUM(bora::Date date, bool lock)
{
    // The order kind carries the per-year numbering and the "OrdiFor1" first-number key.
    return documents::PROSNUM(kSupplierOrders, date, lock);
}

double IMPOORDF(std::string_view code, double& vat, double& total)
{
    // Both out-parameters are overwritten; the taxable amount is the result.
    const common::DocumentTotals totals = documents::documentTotals(kSupplierOrders, code);
    vat = totals.vat;
    total = totals.total;
    return totals.taxable;
}

bool ELIMINA(std::string_view code)
{
    return documents::deleteDocument(kSupplierOrders, code);
}

documents::FlagSwitch EVASO(bool shownFulfilled)
{
    // Only EVASO is switched, using the state the click saw.
    return documents::switchFlag(data::fields::EVASO, shownFulfilled);
}

} // namespace bora::purchases::orders
