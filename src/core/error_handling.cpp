// SPDX-License-Identifier: MIT
// The installed error reporter, the network-error flag and the end of the program.
#include "core/error_handling.h"

#include "core/ansi.h"

#include <cstdlib>

namespace bora {
namespace {

bool g_networkError = false;

ProgramEnd defaultEnd()
{
    return [] { std::exit(EXIT_FAILURE); };
}

ProgramEnd& programEnd()
{
    static ProgramEnd end = defaultEnd();
    return end;
}

// Without a user to tell, the table decides and the fatal row still ends the program.
ErrorOutcome silentReport(const ErrorInfo& info, const std::source_location& where)
{
    const ErrorOutcome outcome = decideError(info, ERRORMESSAGE(info, where)).outcome;
    if (outcome == ErrorOutcome::Fatal)
        endProgram();
    return outcome;
}

ErrorReporter& reporter()
{
    static ErrorReporter installed = silentReport;
    return installed;
}

ErrorOutcome report(const ErrorInfo& info, const std::source_location& where)
{
    const ErrorOutcome outcome = reporter()(info, where);
    if (outcome == ErrorOutcome::NetworkError)
        g_networkError = true;
    return outcome;
}

// A programming error outside the engine: no subsystem, no codes, the text of the exception.
ErrorInfo programmingError(std::string description)
{
    ErrorInfo info;
    info.description = std::move(description);
    return info;
}

} // namespace

ErrorReporter setErrorReporter(ErrorReporter installed)
{
    ErrorReporter previous = std::move(reporter());
    reporter() = installed ? std::move(installed) : ErrorReporter(silentReport);
    return previous;
}

ErrorOutcome handleError(const Error& error)
{
    return report(error.info(), error.reportedWhere());
}

ErrorOutcome handleCurrentException(std::source_location where)
{
    try {
        throw;
    } catch (const Interruption&) {
        return ErrorOutcome::Interrupt;
    } catch (const Error& e) {
        return handleError(e);
    } catch (const std::exception& e) {
        return report(programmingError(ansi(e.what())), where);
    } catch (...) {
        return report(programmingError("unknown exception"), where);
    }
}

bool networkError()
{
    return g_networkError;
}

void setNetworkError(bool value)
{
    g_networkError = value;
}

ProgramEnd setProgramEnd(ProgramEnd end)
{
    ProgramEnd previous = std::move(programEnd());
    programEnd() = end ? std::move(end) : defaultEnd();
    return previous;
}

void endProgram()
{
    programEnd()();
}

void interruptOperation()
{
    throw Interruption();
}

} // namespace bora
