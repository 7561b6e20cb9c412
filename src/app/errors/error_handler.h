// SPDX-License-Identifier: MIT
// The application's error handler: every run-time error ends here and gets its outcome, shown
// to the user.
#pragma once

#include "core/error_handling.h"

#include <string>

namespace bora::app {

// Shows what the decision table asks for and returns the outcome:
// - Interrupt: the message as an information box; the caller abandons its operation.
// - NetworkError: no message (the flag is set by the caller of the reporter).
// - DefaultValue: nothing; the caller takes the default result.
// - Fatal: the technical message with the question "Inviare rapporto di errore via email?"; on OK
//   the mail program is asked to open the report; then the program ends (see setProgramEnd).
ErrorOutcome reportError(const bora::ErrorInfo& info, const std::source_location& where);

// The mailto: address of the error report for the technical message; programPath is the full
// path of the program file.
[[nodiscard]] std::string errorReportUrl(const std::string& programPath, const std::string& technicalMessage);

// Installs the handler for the whole run: reportError as the error reporter of every recovery
// point and of the kit's barrier between Qt and the program, and an exception that no recovery
// catches goes through it (fatal row) instead of ending the process silently.
void installErrorHandler();

} // namespace bora::app
