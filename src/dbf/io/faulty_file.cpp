// SPDX-License-Identifier: MIT
// Fault injection for tests: failures come from a shared plan, not from real disks.
#include "dbf/io/faulty_file.h"

#include "core/error.h"

#include <algorithm>

namespace bora::dbf::io {
namespace {

bool endsWith(const std::string& text, const std::string& suffix)
{
    // An empty suffix matches every path.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Counts one call and tells whether it must fail.
bool trips(int& counter, int after)
{
    // The counter moves whether or not the call fails; with after = 2, calls 0 and 1 pass and call
    // 2 and every later one fail.
    const bool fail = after >= 0 && counter >= after;
    ++counter;
    return fail;
}

} // namespace

FaultyFile::FaultyFile(std::unique_ptr<File> inner, std::shared_ptr<FaultPlan> plan)
    : m_inner(std::move(inner)), m_plan(std::move(plan))
{
}

bool FaultyFile::applies() const
{
    return endsWith(m_inner->path(), m_plan->pathSuffix);
}

std::uint64_t FaultyFile::size()
{
    // The hook runs before the real query, so the size returned already reflects whatever the hook
    // did.
    if (applies() && m_plan->beforeSize)
        m_plan->beforeSize();
    return m_inner->size();
}

std::size_t FaultyFile::readAt(std::uint64_t offset, void* buffer, std::size_t size)
{
    if (applies() && trips(m_plan->reads, m_plan->failReadsAfter))
        throwOsError(gencode::kRead, m_plan->readErrno, path(), "read");
    return m_inner->readAt(offset, buffer, size);
}

void FaultyFile::refuseWhenStopped(const char* operation)
{
    // The flag sits on the shared plan, so once it is set every file of the plan is refused, even
    // one whose path does not match the suffix.
    if (m_plan->stopped)
        throwOsError(gencode::kWrite, EIO, path(), operation);
}

void FaultyFile::keepUndo(std::uint64_t offset, std::size_t size)
{
    if (!m_plan->dropUnsyncedOnTear)
        return;
    // Saves the bytes this write will cover; a read cut short at end of file keeps only what
    // existed, and sizeBefore lets stop() cut off any extension.
    std::string old(size, '\0');
    old.resize(m_inner->readAt(offset, old.data(), size));
    m_plan->unsynced.push_back({path(), offset, std::move(old), m_inner->size()});
}

// What the disk holds after the crash: the unsynced writes undone, newest first, each file cut
// back to its size before them.
void FaultyFile::stop()
{
    m_plan->stopped = true;
    for (auto it = m_plan->unsynced.rbegin(); it != m_plan->unsynced.rend(); ++it) {
        // Opens the file directly, without this wrapper, so the stopped flag does not block the
        // rollback; working newest first leaves overlapping ranges holding their oldest bytes.
        auto file = openPosixFile(it->path, OpenMode::ReadWrite);
        file->writeAt(it->offset, it->bytes.data(), it->bytes.size());
        file->truncate(it->sizeBefore);
    }
    m_plan->unsynced.clear();
}

void FaultyFile::writeAt(std::uint64_t offset, const void* data, std::size_t size)
{
    refuseWhenStopped("write");
    // Triggers only when the count equals tearWritesAfter exactly, and the count is raised at
    // once, so the tear happens a single time.
    if (applies() && m_plan->tearWritesAfter >= 0 && m_plan->writes == m_plan->tearWritesAfter) {
        ++m_plan->writes;
        stop();  // what was never synced before the tear is lost; the torn part is on the disk
        if (m_plan->tearAt > 0)
            m_inner->writeAt(offset, data, std::min(size, m_plan->tearAt));
        throwOsError(gencode::kWrite, EIO, path(), "write torn by a crash");
    }
    // Recorded before the failure check, so a half write from shortWrite is undone too if a tear
    // follows.
    keepUndo(offset, size);
    if (applies() && trips(m_plan->writes, m_plan->failWritesAfter)) {
        // A 9-byte write leaves 4 bytes; a 1-byte write leaves none.
        if (m_plan->shortWrite && size > 1)
            m_inner->writeAt(offset, data, size / 2);
        throwOsError(gencode::kWrite, m_plan->writeErrno, path(), "write");
    }
    m_inner->writeAt(offset, data, size);
}

void FaultyFile::truncate(std::uint64_t size)
{
    refuseWhenStopped("truncate");
    if (applies() && trips(m_plan->truncates, m_plan->failTruncatesAfter))
        throwOsError(gencode::kWrite, EIO, path(), "truncate");
    m_inner->truncate(size);
}

void FaultyFile::sync()
{
    refuseWhenStopped("sync");
    if (applies() && trips(m_plan->syncs, m_plan->failSyncsAfter))
        throwOsError(gencode::kWrite, EIO, path(), "sync");
    m_inner->sync();
    // After a sync this file's writes are durable, so only its undo entries are dropped; other
    // files keep theirs.
    std::erase_if(m_plan->unsynced, [&](const FaultPlan::Undo& undo) { return undo.path == path(); });
}

bool FaultyFile::tryLock(std::int64_t offset, std::int64_t length, LockKind kind)
{
    if (applies() && m_plan->beforeLock)
        m_plan->beforeLock();
    return m_inner->tryLock(offset, length, kind);
}

bool FaultyFile::isLockedByOther(std::int64_t offset, std::int64_t length, LockKind kind)
{
    return m_inner->isLockedByOther(offset, length, kind);
}

FileOpener faultyOpener(std::shared_ptr<FaultPlan> plan, FileOpener inner)
{
    return [plan, inner](const std::string& path, OpenMode mode) -> std::unique_ptr<File> {
        // Only matching paths are counted, and a failing open throws before the inner opener runs,
        // so no file is created or truncated.
        if (endsWith(path, plan->pathSuffix) && trips(plan->opens, plan->failOpensAfter))
            throwOsError(mode == OpenMode::Create ? gencode::kCreate : gencode::kOpen, plan->openErrno, path,
                         "open");
        // Every file is wrapped even when the suffix does not match; applies() decides on each
        // call.
        return std::make_unique<FaultyFile>(inner(path, mode), plan);
    };
}

} // namespace bora::dbf::io
