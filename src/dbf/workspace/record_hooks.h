// SPDX-License-Identifier: MIT
// Where an index layer plugs into a work area: record writes, navigation order and ownership.
#pragma once

#include <cstdint>
#include <vector>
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
    // Runs before the table is packed: the record numbers every index holds stop being true.
    virtual void beforePack(WorkArea&) {}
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
    // Up to count records that follow recno, as nextRecord would give them one after the other;
    // fewer at the end. An order that can read them as one state at once (an index under one
    // lock) does so: what a forward pass takes in batches.
    virtual std::vector<std::uint32_t> nextRecords(std::uint32_t recno, std::size_t count)
    {
        std::vector<std::uint32_t> records;
        while (records.size() < count && (recno = nextRecord(recno)) != 0)
            records.push_back(recno);
        return records;
    }
};

// What an index layer attaches to a work area (WorkArea::attach): owned by the area, so that
// the area's index files stay with it for as long as its table is open, whatever order is
// controlling, and are closed with the table after its last commit.
class AreaAttachment {
public:
    virtual ~AreaAttachment() = default;
};

} // namespace bora::dbf::workspace
