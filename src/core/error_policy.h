// SPDX-License-Identifier: MIT
// The decision table of the error handler: which outcome an error has and which text it shows.
#pragma once

#include "core/error.h"

#include <source_location>
#include <string>
#include <string_view>

namespace bora {

enum class ErrorOutcome {
    Interrupt,    // information box with the message, then the operation is abandoned
    NetworkError, // silent: the operation returns false and the network-error flag is set
    DefaultValue, // silent: the failed computation yields its default (0 for a division)
    Fatal         // technical message, offer of the e-mail report, end of the program
};

struct ErrorDecision {
    ErrorOutcome outcome = ErrorOutcome::Fatal;
    int row = 14;         // the row of the decision table that applied, 1 to 14
    std::string message;  // ANSI text with ";" line breaks; empty for the silent outcomes
};

// The tail of the first part of an error's texts (the exception's own and ERRORMESSAGE):
// "  description" when there is one, then ": file name", or ": operation" when there is no file.
std::string errorDetails(const ErrorInfo& info);

// Applies the handler's table in order; the first row that matches decides. The file name of
// the error is shown in upper case. technicalMessage is the text of ERRORMESSAGE for the error,
// used by rows 10 and 14.
[[nodiscard]] ErrorDecision decideError(const bora::ErrorInfo& info, std::string_view technicalMessage);

// The technical message: "Error "/"Warning ", subsystem (or "???") "/" subsystem code (or "???"),
// two blanks and the description, ": " and the file name or else the operation, then
// ";Function: " routine "  Line: " line taken from where.
[[nodiscard]] std::string ERRORMESSAGE(const bora::ErrorInfo& info, const std::source_location& where);
// For an error: the routine is the program routine that issued the table operation in which the
// error was raised (bora::Error::reportedWhere), so that engine helpers are not named.
[[nodiscard]] std::string ERRORMESSAGE(const bora::Error& error);

// The question of row 14: the technical message followed by ";;Inviare rapporto di errore via email?".
[[nodiscard]] std::string errorReportQuestion(std::string_view technicalMessage);

// The body of the e-mail report, as the mail program shows it: "Applicazione: " + program path,
// an empty line, then the technical message with each ";" turned into a line break (CR LF).
[[nodiscard]] std::string errorReportBody(std::string_view programPath, std::string_view technicalMessage);

// Upper case of ANSI text, the way file names are shown: ASCII letters and the accented
// Windows-1252 letters.
[[nodiscard]] std::string upperAnsi(std::string_view text);

// The routine's own name out of a compiler-made function signature: "bora::data::DBOPEN" out of
// "void bora::data::DBOPEN(bool, ...)".
[[nodiscard]] std::string routineName(std::string_view signature);

} // namespace bora
