// SPDX-License-Identifier: MIT
// Drive checks over the data folder's file system.
#include "data/access/drive_checks.h"

#include "data/fs/file_system.h"
#include "data/user/user_interface.h"

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace bora::data {
namespace {

// Every check reports through the user interface's message box.
void inform(const char* text)
{
    user().message(text);
}

} // namespace

std::string currentDrive()
{
    // When the current folder cannot be read, "." stands for it.
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::string(".") : here.string();
}

bool ISREADY(const std::string& drive, bool message)
{
    if (drive.empty())
        return true;
    // Opening the folder touches the medium the way changing into it would.
    const int fd = ::open(drive.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The descriptor is only a probe and is closed at once.
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // Callers pass message false to test readiness without a box.
    if (message)
        inform("Disco non pronto.");
    return false;
}

bool ISFULL(const std::string& drive, std::int64_t minimum)
{
    if (drive.empty())
        return false;
    // A drive that is not ready counts as full; ISREADY has already shown its message.
    if (!ISREADY(drive))
        return true;
    const std::int64_t free = fs::DISKFREESPACE(drive);
    // Exactly minimum is enough: with 8192, 8192 free bytes pass and 8191 fail.
    if (free >= minimum)
        return false;
    inform("Spazio su disco insufficiente.");
    return true;
}

bool ISPROTECTED(const std::string& drive)
{
    if (drive.empty())
        return false;
    if (!ISREADY(drive))
        return true;
    // The probe file goes straight into the folder, is closed and then unlinked.
    const std::string probe = (std::filesystem::path(drive) / (std::string(8, '\x7F') + "." + std::string(3, '\x7F'))).string();
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // Any failure to create the probe, whatever its cause, is reported as write protection.
    if (fd < 0) {
        inform("Disco protetto da scrittura.");
        return true;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
}

} // namespace bora::data
