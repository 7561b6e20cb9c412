// SPDX-License-Identifier: MIT
// The rows of every document of a kind, read in one pass over the row table.
#include "documents/rows_by_document.h"

#include "common/lookups/lookup_support.h"
#include "data/schema/schema_names.h"
#include "dbf/table/dbf_table.h"
#include "dbf/workspace/deleted_switch.h"
#include "dbf/workspace/workspace.h"

#include <span>
#include <utility>

namespace bora::documents {

namespace fields = data::fields;
using common::lookup::numberOf;
using common::lookup::textOf;

RowsByDocument::RowsByDocument(const DocumentKind& kind)
{
    // Record order is the order in which a document's rows follow its link key, as equal keys of
    // an index are ordered by record number. The pass reads the records in blocks.
    common::lookup::TemporaryTable opened(kind.rowTable, {}, kind.totalsAlias);
    dbf::table::DbfTable& table = opened.area().table();
    const auto at = [&](std::string_view name) { return *table.header().fieldIndex(name); };
    const int linkAt = at(kind.linkField);
    const int quantityAt = at(fields::QUANTITA);
    const int priceAt = at(fields::PREZZO);
    const int discountAt = at(fields::SCONTO);
    const int rateAt = at(fields::ALIQIVA);
    const bool skipDeleted = dbf::workspace::deletedHidden();
    const std::uint32_t records = table.recordCount();
    // Read in record order, then placed group after group (a counting sort keeps record order).
    std::vector<std::pair<Group*, common::DocumentRow>> read;
    read.reserve(records);
    dbf::table::RecordBuffer buffer(table.header().recordLength);
    {
        dbf::table::TablePass pass(table, records);
        for (std::uint32_t recno = 1; recno <= records; ++recno) {
            table.readRecord(recno, buffer);
            if (skipDeleted && buffer.isDeleted())
                continue;
            const auto number = [&](int field) { return numberOf(table.value(buffer, field, recno)); };
            Group& group = m_groups[textOf(table.value(buffer, linkAt, recno))];
            ++group.count;
            read.emplace_back(&group, common::DocumentRow{number(quantityAt), number(priceAt), number(discountAt),
                                                          number(rateAt)});
        }
    }
    std::uint32_t next = 0;
    for (auto& [code, group] : m_groups) {
        group.first = next;
        next += group.count;
        group.count = 0;
    }
    m_rows.resize(read.size());
    for (const auto& [group, row] : read)
        m_rows[group->first + group->count++] = row;
}

bool RowsByDocument::cheaperFor(const DocumentKind& kind, std::uint64_t documents)
{
    common::lookup::TemporaryTable table(kind.rowTable, {}, kind.totalsAlias);
    return table.area().table().recordCount() <= documents * kRowsPerHandle;
}

common::DocumentTotals RowsByDocument::totals(std::string_view code, double documentRate) const
{
    const auto found = m_groups.find(code);
    if (found == m_groups.end())
        return common::documentTotals({}, documentRate);
    return common::documentTotals(std::span(m_rows).subspan(found->second.first, found->second.count), documentRate);
}

} // namespace bora::documents
