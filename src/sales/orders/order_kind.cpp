// SPDX-License-Identifier: MIT
// Customer orders as a document kind, and the shared document operations under their names.
#include "sales/orders/order_kind.h"

#include "documents/document_amounts.h"
#include "documents/document_deletion.h"
#include "documents/numbering.h"
#include "dbf/workspace/work_area.h"

namespace bora::sales::orders {

void clearRowFlags(dbf::workspace::WorkArea& row)
{
    row.putField(data::fields::DDT, bora::Value(false));
    row.putField(data::fields::FATTURA, bora::Value(false));
}

int PROSNUM(bora::Date date, bool lock)
{
    return documents::PROSNUM(kOrders, date, lock);
}

double IMPOORDC(std::string_view code, double& vat, double& total)
{
    const common::DocumentTotals totals = documents::documentTotals(kOrders, code);
    vat = totals.vat;
    total = totals.total;
    return totals.taxable;
}

bool ELIMINA(std::string_view code)
{
    return documents::deleteDocument(kOrders, code);
}

} // namespace bora::sales::orders
