// SPDX-License-Identifier: MIT
// Removes the files and folders with temporary names left by earlier runs.
#include "app/startup/cleanup.h"

#include "data/access/view_files.h"
#include "data/fs/file_system.h"

#include <cstdlib>
#include <filesystem>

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
        if (!hasTempName(entry) || !entry.is_directory(ec))
            continue;
        if (emptyFolder(entry.path()))
            (void)fs::REMOVEDIR(entry.path().string());
    }
}

} // namespace bora::app::startup
