// SPDX-License-Identifier: MIT
// The link between a document row and the customer order row it was taken over from.
#include "documents/order_link.h"

#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/access/opened_tables.h"
#include "data/access/table_access.h"
#include "dbf/workspace/area_guard.h"
#include "dbf/workspace/workspace.h"

namespace bora::documents {

namespace fields = data::fields;
using namespace common::lookup;

namespace {

constexpr std::string_view kOrderRowIndexes[] = {data::indexes::ORDICLID};

} // namespace

std::string orderCustomer(std::string_view orderCode)
{
    if (isBlank(orderCode))
        return {};
    TemporaryTable orders(data::tables::ORDICLI, data::indexes::ORDICLI2);
    dbf::workspace::WorkArea& area = orders.area();
    // The code is compared as well as sought, so only an exact match of CODICE yields a customer.
    if (!seekKey(area, orderCode) || textOf(area.fieldValue(fields::CODICE)) != orderCode)
        return {};
    return textOf(area.fieldValue(fields::CLIENTE));
}

bool clearOrderFlag(const DocumentKind& kind, std::string_view orderRowCode, std::string_view product,
                    std::string_view customer)
{
    if (kind.orderLink.flag.empty() || isBlank(orderRowCode))
        return false;
    dbf::workspace::AreaGuard back(data::workspace());
    data::OpenedTables tables;
    dbf::workspace::WorkArea& rows =
        tables.open(data::tables::ORDICLID, {}, data::indexes::ORDICLID2, kOrderRowIndexes);
    if (!seekKey(rows, orderRowCode) || textOf(rows.fieldValue(fields::CODICE)) != orderRowCode)
        return false;
    // The row is locked and its checks are made again, because another workstation may have
    // changed or deleted it between the seek and the lock.
    data::DBLOCK(true);
    // Product and customer are compared in upper case without trailing blanks, so "vite " and
    // "VITE" match. A reused code on a row of another product or customer fails here.
    const bool same = !rows.deleted() && textOf(rows.fieldValue(fields::CODICE)) == orderRowCode &&
                      upperKey(trimRight(textOf(rows.fieldValue(fields::PRODOTTO)))) == upperKey(trimRight(product)) &&
                      upperKey(trimRight(orderCustomer(textOf(rows.fieldValue(fields::ORDINE))))) ==
                          upperKey(trimRight(customer));
    if (same) {
        rows.putField(kind.orderLink.flag, bora::Value(false));
        rows.commit();
    }
    // The lock is released whether or not the flag was cleared.
    rows.unlockAll();
    return same;
}

} // namespace bora::documents
