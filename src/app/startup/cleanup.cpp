// SPDX-License-Identifier: MIT
// Removes the files and folders with temporary names left by earlier runs.
#include "app/startup/cleanup.h"

#include "app/startup/work_folder.h"

#include "data/access/view_files.h"
#include "data/fs/file_system.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

namespace bora::app::startup {
namespace {

namespace stdfs = std::filesystem;
namespace fs = bora::data::fs;

bool hasTempName(const stdfs::directory_entry& entry)
{
    const std::string name = entry.path().filename().string();
    return !name.empty() && name.front() == kTempPrefix;
}

// Deletes the files inside folder until one resists; true when all went.
bool emptyFolder(const stdfs::path& folder)
{
    std::error_code ec;
    for (const stdfs::directory_entry& entry : stdfs::directory_iterator(folder, ec)) {
        if (entry.is_directory(ec))
            continue;
        if (!fs::DELETEFILE(entry.path().string()))
            return false;
    }
    return !ec;
}

// Whether a live run holds the folder (a WorkFolder of a run still going).
bool inUse(const stdfs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// The file a stopped run was writing outside its work folder (an archive being put in place).
void removeFileInProgress(const stdfs::path& folder)
{
    std::ifstream in(folder / kFileInProgressNote, std::ios::binary);
    std::string file;
    if (!std::getline(in, file) || file.empty())
        return;
    // Only a temporary name is ever noted; anything else is not ours to remove.
    const std::string name = stdfs::path(file).filename().string();
    if (!name.empty() && name.front() == kTempPrefix)
        (void)fs::DELETEFILE(file);
}

} // namespace

std::string temporaryFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? std::string(tmp) : std::string("/tmp");
}

void cleanupTemporaryFiles(const std::string& dataFolder, const std::string& tempFolder)
{
    std::error_code ec;
    // View index files may belong to other workstations' live runs: only ended runs' files go.
    data::removeEndedRunViewFiles(dataFolder);
    for (const stdfs::directory_entry& entry : stdfs::directory_iterator(dataFolder, ec)) {
        if (!hasTempName(entry) || !entry.is_regular_file(ec) || data::isViewFileName(entry.path().filename().string()))
            continue;
        const int a = fs::GETFILEATTRIBUTES(entry.path().string());
        if (a >= 0 && (a & (fs::attr::kHidden | fs::attr::kSystem)) == 0)
            (void)fs::DELETEFILE(entry.path().string());
    }
    for (const stdfs::directory_entry& entry : stdfs::directory_iterator(tempFolder, ec)) {
        if (!hasTempName(entry) || !entry.is_directory(ec) || inUse(entry.path()))
            continue;
        removeFileInProgress(entry.path());
        if (emptyFolder(entry.path()))
            (void)fs::REMOVEDIR(entry.path().string());
    }
}

} // namespace bora::app::startup
