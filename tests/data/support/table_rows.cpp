// SPDX-License-Identifier: MIT
// Writing fixture rows with the engine alone.
#include "data/support/table_rows.h"

#include "data/schema/schema.h"
#include "dbf/cdx/order_set.h"
#include "dbf/workspace/workspace.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace bora::data::test {

void putRows(std::string_view table, const std::vector<std::map<std::string, bora::Value>>& rows)
{
    dbf::workspace::Workspace other;
    auto& area = other.open(tableFileName(table));
    dbf::cdx::OrderSet orders(other, area);  // keeps the index files up to date
    for (const IndexSpec& index : findTable(table)->indexes)
        orders.add(indexFileName(index.name));
    const bool coded = area.fieldIndex("CODICE").has_value();
    std::uint32_t code = area.recordCount();
    for (const auto& row : rows) {
        ASSERT_TRUE(area.lockFile());
        area.append();
        if (coded) {
            char text[16];
            std::snprintf(text, sizeof text, "%10u", ++code);
            area.putField("CODICE", bora::Value(std::string(text)));
        }
        for (const auto& [field, value] : row)
            area.putField(field, value);
        area.commit();
        area.unlockAll();
    }
    other.closeAll();
}

} // namespace bora::data::test
