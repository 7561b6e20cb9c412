// SPDX-License-Identifier: MIT
// Taking a customer order row over into a document.
#include "documents/order_transfer.h"

#include "common/lookups/lookup_support.h"
#include "common/lookups/product_lookups.h"
#include "core/ansi.h"
#include "data/access/current_workspace.h"
#include "data/access/table_access.h"
#include "data/user/user_interface.h"
#include "dbf/workspace/area_guard.h"
#include "dbf/workspace/workspace.h"
#include "documents/field_widths.h"
#include "documents/row_save.h"
#include "documents/stock_rules.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace bora::documents {

namespace fields = data::fields;
using namespace common::lookup;
using dbf::workspace::WorkArea;

namespace {

// Positions matter: the transfer reads DESCRIZ as element 2 and UNITA as element 3 of these
// values.
constexpr std::string_view kCopied[] = {fields::QUANTITA, fields::PRODOTTO, fields::DESCRIZ, fields::UNITA,
                                        fields::PREZZO,   fields::SCONTO,   fields::ALIQIVA};

using Values = std::vector<std::pair<std::string_view, bora::Value>>;

Values copiedValues(WorkArea& orderRow)
{
    Values values;
    for (std::string_view field : kCopied)
        values.emplace_back(field, orderRow.fieldValue(field));
    return values;
}

// The values are compared by position, each both as text and as a number, so a change seen by
// either comparison counts as a difference.
bool sameValues(const Values& a, const Values& b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        if (textOf(a[i].second) != textOf(b[i].second) || numberOf(a[i].second) != numberOf(b[i].second))
            return false;
    return true;
}

// Example: stock 10, quantity 8, reorder level 5 leaves 2. That is not below 0 but is below 5, so
// a quiet call refuses, while an asked call puts the question to the person.
bool stockAllows(const std::string& product, double quantity, bool quiet)
{
    const double left = common::GIACMAGA(product) - quantity;
    if (quiet)
        return left >= 0 && left >= common::SCORMAGA(product);
    if (left < 0) {
        data::user().message("Giacenza insufficiente.");
        return false;
    }
    if (left < common::SCORMAGA(product))
        return data::user().question("Scorta insufficiente. Proseguo ugualmente?",
                                     data::UserInterface::Question::OkCancel);
    return true;
}

// The flag is committed at once, so other workstations see the order row as taken.
void setFlag(const DocumentKind& kind, WorkArea& orderRow, bool value)
{
    orderRow.putField(kind.orderLink.flag, bora::Value(value));
    orderRow.commit();
}

// Step 2: the order row locked, checked again and flagged. False (unlocked) when it is Gone.
bool claimOrderRow(const DocumentKind& kind, const DocumentRef& document, WorkArea& orderRow,
                   const data::ViewCondition& stillListed, const Values& listed)
{
    // The order rows' area is selected so that DBLOCK acts on its record; the guard selects the
    // caller's area again.
    dbf::workspace::AreaGuard back(data::workspace());
    data::workspace().select(orderRow.number());
    const std::uint32_t recno = orderRow.recno();
    orderRow.goTo(recno);
    data::DBLOCK(true);
    // The row qualifies only if it is not deleted, the document is still stored, the list
    // condition still holds, and the copied values equal those that were listed and stock-checked.
    const bool qualifies = !orderRow.deleted() && documentStillStored(document) && stillListed() &&
                           sameValues(copiedValues(orderRow), listed);
    if (qualifies)
        setFlag(kind, orderRow, true);
    // The lock is released in every case; the committed flag is what keeps other workstations off
    // the row.
    orderRow.unlockAll();
    return qualifies;
}

// This runs only on failure paths, and it swallows its own errors.
void releaseOrderRow(const DocumentKind& kind, WorkArea& orderRow) noexcept
{
    try {
        dbf::workspace::AreaGuard back(data::workspace());
        data::workspace().select(orderRow.number());
        data::DBLOCK(true);
        setFlag(kind, orderRow, false);
        orderRow.unlockAll();
    } catch (...) {
        // The error that broke the transfer is the one reported.
    }
}

// Step 3: the document row. False when the document went meanwhile.
bool appendCopy(const DocumentKind& kind, const DocumentRef& document, const std::string& orderRowCode,
                const Values& values)
{
    WorkArea& row = data::workspace().currentArea();
    bool appended = false;
    try {
        data::DBAPP();
        appended = true;
        // The document was deleted between the claim and the append: the new record is withdrawn
        // and the caller clears the flag.
        if (!documentStillStored(document)) {
            withdrawRecord(row);
            row.unlockAll();
            return false;
        }
        row.putField(fields::CODICE, bora::Value(data::NEXTCODE()));
        row.putField(kind.linkField, bora::Value(document.code));
        for (const auto& [field, value] : values)
            if (row.fieldIndex(field))
                row.putField(field, value);
        // This order-row code is what clearOrphanOrderFlags looks for before it leaves a flag set.
        row.putField(kind.orderLink.rowField, bora::Value(orderRowCode));
        row.commit();
        row.skip(0);
        row.unlockAll();
        return true;
    } catch (...) {
        if (appended)
            withdrawRecord(row);
        try {
            row.unlockAll();
        } catch (...) {
        }
        throw;
    }
}

} // namespace

Transfer transferOrderRow(const DocumentKind& kind, const DocumentRef& document, WorkArea& orderRows,
                          const data::ViewCondition& stillListed, bool quiet)
{
    if (orderRows.eof())
        return Transfer::Gone;
    // These values are taken once, before any lock. They are used for the stock check, for the
    // comparison under the lock and for the copy, so the document row gets exactly what was
    // listed.
    const Values listed = copiedValues(orderRows);
    const std::string product = trimRight(textOf(orderRows.fieldValue(fields::PRODOTTO)));
    const double quantity = numberOf(orderRows.fieldValue(fields::QUANTITA));
    const std::string orderRowCode = textOf(orderRows.fieldValue(fields::CODICE));
    if (!documentStillStored(document)) {
        data::user().message(bora::ansi(kDocumentGone));
        return Transfer::Gone;
    }
    WorkArea& header = headerArea(document);
    const RowStock rule = stockOf(kind, header, product);
    // Stock is checked only for kinds whose rule checks it and takes goods out (negative sign).
    if (rule.checked && rule.sign < 0 && !stockAllows(product, quantity, quiet))
        return Transfer::Refused;
    // The row is claimed before the document row is appended, so two workstations can never both
    // take it.
    if (!claimOrderRow(kind, document, orderRows, stillListed, listed))
        return Transfer::Gone;
    bool copied = false;
    try {
        copied = appendCopy(kind, document, orderRowCode, listed);
    } catch (...) {
        // The flag is cleared before the error is rethrown, so the order row is offered again.
        releaseOrderRow(kind, orderRows);
        throw;
    }
    if (!copied) {
        releaseOrderRow(kind, orderRows);
        return Transfer::Gone;
    }
    const std::string counterpart = textOf(header.fieldValue(kind.counterpart.headerField));
    moveStock(kind, rule, product, textOf(listed[2].second), textOf(listed[3].second), quantity, counterpart);
    return Transfer::Done;
}

data::ViewCondition rowsOfCustomerOrders(std::string_view customer, std::function<bool(WorkArea& row)> rowTest)
{
    // The set is shared, not copied, among copies of the returned condition.
    auto orders = std::make_shared<std::unordered_set<std::string>>();
    {
        TemporaryTable all(data::tables::ORDICLI);
        WorkArea& area = all.area();
        const std::string wanted(customer);
        // CLIENTE must equal customer exactly, with no trimming or case folding.
        for (area.goTop(); !area.eof(); area.skip(1))
            if (textOf(area.fieldValue(fields::CLIENTE)) == wanted)
                orders->insert(textOf(area.fieldValue(fields::CODICE)));
    }
    return [orders, rowTest = std::move(rowTest)] {
        WorkArea& row = data::workspace().currentArea();
        // Deleted rows and rows of other customers' orders are rejected before rowTest runs.
        return !row.deleted() && orders->contains(textOf(row.fieldValue(fields::ORDINE))) && rowTest(row);
    };
}

} // namespace bora::documents
