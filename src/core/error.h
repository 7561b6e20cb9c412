// SPDX-License-Identifier: MIT
// The one exception type of the system: it carries what the error handler needs to decide
// an error's outcome (message and interruption, network error, default value, or the end).
#pragma once

#include <cstdint>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>

namespace bora {

enum class Severity { Warning, Error };

// General codes: the kind of error, independent of the subsystem that raised it.
namespace gencode {
inline constexpr int kZeroDivision = 5;
inline constexpr int kOpen = 21;       // a file could not be opened
inline constexpr int kCorruption = 32; // damaged table or index
inline constexpr int kAppendLock = 40; // the append lock was not obtained
inline constexpr int kCreate = 20;
inline constexpr int kRead = 22;
inline constexpr int kWrite = 23;
inline constexpr int kSyntax = 31;     // expression text that does not compile
inline constexpr int kNoVariable = 14; // a name that the expression language does not know
inline constexpr int kNoFunction = 12;
inline constexpr int kArgument = 1;    // wrong argument type or count
inline constexpr int kLock = 41;
inline constexpr int kAutomation = 1001;
} // namespace gencode

// Subsystem codes the handler looks at.
namespace subcode {
inline constexpr int kCorruption = 1012;
inline constexpr int kDiskFull = 2016;
} // namespace subcode

// Operating-system conditions, numbered as the handler's table numbers them. The engine maps
// errno to these with osCodeFromErrno so that the handler stays platform-neutral.
namespace oscode {
inline constexpr int kNone = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kWriteProtected = 19;
inline constexpr int kNotReady = 21;
inline constexpr int kSectorNotFound = 27;
inline constexpr int kGeneralFailure = 31;
inline constexpr int kSharingViolation = 32;
inline constexpr int kLockViolation = 33;
inline constexpr int kDiskFull = 112;
inline constexpr int kCannotMake = 82;
} // namespace oscode

// ENOENT -> file not found (throwOsError makes it path not found when the file's folder is
// missing), ENOTDIR -> path not found, EACCES/EPERM -> access denied,
// EROFS -> write protected, ENODEV/ENXIO/ENOMEDIUM/ESTALE -> not ready, EIO -> general failure,
// EAGAIN/EWOULDBLOCK -> lock violation, ENOSPC/EDQUOT -> disk full, EMLINK/ENAMETOOLONG ->
// cannot make directory entry; anything else is passed through as its negated errno.
int osCodeFromErrno(int err);

struct ErrorInfo {
    Severity severity = Severity::Error;
    std::string subsystem;   // "DBFCDX", "EXPR", "BORA"...; empty when none
    int genCode = 0;
    int subCode = 0;
    int osCode = 0;
    std::string description;
    std::string fileName;
    std::string operation;
    bool canDefault = false;
    std::optional<std::uint64_t> fileOffset; // where a corruption was seen
};

class Error : public std::runtime_error {
public:
    explicit Error(ErrorInfo info, std::source_location where = std::source_location::current());

    const ErrorInfo& info() const { return m_info; }
    // Where the error was raised.
    const std::source_location& where() const { return m_where; }
    // The routine the error report names: the program routine that issued the table operation
    // in which the error was raised (see ProgramCallSite), else where the error was raised.
    // Routines without line information are passed over.
    const std::source_location& reportedWhere() const;

private:
    ErrorInfo m_info;
    std::source_location m_where;
    std::optional<std::source_location> m_caller;
};

// A damaged file: general code 32, subsystem code 1012, the file and the offset of the defect.
[[noreturn]] void throwCorrupt(const std::string& fileName, std::uint64_t offset, const std::string& description,
                               std::source_location where = std::source_location::current());

// A wrong argument to the table engine (a bad structure, a value of the wrong type, a key that
// does not fit its index): general code kArgument, subsystem "DBFCDX".
[[noreturn]] void throwEngineArgument(const std::string& description, const std::string& operation = {},
                                      const std::string& fileName = {},
                                      std::source_location where = std::source_location::current());

// A failed system call on a file: the errno is mapped with osCodeFromErrno.
[[noreturn]] void throwOsError(int genCode, int err, const std::string& fileName, const std::string& operation,
                               std::source_location where = std::source_location::current());

} // namespace bora
