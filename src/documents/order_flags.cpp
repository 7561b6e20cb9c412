// SPDX-License-Identifier: MIT
// Clearing order-row flags that no document row stands behind.
#include "documents/order_flags.h"

#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/access/opened_tables.h"
#include "data/schema/schema_names.h"
#include "dbf/workspace/area_guard.h"
#include "dbf/workspace/workspace.h"

#include <map>
#include <string>
#include <unordered_set>

namespace bora::documents {

using common::lookup::isBlank;
using common::lookup::textOf;

namespace {

// Index list used for the exclusive open of the order rows.
constexpr std::string_view kOrderRowIndexes[] = {data::indexes::ORDICLID, data::indexes::ORDICLID2};

// The order-row codes that the rows of kind name.
void addTakenOver(const DocumentKind& kind, std::unordered_set<std::string>& codes)
{
    data::OpenedTables tables;
    dbf::workspace::WorkArea& rows = tables.open(kind.rowTable, "ORDFLAGSD_", {});
    for (rows.goTop(); !rows.eof(); rows.skip(1)) {
        std::string code = textOf(rows.fieldValue(kind.orderLink.rowField));
        // A blank link code marks a row that was not taken over from an order row; it names
        // nothing.
        if (!isBlank(code))
            codes.insert(std::move(code));
    }
}

} // namespace

std::optional<int> clearOrphanOrderFlags(std::span<const DocumentKind* const> kinds)
{
    dbf::workspace::AreaGuard back(data::workspace());
    data::OpenedTables tables;
    // Every transfer works on the order rows: held here alone, none is under way.
    dbf::workspace::WorkArea* orderRows = tables.tryOpenExclusive(data::tables::ORDICLID, "ORDFLAGS_", kOrderRowIndexes);
    // The exclusive open failed, so another workstation has the order rows open; nothing is read
    // or written.
    if (!orderRows)
        return std::nullopt;
    // The codes are grouped by flag, so kinds that share a flag pool their codes: with two kinds
    // flagging DDT, a row named by either of them keeps its flag. A flag whose kinds all have an
    // empty link row field gets no entry here and is never touched.
    std::map<std::string_view, std::unordered_set<std::string>> takenOver;  // by flag
    for (const DocumentKind* kind : kinds)
        if (!kind->orderLink.rowField.empty())
            addTakenOver(*kind, takenOver[kind->orderLink.flag]);
    int cleared = 0;
    for (orderRows->goTop(); !orderRows->eof(); orderRows->skip(1)) {
        const std::string code = textOf(orderRows->fieldValue(data::fields::CODICE));
        bool changed = false;
        for (const auto& [flag, codes] : takenOver) {
            const bora::Value set = orderRows->fieldValue(flag);
            // Only a logical field that holds true is cleared. Each flag counts on its own, so a
            // row with orphaned DDT and FATTURA adds 2 to the count.
            if (set.isLogical() && set.logical() && !codes.contains(code)) {
                orderRows->putField(flag, bora::Value(false));
                changed = true;
                ++cleared;
            }
        }
        // One commit per row, after all of its flags are settled.
        if (changed)
            orderRows->commit();
    }
    return cleared;
}

} // namespace bora::documents
