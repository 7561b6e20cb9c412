// SPDX-License-Identifier: MIT
// The temporary work folder of a run, locked with flock on its own descriptor.
#include "app/startup/work_folder.h"

#include "app/startup/cleanup.h"
#include "data/fs/file_system.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace bora::app::startup {

WorkFolder::WorkFolder(const std::string& label)
{
    // The six X's are what mkdtemp replaces with a unique suffix, and the DEL prefix is what the
    // clean-up of a later start looks for in the temporary folder.
    std::string pattern = (std::filesystem::path(temporaryFolder()) / (std::string(1, kTempPrefix) + label + "_XXXXXX")).string();
    // mkdtemp writes the chosen name back into its argument, so it gets a writable, NUL-terminated
    // copy of the pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        return;
    m_path = name.data();
    m_fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The lock lives on m_fd for the object's whole life; inUse() in another start's clean-up
    // cannot take it and skips the folder. When the lock is refused, m_fd goes back to -1 and
    // ready() reports false.
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

WorkFolder::~WorkFolder()
{
    if (m_path.empty())
        return;
    std::error_code ec;
    // Errors are ignored here; whatever remains is left to the clean-up of a later start.
    std::filesystem::remove_all(m_path, ec);
    if (m_fd >= 0)
        ::close(m_fd);
}

bool WorkFolder::noteFileInProgress(const std::string& file)
{
    const std::string note = (std::filesystem::path(m_path) / kFileInProgressNote).string();
    const std::string part = note + ".PART";
    {
        // The note is written under a ".PART" name and renamed only after a sync, so the clean-up
        // finds either no note or a complete one.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << data::fs::FULLNAME(file);
        if (!out.flush())
            return false;
    }
    // Syncing the folder after the rename makes the new name itself last through a crash.
    return data::fs::syncToDisk(part) && std::rename(part.c_str(), note.c_str()) == 0 && data::fs::syncToDisk(m_path);
}

} // namespace bora::app::startup
