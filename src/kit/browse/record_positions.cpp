// SPDX-License-Identifier: MIT
// Record positions from index keys when an index order controls, by walking otherwise.
#include "kit/browse/record_positions.h"

#include "dbf/cdx/order_set.h"
#include "dbf/workspace/work_area.h"

namespace bora::kit {
namespace {

// Only an OrderSet whose controlling order is above 0 counts; any other order object, or none,
// gives nullptr and sends the callers down the walking path.
dbf::cdx::OrderSet* indexOrder(dbf::workspace::WorkArea& area)
{
    auto* orders = dynamic_cast<dbf::cdx::OrderSet*>(area.order());
    return orders && orders->controlling() > 0 ? orders : nullptr;
}

} // namespace

std::uint64_t visibleCount(dbf::workspace::WorkArea& area)
{
    if (dbf::cdx::OrderSet* orders = indexOrder(area))
        return orders->keyCount();
    return area.countVisible();
}

std::uint64_t positionOfCurrent(dbf::workspace::WorkArea& area)
{
    if (area.eof())
        return 0;
    if (dbf::cdx::OrderSet* orders = indexOrder(area))
        return orders->keyPosition();
    const std::uint32_t recno = area.recno();
    std::uint64_t position = 0;
    // The current record itself counts: on the first record the loop runs once, so its position is
    // 1.
    for (area.goTo(recno); !area.bof(); area.skip(-1))
        ++position;
    // The walk stopped at beginning of file, so the pointer goes back to the record it started on.
    area.goTo(recno);
    return position;
}

void goToPosition(dbf::workspace::WorkArea& area, std::uint64_t position, std::uint64_t count)
{
    // Position 0 and anything past count both end at end of file.
    if (position == 0 || position > count) {
        area.goTo(0);
        return;
    }
    // With count 10 and position 8, the move starts at the bottom: the index gets key position -3,
    // the third from the end, and the walk goes to the bottom and skips back 2.
    const bool fromBottom = position > count / 2;
    if (dbf::cdx::OrderSet* orders = indexOrder(area)) {
        orders->goToKeyPosition(fromBottom ? -std::int64_t(count - position + 1) : std::int64_t(position));
        return;
    }
    if (fromBottom) {
        area.goBottom();
        area.skip(-std::int64_t(count - position));
    } else {
        area.goTop();
        area.skip(std::int64_t(position - 1));
    }
}

} // namespace bora::kit
