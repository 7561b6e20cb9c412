// SPDX-License-Identifier: MIT
// A small customer table in a temporary folder, optionally with a name index, and its grid columns.
#pragma once

#include "dbf/cdx/order_set.h"
#include "dbf/support/temp_dir.h"
#include "dbf/workspace/workspace.h"
#include "kit/browse/browse_column.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace bora::kit::testing {

inline BrowseCell nameCell(dbf::workspace::WorkArea& area)
{
    return {area.fieldValue(0).text()};
}

// The columns of the customer grid; the amount column writes with the given number of decimals,
// which its formatter captures.
inline std::vector<BrowseColumn> customerColumns(int decimals = 2)
{
    return {
        {"Nome", 120, Qt::AlignLeft, &nameCell},
        {"Importo", 90, Qt::AlignRight,
         [decimals](dbf::workspace::WorkArea& area) {
             char text[32];
             std::snprintf(text, sizeof text, "%.*f", decimals, area.fieldValue(1).number());
             return BrowseCell{text};
         }},
        {"Pagato", 40, Qt::AlignCenter,
         [](dbf::workspace::WorkArea& area) { return BrowseCell{{}, area.fieldValue(2).logical() ? "PAID" : ""}; }},
    };
}

inline std::string customerName(int n)
{
    char name[16];
    std::snprintf(name, sizeof name, "REC%04d", n);
    return name;
}

// NAME C(10) "REC0001"..., AMOUNT N(8,2) = record number * 1.5, PAID = odd record numbers.
// With indexed, the records are shown in the order of an index on NAME. With shared, the table
// is open in shared mode, so that another handle (openAgain) can write it too.
struct CustomerTable {
    dbf::testing::TempDir dir;
    dbf::workspace::Workspace workspace;
    dbf::workspace::WorkArea* area = nullptr;
    std::unique_ptr<dbf::cdx::OrderSet> orders;

    explicit CustomerTable(int records, bool indexed = false, bool shared = false)
    {
        const std::string path = workspace.createTable(dir.file("CLIENTI.DBF"),
            {{"NAME", 'C', 10, 0, 0}, {"AMOUNT", 'N', 8, 2, 0}, {"PAID", 'L', 1, 0, 0}});
        area = &workspace.open(path, {.alias = "CLIENTI", .shared = shared});
        for (int i = 1; i <= records; ++i) {
            area->append();
            area->putField(0, bora::Value(customerName(i)));
            area->putField(1, bora::Value(i * 1.5));
            area->putField(2, bora::Value(i % 2 == 1));
        }
        area->commit();
        if (indexed) {
            orders = std::make_unique<dbf::cdx::OrderSet>(workspace, *area);
            orders->create(dir.file("CLIENTI.NTX"), "UPPER( FIELD -> name )");
        }
        area->unlockAll();
        area->goTop();
    }
    // Another opening of the table (shared mode only), as another workstation has it; the
    // workspace's current area stays the grid's.
    dbf::workspace::WorkArea& openAgain()
    {
        const int current = workspace.currentNumber();
        dbf::workspace::WorkArea& other = workspace.open(dir.file("CLIENTI.DBF"), {.alias = "ALTRO", .shared = true});
        workspace.select(current);
        return other;
    }
};

} // namespace bora::kit::testing
