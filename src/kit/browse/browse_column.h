// SPDX-License-Identifier: MIT
// Columns of a browse grid: a header, a pixel width, an alignment and the formatter that reads
// the cell from the work area's current record. Modules describe their grids as tables of these.
#pragma once

#include <Qt>
#include <functional>
#include <string>

namespace bora::dbf::workspace {
class WorkArea;
}

namespace bora::kit {

// A cell: text (the system's Windows-1252 bytes), or the name of a bitmap resource.
struct BrowseCell {
    std::string text;
    std::string bitmap{};
};

// Reads one cell of the area's current record. A formatter may capture what it needs (a field
// number, a picture, the window it belongs to); the grid keeps its own copy of the columns.
using CellFormatter = std::function<BrowseCell(dbf::workspace::WorkArea& area)>;

struct BrowseColumn {
    std::string header;  // Windows-1252 bytes
    int width = 0;       // pixels; 0 on the last column: the rest of the grid (hidden when its header is empty)
    Qt::Alignment align = Qt::AlignLeft;
    CellFormatter formatter;
};

} // namespace bora::kit
