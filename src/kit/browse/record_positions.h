// SPDX-License-Identifier: MIT
// Where records stand in a work area's current order, scope and view: the numbers a grid's
// scroll bar shows, and the way back from a scroll bar position to a record.
#pragma once

#include <cstdint>

namespace bora::dbf::workspace {
class WorkArea;
}

namespace bora::kit {

// Positions run from 1 to the number of visible records. Under an index order they come from
// the index keys (cheap at any size); under the natural order, or another navigation order, they
// are counted by walking the records, which suits small tables only.
// Each call leaves the area's record pointer where it was, except goToPosition.

// The records that navigation reaches from top to bottom.
[[nodiscard]] std::uint64_t visibleCount(dbf::workspace::WorkArea& area);
// The 1-based position of the current record; 0 at end of file or outside the order.
[[nodiscard]] std::uint64_t positionOfCurrent(dbf::workspace::WorkArea& area);
// Goes to the record at position (from 1) among count visible records (as visibleCount gave it;
// the nearer end is where the walk starts). Past the end: end of file.
void goToPosition(dbf::workspace::WorkArea& area, std::uint64_t position, std::uint64_t count);

} // namespace bora::kit
