// SPDX-License-Identifier: MIT
// A file the engine reads and writes by position, with byte-range locks of its own.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace bora::dbf::io {

enum class LockKind { Shared, Exclusive };

enum class OpenMode {
    ReadOnly,   // the file must exist
    ReadWrite,  // the file must exist
    Create      // read-write; created or truncated to zero
};

// One open file description. Every method that fails for an operating-system reason throws
// bora::Error through throwOsError with the file name and operation; lock refusals are
// ordinary results. Locks belong to this object alone (open-file-description locks): another
// File on the same path, in this process or another, conflicts with them, and they vanish when
// this object is destroyed.
class File {
public:
    virtual ~File() = default;

    virtual const std::string& path() const = 0;

    // Reads up to size bytes at offset; returns how many were read (fewer only at end of file).
    [[nodiscard]] virtual std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t size) = 0;
    // Writes all size bytes at offset, extending the file when needed.
    virtual void writeAt(std::uint64_t offset, const void* data, std::size_t size) = 0;
    virtual std::uint64_t size() = 0;
    virtual void truncate(std::uint64_t size) = 0;
    virtual void sync() = 0;

    // Tries the lock without waiting: true when it is held now. Locking a range this object
    // already holds converts it to the new kind.
    [[nodiscard]] virtual bool tryLock(std::int64_t offset, std::int64_t length, LockKind kind) = 0;
    virtual void unlock(std::int64_t offset, std::int64_t length) = 0;
    // True when some OTHER open file description holds a lock that would conflict with kind.
    [[nodiscard]] virtual bool isLockedByOther(std::int64_t offset, std::int64_t length, LockKind kind) = 0;

    // Retries tryLock until it succeeds or timeout passes; never waits without bound.
    [[nodiscard]] bool waitLock(std::int64_t offset, std::int64_t length, LockKind kind,
                                std::chrono::milliseconds timeout);

    // Reads exactly size bytes at offset; a short read is a damaged file (throwCorrupt with what).
    void readExact(std::uint64_t offset, void* buffer, std::size_t size, const char* what);
};

// Opens a File; the engine takes one so that tests can put a fault-injecting wrapper between.
using FileOpener = std::function<std::unique_ptr<File>(const std::string& path, OpenMode mode)>;

// The real file system: open(2) with O_CLOEXEC, pread/pwrite, fcntl F_OFD_* locks.
std::unique_ptr<File> openPosixFile(const std::string& path, OpenMode mode);

// openPosixFile as a FileOpener.
FileOpener posixOpener();

} // namespace bora::dbf::io
