// SPDX-License-Identifier: MIT
// The data folder lock on a folder descriptor (flock: one owner per open folder).
#include "data/archive/folder_lock.h"

#include "data/access/busy_box.h"
#include "data/access/lock_wait.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace bora::data {

FolderLock::FolderLock() : m_fd(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    Backoff backoff;
    while (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR))
        pauseBetweenAttempts(backoff.next());
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace bora::data
