// SPDX-License-Identifier: MIT
// Where an index layer plugs into a work area: record writes, navigation order and ownership.
#pragma once

#include <cstdint>
#include <string_view>

namespace bora::dbf::workspace {

class WorkArea;

// A record about to be written, or just written, through a work area.
struct RecordChange {
    std::uint32_t recno = 0;
    bool appended = false;    // a new blank record: before is empty
    std::string_view before;  // the image as it was read (deletion flag + fields)
    std::string_view after;   // the image written
};

// Told of every record write of one work area: commit of a changed buffer (field
// assignments, DELETE and RECALL) and append. beforeWrite runs first and may throw to stop
// the write (nothing is written then); afterWrite runs once the bytes are in the table.
class RecordObserver {
public:
    virtual ~RecordObserver() = default;
    virtual void beforeWrite(WorkArea& area, const RecordChange& change) = 0;
    virtual void afterWrite(WorkArea& area, const RecordChange& change) = 0;
};

// A navigation order other than the natural one (an index order). Record numbers in the
// order's sequence; 0 means "none" (before the first or after the last). The work area skips
// hidden deleted records itself, so an order may still return them.
class NavigationOrder {
public:
    virtual ~NavigationOrder() = default;
    virtual std::uint32_t firstRecord() = 0;
    virtual std::uint32_t lastRecord() = 0;
    virtual std::uint32_t nextRecord(std::uint32_t recno) = 0;
    virtual std::uint32_t previousRecord(std::uint32_t recno) = 0;
};

// What an index layer attaches to a work area (WorkArea::attach): owned by the area, so that
// the area's index files stay with it for as long as its table is open, whatever order is
// controlling, and are closed with the table after its last commit.
class AreaAttachment {
public:
    virtual ~AreaAttachment() = default;
};

} // namespace bora::dbf::workspace
