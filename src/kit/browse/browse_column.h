// SPDX-License-Identifier: MIT
// Columns of a browse grid: a header, a pixel width, an alignment and the formatter that reads
// the cell from the work area's current record. Modules describe their grids as constexpr tables.
#pragma once

#include <Qt>
#include <string>
#include <string_view>

namespace bora::dbf::workspace {
class WorkArea;
}

namespace bora::kit {

// A cell: text (the system's Windows-1252 bytes), or the name of a bitmap resource.
struct BrowseCell {
    std::string text;
    std::string_view bitmap{};
};

using CellFormatter = BrowseCell (*)(dbf::workspace::WorkArea& area);

struct BrowseColumn {
    std::string_view header;  // Windows-1252 bytes
    int width = 0;            // pixels; the last column takes the rest of the grid
    Qt::Alignment align = Qt::AlignLeft;
    CellFormatter formatter = nullptr;
};

} // namespace bora::kit
