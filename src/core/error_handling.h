// SPDX-License-Identifier: MIT
// How an error reaches the handler: recovery points, the interruption, the network-error flag and
// the end of the program. The application installs the handler that talks to the user.
#pragma once

#include "core/error_policy.h"

#include <exception>
#include <functional>
#include <source_location>

namespace bora {

// Gives an error its outcome and shows what the outcome asks for. Installed once by the
// application's error handler; without one the decision table decides silently and the fatal
// row ends the program.
using ErrorReporter = std::function<ErrorOutcome(const ErrorInfo& info, const std::source_location& where)>;
// Installs reporter (empty: the silent default) and returns the previous one.
ErrorReporter setErrorReporter(ErrorReporter reporter);

// Hands error to the installed reporter and returns the outcome. The NetworkError outcome also
// sets the network-error flag.
ErrorOutcome handleError(const Error& error);

// Handles the exception in flight (call from a catch block). A bora::Error goes to handleError;
// an Interruption was already shown and gives Interrupt; any other exception is a programming
// error with no subsystem and takes the fatal row, named after the routine at where.
ErrorOutcome handleCurrentException(std::source_location where = std::source_location::current());

// The engine's network-error flag: set when an opening refused by another workstation's mode or
// an append without the append lock was turned into a false result. Cleared by the operation
// that tries again.
[[nodiscard]] bool networkError();
void setNetworkError(bool value);

// What the end of the program does after the fatal message. The start-up installs one that
// closes every table and leaves the process; tests install one that records the call. Returns
// the previous one. By default the process exits with status 1.
using ProgramEnd = std::function<void()>;
ProgramEnd setProgramEnd(ProgramEnd end);

// Ends the program the way the installed ProgramEnd does (after a failed archive check, a
// failed rebuild of the user index, or the fatal row).
void endProgram();

// Interrupts the operation in progress after its failure has already been shown to the user
// (a drive check's message): recovery points abandon the operation without a further message.
class Interruption : public std::exception {
public:
    const char* what() const noexcept override { return "operation interrupted"; }
};
[[noreturn]] void interruptOperation();

// Runs operation as a recovery point: its result, or failure when an error interrupted it (the
// handler has shown its message by then). Whatever the operation opened is closed by its own
// guards while the exception unwinds to here.
template <class R, class F>
R recoverInto(R failure, F&& operation, std::source_location where = std::source_location::current())
{
    try {
        return std::forward<F>(operation)();
    } catch (...) {
        handleCurrentException(where);
        return failure;
    }
}

// recoverInto for operations without a result: true when the operation completed.
template <class F>
bool recover(F&& operation, std::source_location where = std::source_location::current())
{
    try {
        std::forward<F>(operation)();
        return true;
    } catch (...) {
        handleCurrentException(where);
        return false;
    }
}

} // namespace bora
