// SPDX-License-Identifier: MIT
// Writing fixture rows and reading rows back with the engine alone.
#include "data/support/table_rows.h"

#include "data/schema/schema.h"
#include "dbf/cdx/order_set.h"
#include "dbf/workspace/workspace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace bora::data::test {

void putRows(std::string_view table, const std::vector<std::map<std::string, bora::Value>>& rows)
{
    // A workspace of its own, closed at the end, so the current workspace's areas and record
    // positions are not used for these writes.
    dbf::workspace::Workspace other;
    auto& area = other.open(tableFileName(table));
    dbf::cdx::OrderSet orders(other, area);  // keeps the index files up to date
    if (const TableSpec* spec = findTable(table))  // the program's own tables have no index
        for (const IndexSpec& index : spec->indexes)
            orders.add(indexFileName(index.name));
    // Checked once per call. A table without CODICE gets only the fields each row names.
    const bool coded = area.fieldIndex("CODICE").has_value();
    // Codes continue from the record count: with 3 records already present, the first row appended
    // gets 4 and the next 5.
    std::uint32_t code = area.recordCount();
    for (const auto& row : rows) {
        // Each row takes and releases its own file lock. On failure ASSERT_TRUE returns from
        // putRows at once, so the remaining rows are not written.
        ASSERT_TRUE(area.lockFile());
        area.append();
        if (coded) {
            char text[16];
            // %10u right-aligns the code in ten characters: 4 becomes nine blanks followed by 4.
            // These leading blanks are why readRows trims only on the right.
            std::snprintf(text, sizeof text, "%10u", ++code);
            area.putField("CODICE", bora::Value(std::string(text)));
        }
        // The row's own fields are put after CODICE, so a row that names CODICE replaces the
        // generated code.
        for (const auto& [field, value] : row)
            area.putField(field, value);
        area.commit();
        area.unlockAll();
    }
    other.closeAll();
}

std::vector<std::map<std::string, std::string>> readRows(std::string_view table)
{
    dbf::workspace::Workspace other;
    auto& area = other.open(tableFileName(table));
    std::vector<std::map<std::string, std::string>> result;
    for (area.goTop(); !area.eof(); area.skip(1)) {
        std::map<std::string, std::string> row;
        for (int i = 0; i < area.fieldCount(); ++i) {
            const bora::Value v = area.fieldValue(i);
            std::string text;
            if (v.isText()) {
                // For an all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so
                // the result is "".
                text = v.text().substr(0, v.text().find_last_not_of(' ') + 1);
            } else if (v.isNumber()) {
                char buffer[64];
                const double n = v.number();
                // Whole numbers print with no decimals and others are rounded to two: 12.0 gives
                // "12", and 3.456 gives "3.46".
                std::snprintf(buffer, sizeof buffer, n == std::floor(n) ? "%.0f" : "%.2f", n);
                text = buffer;
            } else if (v.isDate()) {
                text = v.date().isEmpty() ? "" : v.date().toText();
            } else if (v.isLogical()) {
                text = v.logical() ? "T" : "F";
            }
            // Keyed by field name, so the map holds the fields in name order, not in the table's
            // field order.
            row[area.field(i).name] = text;
        }
        result.push_back(std::move(row));
    }
    return result;
}

} // namespace bora::data::test
