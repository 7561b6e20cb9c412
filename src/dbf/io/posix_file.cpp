// SPDX-License-Identifier: MIT
// POSIX implementation of File: pread/pwrite and fcntl F_OFD_SETLK/F_OFD_GETLK.
#include "dbf/io/posix_file.h"

#include "core/error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bora::dbf::io {
namespace {

// Offsets are absolute (SEEK_SET); in POSIX a length of 0 would mean up to the end of the file and
// beyond.
struct flock makeLock(short type, std::int64_t offset, std::int64_t length)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(offset);
    lock.l_len = static_cast<off_t>(length);
    lock.l_pid = 0;  // required by F_OFD_* commands
    return lock;
}

} // namespace

PosixFile::PosixFile(std::string path, OpenMode mode) : m_path(std::move(path))
{
    // O_CLOEXEC keeps the descriptor, and with it this description's locks, from being inherited
    // by programs started with exec.
    int flags = O_CLOEXEC;
    switch (mode) {
    case OpenMode::ReadOnly: flags |= O_RDONLY; break;
    case OpenMode::ReadWrite: flags |= O_RDWR; break;
    case OpenMode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    // An open interrupted by a signal is retried rather than reported.
    do {
        // 0666 is further reduced by the process umask.
        m_fd = ::open(m_path.c_str(), flags, 0666);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        throwOsError(mode == OpenMode::Create ? gencode::kCreate : gencode::kOpen, errno, m_path, "open");
}

PosixFile::~PosixFile()
{
    // Closing the only descriptor of this open description releases all its OFD locks.
    if (m_fd >= 0)
        ::close(m_fd);
}

std::size_t PosixFile::readAt(std::uint64_t offset, void* buffer, std::size_t size)
{
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        // pread leaves the shared file position alone; a partial read continues at offset + done
        // until size bytes are in.
        const ssize_t n = ::pread(m_fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwOsError(gencode::kRead, errno, m_path, "read");
        }
        // End of file: the short count is returned, and readExact turns it into a corruption
        // error.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void PosixFile::writeAt(std::uint64_t offset, const void* data, std::size_t size)
{
    const auto* in = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        // pwrite may write fewer bytes than asked, so the loop resumes after the part already
        // written.
        const ssize_t n = ::pwrite(m_fd, in + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwOsError(gencode::kWrite, errno, m_path, "write");
        }
        done += static_cast<std::size_t>(n);
    }
}

std::uint64_t PosixFile::size()
{
    struct stat st {};
    // Uses fstat on the descriptor, so the size is that of the open file even if its path has
    // since been renamed.
    if (::fstat(m_fd, &st) != 0)
        throwOsError(gencode::kRead, errno, m_path, "stat");
    return static_cast<std::uint64_t>(st.st_size);
}

void PosixFile::truncate(std::uint64_t size)
{
    if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0)
        throwOsError(gencode::kWrite, errno, m_path, "truncate");
}

void PosixFile::sync()
{
    // fdatasync flushes the data plus the metadata needed to read it back, such as the size, but
    // not timestamps.
    if (::fdatasync(m_fd) != 0)
        throwOsError(gencode::kWrite, errno, m_path, "sync");
}

bool PosixFile::tryLock(std::int64_t offset, std::int64_t length, LockKind kind)
{
    struct flock lock = makeLock(kind == LockKind::Shared ? F_RDLCK : F_WRLCK, offset, length);
    // F_OFD_SETLK never blocks; POSIX allows a conflict to be reported as either EAGAIN or EACCES,
    // so both mean "held by someone else".
    while (::fcntl(m_fd, F_OFD_SETLK, &lock) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EACCES)
            return false;
        throwOsError(gencode::kLock, errno, m_path, "lock");
    }
    return true;
}

void PosixFile::unlock(std::int64_t offset, std::int64_t length)
{
    struct flock lock = makeLock(F_UNLCK, offset, length);
    while (::fcntl(m_fd, F_OFD_SETLK, &lock) != 0) {
        // Retries only on EINTR; any other failure is thrown.
        if (errno != EINTR)
            throwOsError(gencode::kLock, errno, m_path, "unlock");
    }
}

bool PosixFile::isLockedByOther(std::int64_t offset, std::int64_t length, LockKind kind)
{
    struct flock lock = makeLock(kind == LockKind::Shared ? F_RDLCK : F_WRLCK, offset, length);
    // F_OFD_GETLK ignores this description's own locks and sets l_type to F_UNLCK when nothing
    // else conflicts.
    if (::fcntl(m_fd, F_OFD_GETLK, &lock) != 0)
        throwOsError(gencode::kLock, errno, m_path, "test lock");
    return lock.l_type != F_UNLCK;
}

std::unique_ptr<File> openPosixFile(const std::string& path, OpenMode mode)
{
    return std::make_unique<PosixFile>(path, mode);
}

FileOpener posixOpener()
{
    return [](const std::string& path, OpenMode mode) { return openPosixFile(path, mode); };
}

} // namespace bora::dbf::io
