// SPDX-License-Identifier: MIT
// A small customer table in a temporary folder and the column table of its grid.
#pragma once

#include "dbf/support/temp_dir.h"
#include "dbf/workspace/workspace.h"
#include "kit/browse/browse_column.h"

#include <array>
#include <cstdio>
#include <string>

namespace bora::kit::testing {

inline BrowseCell nameCell(dbf::workspace::WorkArea& area)
{
    return {area.fieldValue(0).text()};
}

inline BrowseCell amountCell(dbf::workspace::WorkArea& area)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", area.fieldValue(1).number());
    return {text};
}

inline BrowseCell paidCell(dbf::workspace::WorkArea& area)
{
    return {{}, area.fieldValue(2).logical() ? "PAID" : ""};
}

inline constexpr std::array<BrowseColumn, 3> kCustomerColumns{{
    {"Nome", 120, Qt::AlignLeft, &nameCell},
    {"Importo", 90, Qt::AlignRight, &amountCell},
    {"Pagato", 40, Qt::AlignCenter, &paidCell},
}};

// NAME C(10) "REC0001"..., AMOUNT N(8,2) = record number * 1.5, PAID = odd record numbers.
struct CustomerTable {
    dbf::testing::TempDir dir;
    dbf::workspace::Workspace workspace;
    dbf::workspace::WorkArea* area = nullptr;

    explicit CustomerTable(int records)
    {
        const std::string path = workspace.createTable(dir.file("CLIENTI.DBF"),
            {{"NAME", 'C', 10, 0, 0}, {"AMOUNT", 'N', 8, 2, 0}, {"PAID", 'L', 1, 0, 0}});
        area = &workspace.open(path, {.alias = "CLIENTI", .shared = false});
        for (int i = 1; i <= records; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "REC%04d", i);
            area->append();
            area->putField(0, bora::Value(std::string(name)));
            area->putField(1, bora::Value(i * 1.5));
            area->putField(2, bora::Value(i % 2 == 1));
        }
        area->commit();
        area->goTop();
    }
};

} // namespace bora::kit::testing
