// SPDX-License-Identifier: MIT
// Shows the handler's messages, offers the e-mail report and ends the program on fatal errors.
#include "app/errors/error_handler.h"

#include "core/ansi.h"
#include "kit/messages/popmsg.h"
#include "kit/text/text_codec.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include <cstdlib>
#include <typeinfo>

namespace bora::app {
namespace {

bool g_networkError = false;

ProgramEnd& programEnd()
{
    static ProgramEnd end = [] { std::exit(EXIT_FAILURE); };
    return end;
}

std::string programPath()
{
    return QCoreApplication::instance() ? kit::fromQt(QCoreApplication::applicationFilePath()) : std::string();
}

void fatal(const std::string& technical, const std::string& question)
{
    if (kit::POPMSG({.text = question, .mode = 2}))
        QDesktopServices::openUrl(QUrl(kit::toQt(errorReportUrl(programPath(), technical))));
    programEnd()();
}

ErrorOutcome handle(const bora::ErrorInfo& info, const std::source_location& where)
{
    const std::string technical = ERRORMESSAGE(info, where);
    const ErrorDecision decision = decideError(info, technical);
    switch (decision.outcome) {
    case ErrorOutcome::Interrupt:
        kit::POPMSG({.text = decision.message, .mode = 1});
        break;
    case ErrorOutcome::NetworkError:
        g_networkError = true;
        break;
    case ErrorOutcome::DefaultValue:
        break;
    case ErrorOutcome::Fatal:
        fatal(technical, decision.message);
        break;
    }
    return decision.outcome;
}

// A programming error outside the engine: no subsystem, no codes, the text of the exception.
bora::ErrorInfo programmingError(std::string description)
{
    bora::ErrorInfo info;
    info.description = std::move(description);
    return info;
}

} // namespace

ErrorOutcome handleError(const bora::Error& error)
{
    return handle(error.info(), error.where());
}

ErrorOutcome handleCurrentException(std::source_location where)
{
    try {
        throw;
    } catch (const Interruption&) {
        return ErrorOutcome::Interrupt;
    } catch (const bora::Error& e) {
        return handleError(e);
    } catch (const std::exception& e) {
        return handle(programmingError(bora::ansi(e.what())), where);
    } catch (...) {
        return handle(programmingError("unknown exception"), where);
    }
}

void endProgram()
{
    programEnd()();
}

void interruptOperation()
{
    throw Interruption();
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
    programEnd() = end ? std::move(end) : ProgramEnd([] { std::exit(EXIT_FAILURE); });
    return previous;
}

std::string errorReportUrl(const std::string& programPath, const std::string& technicalMessage)
{
    // Every character outside the unreserved set is escaped, so "&", "#" and "%" in the message
    // reach the mail program as themselves; the line breaks become %0D%0A.
    const std::string body = bora::ansiToUtf8(errorReportBody(programPath, technicalMessage));
    const QByteArray encoded = QUrl::toPercentEncoding(QString::fromUtf8(body.data(), qsizetype(body.size())));
    return "mailto:?subject=Rapporto%20di%20errore&body=" + encoded.toStdString();
}

void installErrorHandler()
{
    std::set_terminate([] {
        if (std::current_exception())
            handleCurrentException();
        std::abort();
    });
}

} // namespace bora::app
