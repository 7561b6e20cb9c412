// SPDX-License-Identifier: MIT
// File and folder operations over POSIX calls.
#include "data/fs/file_system.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace bora::data::fs {
namespace {

// A "user." attribute can be set by the file's owner without privileges.
constexpr const char* kAttributeName = "user.bora.attributes";
// kWriteBits collects the write bits of owner, group and others; read-only means none of them is
// set.
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// The hidden and system bits kept in the extended attribute; 0 when there is none.
int storedAttributes(const std::string& file)
{
    char buffer[16] = {};
    // One byte is kept free so the zeroed buffer stays terminated for atoi. Bits other than hidden
    // and system are masked off, so "7" gives 6.
    const ssize_t n = getxattr(file.c_str(), kAttributeName, buffer, sizeof buffer - 1);
    if (n <= 0)
        return 0;
    return std::atoi(buffer) & (attr::kHidden | attr::kSystem);
}

bool storeAttributes(const std::string& file, int bits)
{
    // Writing 0 removes the attribute. An attribute that is already absent (ENODATA) counts as
    // success.
    if (bits == 0)
        return removexattr(file.c_str(), kAttributeName) == 0 || errno == ENODATA;
    const std::string text = std::to_string(bits);
    return setxattr(file.c_str(), kAttributeName, text.data(), text.size(), 0) == 0;
}

// The hidden and system bits travel with a copy, as the platform copies a file's attributes.
bool copyStoredAttributes(int in, int out)
{
    char buffer[16] = {};
    const ssize_t n = ::fgetxattr(in, kAttributeName, buffer, sizeof buffer - 1);
    if (n > 0)
        return ::fsetxattr(out, kAttributeName, buffer, static_cast<size_t>(n), 0) == 0;
    // A source without the attribute clears any old one on destination. A file system without
    // extended attributes (ENOTSUP) is accepted only in this case.
    return ::fremovexattr(out, kAttributeName) == 0 || errno == ENODATA || errno == ENOTSUP;
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { if (m_fd >= 0) ::close(m_fd); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // close hands ownership back so the destructor does not close the descriptor twice. It also
    // reports close's own result.
    bool close() { const int fd = m_fd; m_fd = -1; return ::close(fd) == 0; }

private:
    int m_fd;
};

bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write is treated as failure so the loop cannot spin forever.
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool copyContents(int in, int out)
{
    static constexpr ssize_t kBlock = 1 << 20;
    std::string buffer(kBlock, '\0');
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), kBlock);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!writeAll(out, buffer.data(), n))
            return false;
        // Events are processed only when a Qt application object exists.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
}

} // namespace

bool COPYFILE(const std::string& source, const std::string& destination)
{
    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    // Only regular files are copied; folders and devices are refused.
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Opened without truncating: a destination that is the source under another name would be
    // emptied before a byte was read. Such a copy is refused, as the platform refuses it.
    Fd out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, st.st_mode & 07777));
    struct stat target {};
    // The same device and inode mean destination is the source under another name.
    if (out.get() < 0 || ::fstat(out.get(), &target) != 0 || (target.st_dev == st.st_dev && target.st_ino == st.st_ino))
        return false;
    if (::ftruncate(out.get(), 0) != 0 || !copyContents(in.get(), out.get()))
        return false;
    // The attributes before the permissions: a read-only copy takes no extended attribute.
    if (!copyStoredAttributes(in.get(), out.get()))
        return false;
    // UTIME_OMIT leaves the access time alone; only the last-write time comes from the source.
    const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    if (::futimens(out.get(), times) != 0 || ::fchmod(out.get(), st.st_mode & 07777) != 0)
        return false;
    // The close result is returned because a write error can surface only at close.
    return out.close();
}

bool MOVEFILE(const std::string& oldName, const std::string& newName)
{
    // RENAME_NOREPLACE refuses an existing newName in the same call that renames, so no check can
    // race it.
    return ::renameat2(AT_FDCWD, oldName.c_str(), AT_FDCWD, newName.c_str(), RENAME_NOREPLACE) == 0;
}

bool CREATEDIR(const std::string& folder)
{
    // The mode 0777 is reduced by the process umask.
    return ::mkdir(folder.c_str(), 0777) == 0;
}

bool REMOVEDIR(const std::string& folder)
{
    return ::rmdir(folder.c_str()) == 0;
}

bool DELETEFILE(const std::string& file)
{
    return ::unlink(file.c_str()) == 0;
}

std::int64_t DISKFREESPACE(const std::string& path)
{
    struct statvfs st {};
    if (::statvfs(path.empty() ? "." : path.c_str(), &st) != 0)
        return -1;
    // Free blocks are counted in fragment-size units (f_frsize).
    return static_cast<std::int64_t>(st.f_bfree) * static_cast<std::int64_t>(st.f_frsize);
}

std::string FULLNAME(const std::string& file)
{
    std::error_code ec;
    // absolute does not need the file to exist. lexically_normal removes "." and ".." without
    // resolving links.
    const std::filesystem::path full = std::filesystem::absolute(file, ec);
    return ec ? std::string() : full.lexically_normal().string();
}

int GETFILEATTRIBUTES(const std::string& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return -1;
    int bits = storedAttributes(file);
    if ((st.st_mode & kWriteBits) == 0)
        bits |= attr::kReadOnly;
    if (S_ISDIR(st.st_mode))
        bits |= attr::kDirectory;
    // A file with no bits set reports kNormal. For example, mode 0444 with stored "2" gives 3.
    return bits == 0 ? attr::kNormal : bits;
}

bool SETFILEATTRIBUTES(const std::string& file, int attributes)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return false;
    const bool readOnly = (attributes & attr::kReadOnly) != 0;
    // Clearing read-only adds only the owner's write bit, and only when no write bit is set, so
    // 0444 becomes 0644.
    const mode_t mode = readOnly ? (st.st_mode & ~kWriteBits) : ((st.st_mode & kWriteBits) ? st.st_mode : st.st_mode | S_IWUSR);
    if (mode != st.st_mode && ::chmod(file.c_str(), mode & 07777) != 0)
        return false;
    const int wanted = attributes & (attr::kHidden | attr::kSystem);
    // Storing is skipped when nothing changes. With wanted 0 and no attribute this succeeds even
    // where extended attributes are unsupported.
    return wanted == storedAttributes(file) || storeAttributes(file, wanted);
}

void SETHIDDEN(const std::string& file)
{
    // A missing file (-1) is ignored. The other bits are passed back unchanged.
    const int a = GETFILEATTRIBUTES(file);
    if (a >= 0 && !(a & attr::kHidden))
        (void)SETFILEATTRIBUTES(file, a | attr::kHidden);
}

void CLEARHIDDEN(const std::string& file)
{
    const int a = GETFILEATTRIBUTES(file);
    if (a >= 0 && (a & attr::kHidden))
        (void)SETFILEATTRIBUTES(file, a & ~attr::kHidden);
}

void CLEARREADONLY(const std::string& file)
{
    const int a = GETFILEATTRIBUTES(file);
    if (a >= 0 && (a & attr::kReadOnly))
        (void)SETFILEATTRIBUTES(file, a & ~attr::kReadOnly);
}

bool SETFILEDATETIME(const std::string& source, const std::string& destination)
{
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0)
        return false;
    const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    // Both stat and utimensat follow symbolic links.
    return ::utimensat(AT_FDCWD, destination.c_str(), times, 0) == 0;
}

bool fileExists(const std::string& name)
{
    struct stat st {};
    // Folders and other non-regular entries give false.
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool syncToDisk(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool done = ::fsync(fd) == 0;
    ::close(fd);
    return done;
}

} // namespace bora::data::fs
