// SPDX-License-Identifier: MIT
#include "core/error.h"

#include "core/call_site.h"
#include "core/error_policy.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace bora {
namespace {

std::string summary(const ErrorInfo& info)
{
    std::string text = info.subsystem.empty() ? "???" : info.subsystem;
    return text + "/" + std::to_string(info.subCode ? info.subCode : info.genCode) + errorDetails(info);
}

} // namespace

std::string errorDetails(const ErrorInfo& info)
{
    std::string text;
    if (!info.description.empty())
        text += "  " + info.description;
    // The file name takes precedence over the operation; only one of the two is shown.
    if (!info.fileName.empty())
        text += ": " + info.fileName;
    else if (!info.operation.empty())
        text += ": " + info.operation;
    return text;
}

int osCodeFromErrno(int err)
{
    switch (err) {
    case 0: return oscode::kNone;
    case ENOENT: return oscode::kFileNotFound;
    case ENOTDIR: return oscode::kPathNotFound;
    case EACCES:
    case EPERM: return oscode::kAccessDenied;
    case EROFS: return oscode::kWriteProtected;
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ESTALE: return oscode::kNotReady;
    case EIO: return oscode::kGeneralFailure;
    case EAGAIN: return oscode::kLockViolation;
    case ENOSPC:
    case EDQUOT: return oscode::kDiskFull;
    case EMLINK:
    case ENAMETOOLONG: return oscode::kCannotMake;
    // Unmapped errno values come back negated, so they never collide with the positive table
    // codes.
    default: return -err;
    }
}

// The program call site is taken when the Error is built, so it names the outermost operation
// running on the throwing thread at that moment.
Error::Error(ErrorInfo info, std::source_location where)
    : std::runtime_error(summary(info)), m_info(std::move(info)), m_where(where), m_caller(programCallSite())
{
}

const std::source_location& Error::reportedWhere() const
{
    // A call site without line information is passed over in favour of the place where the error
    // was raised.
    if (m_caller && m_caller->line() != 0)
        return *m_caller;
    return m_where;
}

void throwCorrupt(const std::string& fileName, std::uint64_t offset, const std::string& description,
                  std::source_location where)
{
    ErrorInfo info;
    info.subsystem = "DBFCDX";
    // Both codes are set, so either of the decision table's corruption tests finds it.
    info.genCode = gencode::kCorruption;
    info.subCode = subcode::kCorruption;
    info.description = description;
    info.fileName = fileName;
    info.fileOffset = offset;
    throw Error(std::move(info), where);
}

void throwEngineArgument(const std::string& description, const std::string& operation, const std::string& fileName,
                         std::source_location where)
{
    ErrorInfo info;
    info.subsystem = "DBFCDX";
    info.genCode = gencode::kArgument;
    info.description = description;
    info.operation = operation;
    info.fileName = fileName;
    throw Error(std::move(info), where);
}

void throwOsError(int genCode, int err, const std::string& fileName, const std::string& operation,
                  std::source_location where)
{
    ErrorInfo info;
    info.subsystem = "DBFCDX";
    info.genCode = genCode;
    info.osCode = osCodeFromErrno(err);
    // A name whose folder does not exist is a path not found, as the platform reports it.
    if (err == ENOENT && !fileName.empty()) {
        // The error_code keeps is_directory from throwing. An empty folder, as for a bare file
        // name, leaves the code at file not found.
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            info.osCode = oscode::kPathNotFound;
    }
    // The disk-full subsystem code is what the handler's disk-full row tests.
    if (err == ENOSPC || err == EDQUOT)
        info.subCode = subcode::kDiskFull;
    info.description = std::strerror(err);
    info.fileName = fileName;
    info.operation = operation;
    throw Error(std::move(info), where);
}

} // namespace bora
