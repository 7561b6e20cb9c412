// SPDX-License-Identifier: MIT
// The decision table of the error handler and the technical message.
#include "core/error_policy.h"

namespace bora {
namespace {

using bora::ErrorInfo;
namespace gencode = bora::gencode;
namespace oscode = bora::oscode;
namespace subcode = bora::subcode;

// An Interrupt outcome with its row number and the message to show.
ErrorDecision interrupt(int row, std::string message)
{
    return {ErrorOutcome::Interrupt, row, std::move(message)};
}

// Rows 1 to 9: disk and file conditions that show a plain message and interrupt.
bool decideDiskAndFile(const ErrorInfo& info, const std::string& file, ErrorDecision& out)
{
    // The tests run in row order and the first match wins. A failure that carries kAccessDenied
    // together with the disk-full subsystem code takes row 5, and a corruption reaches row 9 only
    // when its OS code matches none of the earlier rows.
    const int os = info.osCode;
    if (os == oscode::kNotReady)
        out = interrupt(1, "Disco " + file + " non pronto.");
    else if (os == oscode::kSectorNotFound || os == oscode::kGeneralFailure)
        out = interrupt(2, "Disco " + file + " non formattato.");
    else if (os == oscode::kWriteProtected)
        out = interrupt(3, "Disco " + file + " protetto da scrittura.");
    else if (os == oscode::kCannotMake)
        out = interrupt(4, "Directory " + file + " piena.");
    else if (info.subCode == subcode::kDiskFull)
        out = interrupt(5, "Spazio sul disco " + file + " insufficiente.");
    else if (os == oscode::kAccessDenied)
        out = interrupt(6, "Impossibile accedere al file " + file + ".");
    else if (os == oscode::kPathNotFound)
        out = interrupt(7, "Percorso " + file + " non trovato.");
    else if (os == oscode::kFileNotFound)
        out = interrupt(8, "Impossibile aprire il file " + file + ".");
    else if (info.subCode == subcode::kCorruption || info.genCode == gencode::kCorruption)
        out = interrupt(9, "Il file " + file + " risulta corrotto.");
    else
        return false;
    return true;
}

} // namespace

ErrorDecision decideError(const ErrorInfo& info, std::string_view technicalMessage)
{
    ErrorDecision out;
    // The file name is shown in capitals. The disk and file rows take precedence over every
    // general code tested below.
    if (decideDiskAndFile(info, upperAnsi(info.fileName), out))
        return out;
    if (info.genCode == gencode::kAutomation)
        return interrupt(10, std::string(technicalMessage));
    // Zero division asks for a default value and has no message to show.
    if (info.genCode == gencode::kZeroDivision)
        return {ErrorOutcome::DefaultValue, 11, {}};
    // The network-error rows apply only when the raising operation allows a default result;
    // otherwise the same error falls through to the fatal row.
    if (info.genCode == gencode::kOpen && info.osCode == oscode::kSharingViolation && info.canDefault)
        return {ErrorOutcome::NetworkError, 12, {}};
    if (info.genCode == gencode::kAppendLock && info.canDefault)
        return {ErrorOutcome::NetworkError, 13, {}};
    // Anything unmatched, including a programming error with no subsystem, is fatal and asks
    // whether to send the report.
    return {ErrorOutcome::Fatal, 14, errorReportQuestion(technicalMessage)};
}

std::string ERRORMESSAGE(const ErrorInfo& info, const std::source_location& where)
{
    // Segments are joined with ';', which errorReportBody turns into line breaks.
    std::string text = info.severity == bora::Severity::Warning ? "Warning " : "Error ";
    text += info.subsystem.empty() ? "???" : info.subsystem;
    text += info.subCode != 0 ? "/" + std::to_string(info.subCode) : "/???";
    text += errorDetails(info);
    text += ";Function: " + routineName(where.function_name());
    text += "  Line: " + std::to_string(where.line());
    return text;
}

std::string ERRORMESSAGE(const bora::Error& error)
{
    return ERRORMESSAGE(error.info(), error.reportedWhere());
}

std::string errorReportQuestion(std::string_view technicalMessage)
{
    // The double ';' leaves a blank line before the question once the message is split at its
    // semicolons.
    return std::string(technicalMessage) + ";;Inviare rapporto di errore via email?";
}

std::string errorReportBody(std::string_view programPath, std::string_view technicalMessage)
{
    std::string body = "Applicazione: ";
    body += programPath;
    body += "\r\n\r\n";
    // Each ';' becomes a CRLF, so "A;B" yields "A\r\nB".
    for (char c : technicalMessage) {
        if (c == ';')
            body += "\r\n";
        else
            body += c;
    }
    return body;
}

std::string upperAnsi(std::string_view text)
{
    std::string out(text);
    // Works byte for byte, so the result keeps the text's length. "a.dbf" gives "A.DBF", and bytes
    // outside the listed ranges stay as they are.
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 'a' && b <= 'z')
            c = static_cast<char>(b - 32);
        else if (b >= 0xE0 && b <= 0xFE && b != 0xF7)
            c = static_cast<char>(b - 32);
        else if (b == 0x9A || b == 0x9C || b == 0x9E)
            c = static_cast<char>(b - 16);
        else if (b == 0xFF)
            c = static_cast<char>(0x9F);
    }
    return out;
}

std::string routineName(std::string_view signature)
{
    // Everything from the first '(' is cut, so "void bora::Table::append(bool)" becomes "void
    // bora::Table::append" before the return type is removed.
    std::string_view name = signature.substr(0, signature.find('('));
    // The return type, when the compiler writes one, ends at the last blank outside template
    // brackets.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A blank inside template brackets, as in "bora::Wrap<const char*>::run", belongs to the
        // name and does not move the start.
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (name[i] == ' ' && depth == 0)
            start = i + 1;
    }
    // With no blank outside brackets, the whole text before '(' is the name; "void
    // bora::Table::append(bool)" ends as "bora::Table::append".
    return std::string(name.substr(start));
}

} // namespace bora
