// SPDX-License-Identifier: MIT
// WorkArea: the xBase record pointer, the record buffer and the lock rules over a DbfTable.
#include "dbf/workspace/work_area.h"

#include "core/error.h"
#include "dbf/workspace/deleted_switch.h"

namespace bora::dbf::workspace {
namespace {

// canDefault is passed true only by the two append lock failures; the default of where is
// evaluated at each call, so the error carries the caller's source position.
[[noreturn]] void areaError(int genCode, const std::string& fileName, const std::string& description,
                            const char* operation, bool canDefault = false,
                            std::source_location where = std::source_location::current())
{
    ErrorInfo info;
    info.subsystem = "DBFCDX";
    info.genCode = genCode;
    info.description = description;
    info.fileName = fileName;
    info.operation = operation;
    info.canDefault = canDefault;
    throw Error(std::move(info), where);
}

} // namespace

WorkArea::WorkArea(int number, std::string alias, std::unique_ptr<table::DbfTable> table)
    : m_number(number), m_alias(std::move(alias)), m_table(std::move(table)), m_buffer(m_table->header().recordLength)
{
    goTop();
}

WorkArea::~WorkArea()
{
    try {
        // close commits a pending edit, which may throw; the error is dropped here so that it does
        // not leave the destructor.
        close();
    } catch (const Error&) {
        // Destruction during unwinding: the descriptor closes anyway and frees the locks.
    }
}

void WorkArea::close()
{
    if (!m_table)
        return;
    try {
        commit();
        // The pending edit is committed before the locks are released, so it is written while its
        // record is still locked.
        if (m_table->isShared())
            m_table->unlockAll();
    } catch (...) {
        // On failure the attachment and table are still dropped before rethrowing, so a second
        // close finds no table and returns at once; the attachment always goes before the table.
        detachAttachment();
        m_table.reset();
        throw;
    }
    detachAttachment();
    m_table.reset();
}

void WorkArea::attach(std::unique_ptr<AreaAttachment> attachment)
{
    detachAttachment();
    m_attachment = std::move(attachment);
}

// The area forgets the hooks that belong to its attachment before destroying it.
void WorkArea::detachAttachment()
{
    if (!m_attachment)
        return;
    // Observer and order are cleared only when they are this attachment object seen through that
    // interface, so hooks installed from elsewhere survive the detach.
    if (m_observer && dynamic_cast<RecordObserver*>(m_attachment.get()) == m_observer)
        m_observer = nullptr;
    if (m_order && dynamic_cast<NavigationOrder*>(m_attachment.get()) == m_order)
        m_order = nullptr;
    m_attachment.reset();
}

std::uint32_t WorkArea::recordCount()
{
    m_knownCount = m_table->recordCount();
    return m_knownCount;
}

std::uint32_t WorkArea::firstRecord()
{
    if (m_order)
        return m_order->firstRecord();
    return recordCount() > 0 ? 1 : 0;
}

std::uint32_t WorkArea::lastRecord()
{
    return m_order ? m_order->lastRecord() : recordCount();
}

// Records are only ever added while a table is open shared (pack needs exclusive use), so a
// count seen once stays a lower bound; the count is read again only beyond it.
bool WorkArea::hasRecord(std::uint32_t recno)
{
    if (recno >= 1 && recno <= m_knownCount)
        return true;
    m_knownCount = recordCount();
    return recno >= 1 && recno <= m_knownCount;
}

std::uint32_t WorkArea::nextRecord(std::uint32_t recno)
{
    if (m_order && m_forwardPass) {
        constexpr std::size_t kBatch = 128;
        // The batch is reused only while recno is the record handed out last: with m_ahead [5, 9,
        // 12] and m_aheadNext 1, a call for 5 finds m_ahead[0] == 5 and returns 9. Any other
        // recno, an exhausted batch or a fresh one asks the order for up to 128 records after
        // recno.
        if (m_aheadNext == 0 || m_aheadNext >= m_ahead.size() || m_ahead[m_aheadNext - 1] != recno) {
            m_ahead = m_order->nextRecords(recno, kBatch);
            m_aheadNext = 0;
            if (m_ahead.empty())
                return 0;
        }
        return m_ahead[m_aheadNext++];
    }
    if (m_order)
        return m_order->nextRecord(recno);
    // Natural order goes through hasRecord, so records appended by other stations since the last
    // count are reached.
    return hasRecord(recno + 1) ? recno + 1 : 0;
}

std::uint32_t WorkArea::previousRecord(std::uint32_t recno)
{
    if (m_order)
        return m_order->previousRecord(recno);
    return recno > 1 ? recno - 1 : 0;
}

// Reads recno into the buffer and makes it current; false when it is hidden.
bool WorkArea::load(std::uint32_t recno)
{
    // The buffer and position change even for a hidden record; the copy in m_original is the
    // before-image that writeBuffer hands to the observer.
    m_table->readRecord(recno, m_buffer);
    m_original = m_buffer.bytes();
    m_recno = recno;
    m_eof = false;
    return !(m_buffer.isDeleted() && deletedHidden());
}

void WorkArea::goEof()
{
    m_recno = recordCount() + 1;
    m_buffer.blank();
    m_original = m_buffer.bytes();
    m_eof = true;
}

void WorkArea::settleForward(std::uint32_t recno)
{
    while (recno != 0 && !load(recno))
        recno = nextRecord(recno);
    if (recno == 0)
        goEof();
}

bool WorkArea::settleBackward(std::uint32_t recno)
{
    while (recno != 0 && !load(recno))
        recno = previousRecord(recno);
    return recno != 0;
}

void WorkArea::goTop()
{
    commit();
    m_bof = false;
    settleForward(firstRecord());
    // With no visible record settleForward has gone to end of file, and BOF is then set too.
    m_bof = m_eof;
}

void WorkArea::goBottom()
{
    commit();
    m_bof = false;
    // No visible record from the bottom up leaves both EOF and BOF set.
    if (!settleBackward(lastRecord())) {
        goEof();
        m_bof = true;
    }
}

void WorkArea::goTo(std::uint32_t recno)
{
    commit();
    m_bof = false;
    // A record in range is loaded even when deleted records are hidden, since load's result is
    // ignored; 0 or a number past the end gives EOF.
    if (hasRecord(recno))
        load(recno);
    else
        goEof();
}

void WorkArea::skip(std::int64_t count)
{
    commit();
    if (count == 0) {
        // skip(0) rereads the current record from the table and leaves the flags as they are.
        if (!m_eof)
            load(m_recno);
        return;
    }
    m_bof = false;
    for (; count > 0 && !m_eof; --count)
        settleForward(nextRecord(m_recno));
    for (; count < 0; ++count) {
        // From EOF the step back starts at the order's last record. Running off the start lands on
        // the first visible record with BOF set: at visible record 1, skip(-1) stays on 1 with BOF
        // true.
        const std::uint32_t from = m_eof ? lastRecord() : previousRecord(m_recno);
        if (!settleBackward(from)) {
            goTop();
            m_bof = true;
            break;
        }
    }
}

std::uint64_t WorkArea::countVisible()
{
    const std::uint32_t saved = m_recno;
    std::uint64_t count = 0;
    // The count follows the current order and the hidden-deleted switch; the position is restored
    // by number afterwards.
    for (goTop(); !m_eof; skip(1))
        ++count;
    goTo(saved);
    return count;
}

int WorkArea::fieldCount() const
{
    return static_cast<int>(m_table->header().fields.size());
}

const table::FieldDef& WorkArea::field(int index) const
{
    return m_table->header().fields.at(static_cast<std::size_t>(index));
}

std::optional<int> WorkArea::fieldIndex(std::string_view name) const
{
    return m_table->header().fieldIndex(name);
}

Value WorkArea::fieldValue(int index)
{
    return m_table->value(m_buffer, index, m_recno);
}

Value WorkArea::fieldValue(std::string_view name)
{
    const auto index = fieldIndex(name);
    if (!index)
        areaError(gencode::kArgument, m_table->path(), "no field " + std::string(name), "field");
    return fieldValue(*index);
}

void WorkArea::requireWritable(const char* operation)
{
    // Checked in this order: read-only, then EOF, then locks. On a shared table a write needs the
    // file lock or a lock on the current record; an exclusive table needs none.
    if (m_table->isReadOnly())
        throwOsError(gencode::kWrite, EACCES, m_table->path(), operation);
    if (m_eof)
        areaError(gencode::kWrite, m_table->path(), "no current record (end of file)", operation);
    if (m_table->isShared() && !m_fileLocked && !m_lockedRecords.contains(m_recno))
        areaError(gencode::kLock, m_table->path(), "record " + std::to_string(m_recno) + " is not locked", operation);
}

void WorkArea::putField(int index, const Value& value)
{
    requireWritable("replace");
    // If assign throws, m_dirty keeps its previous value, so a refused value does not by itself
    // cause a write.
    m_table->assign(m_buffer, index, value);
    m_dirty = true;
}

void WorkArea::putField(std::string_view name, const Value& value)
{
    const auto index = fieldIndex(name);
    if (!index)
        areaError(gencode::kArgument, m_table->path(), "no field " + std::string(name), "replace");
    putField(*index, value);
}

void WorkArea::deleteRecord()
{
    requireWritable("delete");
    m_buffer.setDeleted(true);
    m_dirty = true;
    // Unlike putField, whose change waits for the next commit from navigation, locking or close,
    // DELETE and RECALL write at once.
    commit();
}

void WorkArea::recall()
{
    requireWritable("recall");
    m_buffer.setDeleted(false);
    m_dirty = true;
    commit();
}

void WorkArea::commit()
{
    if (!m_dirty || !m_table)
        return;
    writeBuffer();
}

void WorkArea::beginForwardPass()
{
    // Batched read-ahead is used only while a pass is on and an order controls navigation.
    m_forwardPass = true;
    dropReadAhead();
}

void WorkArea::endForwardPass()
{
    m_forwardPass = false;
    dropReadAhead();
}

void WorkArea::dropReadAhead()
{
    m_ahead.clear();
    m_aheadNext = 0;
}

// The one place where an existing record is written.
void WorkArea::writeBuffer()
{
    // The write can change the order's sequence, so read-ahead is dropped first; if beforeWrite
    // throws, nothing is written and m_dirty stays set.
    dropReadAhead();
    const RecordChange change{m_recno, false, m_original, m_buffer.bytes()};
    if (m_observer)
        m_observer->beforeWrite(*this, change);
    m_table->writeRecord(m_recno, m_buffer);
    // m_dirty is cleared before afterWrite, so an exception from afterWrite does not make the next
    // commit write the same record again.
    m_dirty = false;
    if (m_observer)
        m_observer->afterWrite(*this, change);
    m_original = m_buffer.bytes();
}

void WorkArea::append()
{
    commit();
    dropReadAhead();
    if (m_table->isReadOnly())
        throwOsError(gencode::kWrite, EACCES, m_table->path(), "append");
    // Locks are taken only on a shared table without a file lock; the append lock is then held for
    // the whole append and released on both the normal and the exceptional path.
    const bool needLocks = m_table->isShared() && !m_fileLocked;
    if (needLocks && !m_table->tryLockAppend())
        areaError(gencode::kAppendLock, m_table->path(), "append lock not obtained", "append", true);
    try {
        // Passing 0 releases every record lock, since no record has number 0; the new record ends
        // up as the only one locked.
        if (needLocks)
            releaseRecordLocks(0);
        // The new number comes from a fresh count read while the append lock is held.
        const std::uint32_t recno = recordCount() + 1;
        // Lock the new record before the new count makes it visible to others.
        if (needLocks && !m_table->tryLockRecord(recno))
            areaError(gencode::kAppendLock, m_table->path(), "new record is locked", "append", true);
        if (needLocks)
            m_lockedRecords.insert(recno);
        m_buffer.blank();
        const RecordChange change{recno, true, {}, m_buffer.bytes()};
        if (m_observer)
            m_observer->beforeWrite(*this, change);
        m_table->writeAppended(recno, m_buffer);
        m_recno = recno;
        m_original = m_buffer.bytes();
        m_bof = m_eof = false;
        if (m_observer)
            m_observer->afterWrite(*this, change);
    } catch (...) {
        if (needLocks)
            m_table->unlockAppend();
        throw;
    }
    if (needLocks)
        m_table->unlockAppend();
}

bool WorkArea::isRecordLocked(std::uint32_t recno) const
{
    return m_fileLocked || m_lockedRecords.contains(recno);
}

void WorkArea::releaseRecordLocks(std::uint32_t keep)
{
    for (auto it = m_lockedRecords.begin(); it != m_lockedRecords.end();) {
        if (*it == keep) {
            ++it;
            continue;
        }
        m_table->unlockRecord(*it);
        it = m_lockedRecords.erase(it);
    }
}

bool WorkArea::lockRecord()
{
    return lockRecord(m_recno);
}

// What was read before the lock may be stale: another workstation may have written the record
// or appended in between. The buffer was committed before the lock was asked for.
void WorkArea::refreshAfterLock()
{
    recordCount();
    if (!m_eof)
        load(m_recno);
}

bool WorkArea::lockRecord(std::uint32_t recno)
{
    commit();
    // Without shared use, or under a file lock, no lock is requested and the call only checks that
    // recno is in range.
    if (!m_table->isShared() || m_fileLocked)
        return recno >= 1 && recno <= recordCount();
    if (recno < 1 || recno > recordCount())
        return false;
    // One record lock at a time: the others are released first, so a refused lock leaves the area
    // with no record locks. A lock already held is not asked for again, but the record is still
    // reread.
    releaseRecordLocks(recno);
    if (!m_lockedRecords.contains(recno)) {
        if (!m_table->tryLockRecord(recno))
            return false;
        m_lockedRecords.insert(recno);
    }
    refreshAfterLock();
    return true;
}

bool WorkArea::lockFile()
{
    commit();
    if (!m_table->isShared() || m_fileLocked)
        return true;
    // Record locks are dropped before the file lock is tried, so a refusal leaves the area holding
    // none.
    releaseRecordLocks(0);
    m_fileLocked = m_table->tryLockFile();
    if (m_fileLocked)
        refreshAfterLock();
    return m_fileLocked;
}

void WorkArea::unlockAll()
{
    commit();
    if (m_table->isShared())
        m_table->unlockAll();
    m_lockedRecords.clear();
    m_fileLocked = false;
}

void WorkArea::pack()
{
    commit();
    // beforePack runs only on an exclusive, writable table.
    if (m_observer && !m_table->isShared() && !m_table->isReadOnly())
        m_observer->beforePack(*this);
    m_table->pack();
    m_knownCount = 0;  // the one place where the count shrinks
    // With m_knownCount at 0, hasRecord reads the new count on its next call; goTop then lands on
    // the first visible record.
    goTop();
}

} // namespace bora::dbf::workspace
