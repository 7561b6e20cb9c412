// SPDX-License-Identifier: MIT
// The application's error handler: every run-time error ends here and gets its outcome.
#pragma once

#include "app/errors/error_policy.h"

#include <exception>
#include <functional>
#include <source_location>
#include <string>

namespace bora::app {

// Shows what the decision table asks for and returns the outcome:
// - Interrupt: the message as an information box; the caller abandons its operation.
// - NetworkError: sets the network-error flag, no message.
// - DefaultValue: nothing; the caller takes the default result.
// - Fatal: the technical message with the question "Inviare rapporto di errore via email?"; on OK
//   the mail program is asked to open the report; then the program ends (see setProgramEnd).
ErrorOutcome handleError(const bora::Error& error);

// Handles the exception in flight (call from a catch block). A bora::Error goes to handleError;
// any other exception is a programming error with no subsystem and takes the fatal row, named
// after the routine at where.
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

// The mailto: address of the error report for the technical message; programPath is the full
// path of the program file.
[[nodiscard]] std::string errorReportUrl(const std::string& programPath, const std::string& technicalMessage);

// Installs the handler for the whole run: an exception that no recovery catches goes through
// the handler (fatal row) instead of ending the process silently.
void installErrorHandler();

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

} // namespace bora::app
