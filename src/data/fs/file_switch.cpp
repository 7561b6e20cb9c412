// SPDX-License-Identifier: MIT
// The journal of a file switch and the steps that can be run again.
#include "data/fs/file_switch.h"

#include "data/fs/file_system.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace bora::data::fs {
namespace {

namespace stdfs = std::filesystem;

// All three files live in the switch's own folder, and the next three functions build their full
// paths.
constexpr const char* kJournal = "SCAMBIO.TXT";
constexpr const char* kLockFile = "SCAMBIO.LCK";
constexpr const char* kUndoMarker = "SCAMBIO.ANN";
constexpr char kSeparator = '\t';

// The observer is a function-local static, so one observer is shared by every FileSwitch and by
// resumeSwitch.
std::function<void(int)>& stepObserver()
{
    static std::function<void(int)> observer;
    return observer;
}

std::string journalOf(const std::string& folder)
{
    return (stdfs::path(folder) / kJournal).string();
}

std::string undoMarkerOf(const std::string& folder)
{
    return (stdfs::path(folder) / kUndoMarker).string();
}

// Held while a switch runs or is resumed, so that a workstation that finds the journal of
// another one in the middle of its switch waits for it instead of running the steps alongside.
class SwitchLock {
public:
    // F_OFD_SETLKW blocks until the lock is granted and is retried when a signal interrupts it.
    // Because l_len stays 0, the lock covers the whole file. An open-file-description lock also
    // excludes a second SwitchLock in the same process.
    explicit SwitchLock(const std::string& folder)
        : m_fd(::open((stdfs::path(folder) / kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))
    {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        while (m_fd >= 0 && ::fcntl(m_fd, F_OFD_SETLKW, &lock) != 0 && errno == EINTR) {
        }
    }
    // Closing the descriptor releases the lock.
    ~SwitchLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SwitchLock(const SwitchLock&) = delete;
    SwitchLock& operator=(const SwitchLock&) = delete;

private:
    int m_fd;
};

bool exists(const std::string& path)
{
    std::error_code ec;
    // symlink_status makes a dangling symbolic link count as existing. An error counts as absent.
    return stdfs::exists(stdfs::symlink_status(path, ec));
}

// Flushes a file or a folder (its entries) to disk.
bool flush(const std::string& path)
{
    // fsync on a folder's descriptor makes its renames and deletions durable.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool done = ::fsync(fd) == 0;
    ::close(fd);
    return done;
}

std::string folderOf(const std::string& path)
{
    const stdfs::path parent = stdfs::path(path).parent_path();
    // A bare file name has no parent, so "." is returned and the current folder is the one
    // flushed.
    return parent.empty() ? std::string(".") : parent.string();
}

// A complete copy under a name that appears only once the copy is whole.
bool copyWhole(const std::string& source, const std::string& destination)
{
    // On any failure the ".PART" file is deleted, so a retry starts clean and destination never
    // shows a partial copy.
    const std::string part = destination + ".PART";
    if (!COPYFILE(source, part) || !flush(part) || ::rename(part.c_str(), destination.c_str()) != 0) {
        ::unlink(part.c_str());
        return false;
    }
    return flush(folderOf(destination));
}

bool keepStep(const std::string& file, const std::string& backup)
{
    // An existing backup means an earlier run already kept the file. A missing file means there is
    // nothing to keep.
    if (exists(backup) || !exists(file))
        return true;
    // A hard link is made without copying, and a later rename over file does not change what
    // backup holds.
    if (::link(file.c_str(), backup.c_str()) == 0)
        return flush(folderOf(backup));
    return copyWhole(file, backup);
}

bool moveStep(const std::string& source, const std::string& destination)
{
    // A missing source means an earlier run already renamed it.
    if (!exists(source))
        return true;
    return ::rename(source.c_str(), destination.c_str()) == 0 && flush(folderOf(destination));
}

bool copyStep(const std::string& source, const std::string& destination)
{
    if (!exists(source))
        return true;
    // Only destination is flushed, because the copy changes a file's content rather than a folder
    // entry.
    return COPYFILE(source, destination) && flush(destination);
}

bool removeStep(const std::string& file)
{
    // A file that is already gone counts as removed, so repeating the step succeeds.
    return (::unlink(file.c_str()) == 0 || errno == ENOENT) && flush(folderOf(file));
}

// Undoing a move puts the new file back where it came from; the kept old file then returns by
// undoing its keep. Both can be run again: each looks at what is still to be undone.
bool unmoveStep(const std::string& source, const std::string& destination)
{
    // The file is moved back only when the source name is free and destination still exists.
    // Otherwise the step is already undone or never ran.
    if (exists(source) || !exists(destination))
        return true;
    return ::rename(destination.c_str(), source.c_str()) == 0 && flush(folderOf(source)) &&
           flush(folderOf(destination));
}

bool unkeepStep(const std::string& file, const std::string& backup)
{
    if (!exists(backup))
        return true;
    // Renaming backup over file brings back the file as it was before the switch.
    return ::rename(backup.c_str(), file.c_str()) == 0 && flush(folderOf(file));
}

} // namespace

FileSwitch::FileSwitch(std::string folder, std::string label) : m_folder(std::move(folder)), m_label(std::move(label)) {}

void FileSwitch::keep(const std::string& file, const std::string& backup, const std::string& failure)
{
    // Adding a step only records it; nothing touches the disk until run.
    m_steps.push_back({"keep", file, backup, failure});
}

void FileSwitch::move(const std::string& source, const std::string& destination, const std::string& failure)
{
    m_steps.push_back({"move", source, destination, failure});
}

void FileSwitch::copy(const std::string& source, const std::string& destination, const std::string& failure)
{
    m_steps.push_back({"copy", source, destination, failure});
}

void FileSwitch::remove(const std::string& file, const std::string& failure)
{
    m_steps.push_back({"remove", file, {}, failure});
}

void FileSwitch::setStepObserver(std::function<void(int)> observer)
{
    stepObserver() = std::move(observer);
}

bool FileSwitch::run()
{
    std::error_code ec;
    // Errors are ignored here. A folder that cannot be created then makes the journal write below
    // fail.
    stdfs::create_directories(m_folder, ec);
    SwitchLock lock(m_folder);
    // What the steps move or copy must be on disk before the journal promises it.
    for (const Step& step : m_steps)
        if ((step.kind == "move" || step.kind == "copy") && exists(step.source) && !flush(step.source)) {
            m_failed = step.message;
            return false;
        }
    const std::string journal = journalOf(m_folder);
    const std::string part = journal + ".PART";
    {
        // The journal's first line is the label. Each following line holds kind, source,
        // destination and message, separated by tabs.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << m_label << '\n';
        for (const Step& step : m_steps)
            out << step.kind << kSeparator << step.source << kSeparator << step.destination << kSeparator
                << step.message << '\n';
        if (!out.flush()) {
            // The journal names no single failing step, so the first step's message is reported.
            m_failed = m_steps.empty() ? std::string() : m_steps.front().message;
            return false;
        }
    }
    // The journal appears whole or not at all: a run stopped before this line changed nothing.
    if (!flush(part) || ::rename(part.c_str(), journal.c_str()) != 0 || !flush(m_folder)) {
        m_failed = m_steps.empty() ? std::string() : m_steps.front().message;
        return false;
    }
    return runSteps();
}

bool FileSwitch::runSteps()
{
    int number = 0;
    for (const Step& step : m_steps) {
        // A kind other than the first three runs as a remove.
        const bool done = step.kind == "keep"   ? keepStep(step.source, step.destination)
                          : step.kind == "move" ? moveStep(step.source, step.destination)
                          : step.kind == "copy" ? copyStep(step.source, step.destination)
                                                : removeStep(step.source);
        if (!done) {
            m_failed = step.message;
            return false;
        }
        if (stepObserver())
            stepObserver()(++number);
    }
    // Sources of copies are deleted only after every step succeeded, so a resumed run still finds
    // them to copy again. Failures to delete are ignored.
    for (const Step& step : m_steps)
        if (step.kind == "copy")
            ::unlink(step.source.c_str());
    ::unlink(journalOf(m_folder).c_str());
    flush(m_folder);
    return true;
}

bool FileSwitch::undoSteps()
{
    // From here on the switch goes back, also when it is resumed after a stop.
    const std::string marker = undoMarkerOf(m_folder);
    // The marker is created and made durable before anything is undone. If the undo stops,
    // resumeSwitch sees the marker and continues the undo instead of running the steps forward.
    if (!exists(marker)) {
        const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        ::close(fd);
        if (!flush(m_folder))
            return false;
    }
    int number = 0;
    // Reverse order matters for a keep of file followed by a move of new onto file. The move is
    // undone first (file goes back to new), and then the keep renames backup to file.
    for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step) {
        const bool done = step->kind == "keep"   ? unkeepStep(step->source, step->destination)
                          : step->kind == "move" ? unmoveStep(step->source, step->destination)
                                                 : true;
        // On failure the journal and the marker stay, so the switch remains pending as an undo.
        if (!done)
            return false;
        if (stepObserver())
            stepObserver()(--number);
    }
    ::unlink(journalOf(m_folder).c_str());
    ::unlink(marker.c_str());
    flush(m_folder);
    return true;
}

bool FileSwitch::undo()
{
    SwitchLock lock(m_folder);
    return undoSteps();
}

bool FileSwitch::readJournal()
{
    // A missing journal gives false and leaves m_steps untouched.
    std::ifstream in(journalOf(m_folder), std::ios::binary);
    if (!in)
        return false;
    std::string line;
    // The first line is the label; the steps read below are appended to m_steps.
    std::getline(in, m_label);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Step step;
        std::getline(fields, step.kind, kSeparator);
        std::getline(fields, step.source, kSeparator);
        std::getline(fields, step.destination, kSeparator);
        // The message takes the rest of the line, tabs included.
        std::getline(fields, step.message);
        m_steps.push_back(step);
    }
    return true;
}

std::vector<std::string> pendingSwitchTargets(const std::string& folder)
{
    std::vector<std::string> targets;
    FileSwitch pending(folder);
    if (!pending.readJournal())
        return targets;
    for (const FileSwitch::Step& step : pending.m_steps)
        targets.push_back(step.kind == "move" || step.kind == "copy" ? step.destination : step.source);
    return targets;
}

bool switchPending(const std::string& folder)
{
    // Only the journal counts, so an undo marker alone is not a pending switch.
    return exists(journalOf(folder));
}

std::string pendingSwitchLabel(const std::string& folder)
{
    std::ifstream in(journalOf(folder), std::ios::binary);
    std::string label;
    // With no journal the read fails and the label stays empty.
    std::getline(in, label);
    return label;
}

bool resumeSwitch(const std::string& folder, std::string* failedMessage, bool undoable, SwitchEnd* end)
{
    if (end)
        *end = SwitchEnd::Finished;
    if (!switchPending(folder))
        return true;
    // The journal is read again under the lock, because another workstation may have finished the
    // switch meanwhile. In that case readJournal fails and true is returned.
    SwitchLock lock(folder);
    FileSwitch pending(folder);
    if (!pending.readJournal())
        return true;
    // The marker means an undo had begun, so the steps are not run forward again.
    const bool undoing = exists(undoMarkerOf(folder));
    if (!undoing && pending.runSteps())
        return true;
    if (failedMessage)
        *failedMessage = pending.m_failed;
    // The journal stays, so the next start retries the switch.
    if (!undoable && !undoing)
        return false;
    // A switch that can go back is undone when it cannot be finished (or when its undo had begun).
    if (!pending.undoSteps())
        return false;
    if (end)
        *end = SwitchEnd::Undone;
    return true;
}

} // namespace bora::data::fs
