// SPDX-License-Identifier: MIT
// A numbered work area: one open table under an alias, its record pointer, buffer and locks.
#pragma once

#include "core/value.h"
#include "dbf/table/dbf_table.h"
#include "dbf/workspace/record_hooks.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <string_view>

namespace bora::dbf::workspace {

// The record pointer follows xBase rules. goTop/goBottom/skip pass over deleted records while
// deletedHidden() is on; past the last record the area is at end of file (eof(), recno() =
// record count + 1, every field blank); skipping back before the first record leaves it on the
// first with bof(). Every navigation first commits a changed buffer, then reads the record
// afresh from disk, so a record another process committed is what the next navigation shows.
//
// Locks (shared tables; an exclusive table needs none and every lock call succeeds). Every lock
// obtained (record or file) re-reads the current record, with the record count, so that what the
// area holds is what the table holds from the lock on: lock, then read, then write.
// - lockRecord: without the file lock, first releases this area's other record locks; with
//   the file lock it succeeds at once and the file lock stays held.
// - lockFile: first releases this area's record locks; succeeds only when no other opening
//   holds any lock on the table (record, file or append lock).
// - append: with the file lock it appends at once; without it, it takes the append lock
//   (failure: Error gencode kAppendLock, canDefault), releases the area's record locks and
//   leaves the new record locked.
// - unlockAll frees everything; close frees everything.
// Writing (putField, deleteRecord, recall) needs the current record locked, the file lock,
// or exclusive use: otherwise Error gencode kLock. A read-only table refuses every write.
//
// Index layer hook: setObserver receives every record write (commit, delete, recall,
// append) through RecordObserver, in the single place where records are written
// (writeBuffer, appendBlank). setOrder makes goTop/goBottom/skip follow a NavigationOrder
// instead of record numbers; the natural order is used when it is null.
class WorkArea {
public:
    WorkArea(int number, std::string alias, std::unique_ptr<table::DbfTable> table);
    ~WorkArea();

    int number() const { return m_number; }
    const std::string& alias() const { return m_alias; }
    table::DbfTable& table() { return *m_table; }

    // Navigation.
    void goTop();
    void goBottom();
    // Positions on record recno whatever its deletion mark; out of range: end of file.
    void goTo(std::uint32_t recno);
    // Moves count visible records forward (negative: back); skip(0) re-reads the record.
    void skip(std::int64_t count = 1);
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    std::uint32_t recno() const { return m_recno; }

    // Records on disk (deleted ones included), read afresh in shared mode.
    std::uint32_t recordCount();
    // Records that navigation reaches from top to bottom in the current order.
    std::uint64_t countVisible();

    // Fields of the current record.
    int fieldCount() const;
    const table::FieldDef& field(int index) const;
    std::optional<int> fieldIndex(std::string_view name) const;
    // REQUIRES: 0 <= index < fieldCount(). At end of file: the blank value of the field.
    Value fieldValue(int index);
    // Throws Error (gencode kArgument) for an unknown name.
    Value fieldValue(std::string_view name);
    void putField(int index, const Value& value);
    void putField(std::string_view name, const Value& value);

    bool deleted() const { return m_buffer.isDeleted(); }
    // Set or clear the deletion mark and write the record at once.
    void deleteRecord();
    void recall();

    // Appends a blank record and makes it current (see the lock rules above).
    void append();
    // Writes the record buffer when it was changed.
    void commit();

    // Locks. The [[nodiscard]] results are ordinary outcomes: false = held by another.
    [[nodiscard]] bool lockRecord();  // the current record
    [[nodiscard]] bool lockRecord(std::uint32_t recno);
    [[nodiscard]] bool lockFile();
    void unlockAll();
    bool isFileLocked() const { return m_fileLocked; }
    bool isRecordLocked(std::uint32_t recno) const;
    const std::set<std::uint32_t>& lockedRecords() const { return m_lockedRecords; }

    // Removes the deleted records (exclusive use) and goes to the top.
    void pack();

    // A forward pass (a report over the whole order): while one is open, skip(1) takes the
    // records that follow from batches the order reads at once (an index: under one lock)
    // instead of asking the order at every step, and each batch goes on from where the last one
    // ended in the order. A record whose key stands still is met once; one that another station
    // adds or moves meanwhile is met or not as the batches saw the order, as by any pass over a
    // table that others change. Every record is still read afresh when it is reached. A write of
    // this area drops the batch.
    void beginForwardPass();
    void endForwardPass();

    void setObserver(RecordObserver* observer) { m_observer = observer; }
    // A new order (or controlling order) drops the records a forward pass read ahead.
    void setOrder(NavigationOrder* order)
    {
        m_order = order;
        dropReadAhead();
    }
    NavigationOrder* order() const { return m_order; }
    RecordObserver* observer() const { return m_observer; }

    // Gives the area its index layer to own, replacing (and destroying) any earlier one; it is
    // destroyed when the table closes, after the last commit.
    void attach(std::unique_ptr<AreaAttachment> attachment);
    AreaAttachment* attachment() const { return m_attachment.get(); }

private:
    friend class Workspace;
    // Commits, frees the locks and closes the files (Workspace::close). Called by the
    // destructor as well, where errors are swallowed.
    void close();

    std::uint32_t firstRecord();
    std::uint32_t lastRecord();
    std::uint32_t nextRecord(std::uint32_t recno);
    void dropReadAhead();
    std::uint32_t previousRecord(std::uint32_t recno);
    bool hasRecord(std::uint32_t recno);
    bool load(std::uint32_t recno);
    void settleForward(std::uint32_t recno);
    bool settleBackward(std::uint32_t recno);
    void goEof();
    void requireWritable(const char* operation);
    void writeBuffer();
    void releaseRecordLocks(std::uint32_t keep);
    void refreshAfterLock();
    void detachAttachment();

    int m_number;
    std::string m_alias;
    std::unique_ptr<table::DbfTable> m_table;
    table::RecordBuffer m_buffer;
    std::string m_original;  // the image as read, for the observer
    std::uint32_t m_recno = 0;
    std::uint32_t m_knownCount = 0;  // a record count seen before: a lower bound
    bool m_bof = true;
    bool m_eof = true;
    // The forward pass: records that follow m_ahead[m_aheadNext - 1] in the order.
    bool m_forwardPass = false;
    std::vector<std::uint32_t> m_ahead;
    std::size_t m_aheadNext = 0;
    bool m_dirty = false;
    bool m_fileLocked = false;
    std::set<std::uint32_t> m_lockedRecords;
    RecordObserver* m_observer = nullptr;
    NavigationOrder* m_order = nullptr;
    std::unique_ptr<AreaAttachment> m_attachment;
};

// Switches an area to another navigation order (nullptr: natural order) for the life of the
// object and puts the previous one back on every exit, also when an exception passes.
class OrderSwitch {
public:
    OrderSwitch(WorkArea& area, NavigationOrder* order) : m_area(area), m_previous(area.order()) { area.setOrder(order); }
    ~OrderSwitch() { m_area.setOrder(m_previous); }
    OrderSwitch(const OrderSwitch&) = delete;
    OrderSwitch& operator=(const OrderSwitch&) = delete;

private:
    WorkArea& m_area;
    NavigationOrder* m_previous;
};

// A forward pass of an area open while alive.
class ForwardPass {
public:
    explicit ForwardPass(WorkArea& area) : m_area(area) { m_area.beginForwardPass(); }
    ~ForwardPass() { m_area.endForwardPass(); }
    ForwardPass(const ForwardPass&) = delete;
    ForwardPass& operator=(const ForwardPass&) = delete;

private:
    WorkArea& m_area;
};

} // namespace bora::dbf::workspace
