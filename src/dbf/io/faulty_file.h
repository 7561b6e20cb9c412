// SPDX-License-Identifier: MIT
// A File wrapper for tests that makes chosen reads, writes, syncs or truncations fail.
#pragma once

#include "dbf/io/file.h"

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bora::dbf::io {

// What to break. Counters count calls on every file opened through the same plan whose path
// ends with pathSuffix (empty: every file). A negative "after" never fails; 0 fails the next
// call, 1 lets one call through first, and so on. Once triggered a fault stays on until the
// test changes the plan.
struct FaultPlan {
    std::string pathSuffix;
    int failWritesAfter = -1;
    int writeErrno = ENOSPC;
    bool shortWrite = true;  // write half of the bytes before failing, as a full disk does
    int failReadsAfter = -1;
    int readErrno = EIO;
    int failSyncsAfter = -1;
    int failTruncatesAfter = -1;
    int failOpensAfter = -1;
    int openErrno = EACCES;
    // A crash in the middle of a write: the write counted by tearWritesAfter (counted with the
    // others, as failWritesAfter) puts only its first tearAt bytes in the file and throws; from
    // then on the station counts as stopped: every later write, sync and truncation through the
    // plan, on any file, fails without touching anything.
    int tearWritesAfter = -1;
    std::size_t tearAt = 0;
    // With the tear, the earlier writes that were never synced are lost too (a power cut rather
    // than a killed process): each file of the plan goes back to what its last sync left, but
    // for the torn part of the last write.
    bool dropUnsyncedOnTear = false;
    bool stopped = false;
    // Runs before each size query: lets a test make another station act between two reads.
    std::function<void()> beforeSize;
    // Runs before each lock attempt: lets another station act between two locked operations.
    std::function<void()> beforeLock;

    int writes = 0;
    int reads = 0;
    int syncs = 0;
    int truncates = 0;
    int opens = 0;

    // The bytes each unsynced write replaced (kept only with dropUnsyncedOnTear).
    struct Undo {
        std::string path;
        std::uint64_t offset;
        std::string bytes;
        std::uint64_t sizeBefore;
    };
    std::vector<Undo> unsynced;
};

class FaultyFile final : public File {
public:
    FaultyFile(std::unique_ptr<File> inner, std::shared_ptr<FaultPlan> plan);

    const std::string& path() const override { return m_inner->path(); }
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t size) override;
    void writeAt(std::uint64_t offset, const void* data, std::size_t size) override;
    std::uint64_t size() override;
    void truncate(std::uint64_t size) override;
    void sync() override;
    bool tryLock(std::int64_t offset, std::int64_t length, LockKind kind) override;
    void unlock(std::int64_t offset, std::int64_t length) override { m_inner->unlock(offset, length); }
    bool isLockedByOther(std::int64_t offset, std::int64_t length, LockKind kind) override;

private:
    bool applies() const;
    void refuseWhenStopped(const char* operation);
    void keepUndo(std::uint64_t offset, std::size_t size);
    void stop();

    std::unique_ptr<File> m_inner;
    std::shared_ptr<FaultPlan> m_plan;
};

// Opens through inner and wraps every file in a FaultyFile that follows plan.
FileOpener faultyOpener(std::shared_ptr<FaultPlan> plan, FileOpener inner = posixOpener());

} // namespace bora::dbf::io
