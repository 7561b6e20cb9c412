// SPDX-License-Identifier: MIT
// Customer invoices as a document kind, and the shared document operations under their names.
#include "sales/invoices/invoice_kind.h"

#include "common/lookups/lookup_support.h"
#include "documents/document_amounts.h"
#include "documents/document_deletion.h"
#include "documents/numbering.h"
#include "documents/order_link.h"
#include "documents/order_transfer.h"
#include "documents/stock_rules.h"

namespace bora::sales::invoices {

documents::RowStock accompanyingProductsGoOut(dbf::workspace::WorkArea& header, std::string_view product)
{
    // On a normal invoice (ACCOMP false) the row returns an empty RowStock. Only an accompanying
    // invoice moves stock, exactly as a delivery note row does.
    if (!common::lookup::logicalOf(header.fieldValue(data::fields::ACCOMP)))
        return {};
    return documents::productsGoOut(header, product);
}

std::string transferCondition(bool accompanying)
{
    // true gives kUndeliveredCondition (DDT false), false gives kDeliveredCondition (DDT true);
    // both require FATTURA false.
    return std::string(accompanying ? kUndeliveredCondition : kDeliveredCondition);
}

data::ViewCondition transferList(std::string_view customer, bool accompanying)
{
    using namespace common::lookup;
    // DDT != accompanying keeps undelivered rows for an accompanying invoice and delivered rows
    // for a normal one, matching transferCondition. Unlike delivery notes there is no product
    // check, so service rows are offered too.
    return documents::rowsOfCustomerOrders(customer, [accompanying](dbf::workspace::WorkArea& row) {
        return logicalOf(row.fieldValue(data::fields::DDT)) != accompanying &&
               !logicalOf(row.fieldValue(data::fields::FATTURA));
    });
}

int PROSNUM(bora::Date date, bool lock)
{
    return documents::PROSNUM(kInvoices, date, lock);
}

double IMPOFATC(std::string_view code, double& vat, double& total)
{
    const common::DocumentTotals totals = documents::documentTotals(kInvoices, code);
    vat = totals.vat;
    total = totals.total;
    return totals.taxable;
}

bool ELIMINA(std::string_view code)
{
    // The stock that comes back and the order-row flags that are cleared follow kInvoices, so
    // stock returns only through accompanyingProductsGoOut.
    return documents::deleteDocument(kInvoices, code);
}

bool AGGORD(std::string_view orderRowCode, std::string_view product, std::string_view customer)
{
    // The kind supplies ORDDETT and the FATTURA flag that clearOrderFlag resets.
    return documents::clearOrderFlag(kInvoices, orderRowCode, product, customer);
}

documents::PaidSwitch PAGATO(bool shownPaid)
{
    // shownPaid is what the column showed when clicked, handed on unchanged to switchPaid.
    return documents::switchPaid(shownPaid);
}

} // namespace bora::sales::invoices
