// SPDX-License-Identifier: MIT
// The run's mark for view index files, held by a lock on its run file, and the removal of the
// view files that ended runs left behind.
#include "data/access/view_files.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bora::data {
namespace {

namespace stdfs = std::filesystem;

constexpr std::string_view kPrefix = "\x7FVIEW";
constexpr std::string_view kIndexExtension = ".NTX";
constexpr std::string_view kRunExtension = ".RUN";
constexpr int kMarksPerProcess = 100;

// The mark this run uses in one folder, and the descriptor that holds its run file locked.
struct Run {
    stdfs::path folder;
    std::string mark;
    int fd = -1;
};

Run& run()
{
    static Run current;
    return current;
}

std::string runFileName(const std::string& mark)
{
    return std::string(kPrefix) + mark + std::string(kRunExtension);
}

std::string indexFileName(const std::string& mark, int areaNumber)
{
    return std::string(kPrefix) + mark + "_" + std::to_string(areaNumber) + std::string(kIndexExtension);
}

// An exclusive open-file-description lock on the first byte: it lasts as long as the descriptor,
// so it ends with the process however the process ends.
bool lockFirstByte(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool sameFile(int fd, const stdfs::path& file)
{
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::stat(file.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

enum class Take { Taken, InUse, Impossible };

// Creates (or opens) a run file and locks it. A run file is removed only by a cleanup that holds
// its lock, so the file locked must still be the one under the name: else the cleanup removed it
// between the open and the lock, and the file is made again.
Take takeRunFile(const stdfs::path& file, int& fd)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return Take::Impossible;
        if (!lockFirstByte(fd)) {
            ::close(fd);
            fd = -1;
            return Take::InUse;
        }
        if (sameFile(fd, file))
            return Take::Taken;
        ::close(fd);
        fd = -1;
    }
    return Take::InUse;
}

void forgetRun()
{
    Run& r = run();
    if (r.fd >= 0)
        ::close(r.fd);
    r = Run{};
}

// The run's mark in the current folder, taken on first use there.
const std::string& markHere()
{
    std::error_code ec;
    const stdfs::path folder = stdfs::current_path(ec);
    Run& r = run();
    if (!r.mark.empty() && r.folder == folder && r.fd >= 0)
        return r.mark;
    forgetRun();
    const std::string pid = std::to_string(::getpid());
    for (int k = 0; k < kMarksPerProcess; ++k) {
        const std::string mark = k == 0 ? pid : pid + "-" + std::to_string(k);
        int fd = -1;
        const Take taken = takeRunFile(folder / runFileName(mark), fd);
        if (taken == Take::Taken) {
            r = Run{folder, mark, fd};
            return r.mark;
        }
        if (taken == Take::Impossible)
            break;
    }
    // A folder that takes no run file (read-only, for instance) takes no view file either: the
    // process id alone names the file whose building then fails with its own message.
    r = Run{folder, pid, -1};
    return r.mark;
}

// The mark of a view file name: what lies between the prefix and the last "_" of an index file,
// or before the extension of a run file; empty for other names.
std::string markOf(std::string_view name, bool& runFile)
{
    runFile = false;
    if (!name.starts_with(kPrefix))
        return {};
    std::string_view rest = name.substr(kPrefix.size());
    if (rest.ends_with(kRunExtension)) {
        runFile = true;
        return std::string(rest.substr(0, rest.size() - kRunExtension.size()));
    }
    if (!rest.ends_with(kIndexExtension))
        return {};
    const std::size_t underscore = rest.rfind('_');
    return underscore == std::string_view::npos ? std::string() : std::string(rest.substr(0, underscore));
}

bool isOwnMark(const stdfs::path& folder, const std::string& mark)
{
    const Run& r = run();
    std::error_code ec;
    return r.fd >= 0 && mark == r.mark && stdfs::equivalent(folder, r.folder, ec);
}

} // namespace

std::string viewIndexFile(int areaNumber)
{
    return indexFileName(markHere(), areaNumber);
}

void removeViewIndexFile(int areaNumber)
{
    const Run& r = run();
    if (r.mark.empty())
        return;
    std::error_code ignored;
    stdfs::remove(r.folder / indexFileName(r.mark, areaNumber), ignored);
}

void removeRunViewFiles()
{
    Run& r = run();
    if (r.mark.empty())
        return;
    std::error_code ec;
    const std::string own = std::string(kPrefix) + r.mark + "_";
    for (const stdfs::directory_entry& entry : stdfs::directory_iterator(r.folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(own) && name.ends_with(kIndexExtension))
            stdfs::remove(entry.path(), ec);
    }
    if (r.fd >= 0)
        stdfs::remove(r.folder / runFileName(r.mark), ec);
    forgetRun();
}

void removeEndedRunViewFiles(const std::string& folder)
{
    std::map<std::string, std::vector<stdfs::path>> indexFiles; // by mark; "" for names of no run
    std::error_code ec;
    for (const stdfs::directory_entry& entry : stdfs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        bool runFile = false;
        const std::string mark = markOf(name, runFile);
        if (runFile)
            indexFiles[mark];
        else if (name.starts_with(kPrefix) && name.ends_with(kIndexExtension))
            indexFiles[mark].push_back(entry.path());
    }
    for (const auto& [mark, files] : indexFiles) {
        if (!mark.empty() && isOwnMark(folder, mark))
            continue;
        // The run file is looked for even when the listing missed it: a run makes it before its
        // first view file, perhaps while the folder was being read.
        int fd = -1;
        const stdfs::path runFile = stdfs::path(folder) / runFileName(mark);
        if (!mark.empty()) {
            fd = ::open(runFile.c_str(), O_RDWR | O_CLOEXEC);
            if (fd >= 0 && !lockFirstByte(fd)) {
                ::close(fd); // a live run holds it
                continue;
            }
        }
        for (const stdfs::path& file : files)
            stdfs::remove(file, ec);
        if (fd >= 0) {
            // Removed while locked, so that no run can take this file between the test and now.
            stdfs::remove(runFile, ec);
            ::close(fd);
        }
    }
}

bool isViewFileName(std::string_view name)
{
    return name.starts_with(kPrefix);
}

} // namespace bora::data
