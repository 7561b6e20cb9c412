// SPDX-License-Identifier: MIT
// The rows of every document of a kind, read in one pass over the row table.
#pragma once

#include "common/lookups/document_totals.h"
#include "documents/document_kind.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bora::documents {

// What a print of many documents computes their totals from: one sequential read of the row
// table, where one handle per document would read the same rows at many times the cost. The
// figures live only as long as this object; each total is worked out from them, never kept.
class RowsByDocument {
public:
    // Reads every visible row of the kind's row table, in record order.
    explicit RowsByDocument(const DocumentKind& kind);

    // Whether one pass over the kind's row table costs less than reading the rows of documents
    // documents each through a handle of its own (opening a handle and finding the first row
    // costs about as much as reading kRowsPerHandle rows in sequence).
    [[nodiscard]] static bool cheaperFor(const DocumentKind& kind, std::uint64_t documents);
    static constexpr std::uint64_t kRowsPerHandle = 64;

    // The totals of the document whose CODICE is code, taxed at documentRate: the same sums, in
    // the same row order, as documentTotals.
    [[nodiscard]] common::DocumentTotals totals(std::string_view code, double documentRate) const;

private:
    struct CodeHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view code) const { return std::hash<std::string_view>{}(code); }
    };
    // The rows grouped by document, each group in record order; a code's group is
    // m_rows[m_groups[code].first, + count).
    struct Group {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    std::unordered_map<std::string, Group, CodeHash, std::equal_to<>> m_groups;
    std::vector<common::DocumentRow> m_rows;
};

} // namespace bora::documents
