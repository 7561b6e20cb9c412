// SPDX-License-Identifier: MIT
// Shows the handler's messages, offers the e-mail report and ends the program on fatal errors.
#include "app/errors/error_handler.h"

#include "core/ansi.h"
#include "kit/barrier/qt_barrier.h"
#include "kit/messages/popmsg.h"
#include "kit/text/text_codec.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include <cstdlib>

namespace bora::app {
namespace {

std::string programPath()
{
    return QCoreApplication::instance() ? kit::fromQt(QCoreApplication::applicationFilePath()) : std::string();
}

void fatal(const std::string& technical, const std::string& question)
{
    if (kit::POPMSG({.text = question, .mode = 2}))
        QDesktopServices::openUrl(QUrl(kit::toQt(errorReportUrl(programPath(), technical))));
    endProgram();
}

} // namespace

ErrorOutcome reportError(const bora::ErrorInfo& info, const std::source_location& where)
{
    const std::string technical = ERRORMESSAGE(info, where);
    const ErrorDecision decision = decideError(info, technical);
    switch (decision.outcome) {
    case ErrorOutcome::Interrupt:
        kit::POPMSG({.text = decision.message, .mode = 1});
        break;
    case ErrorOutcome::NetworkError:
    case ErrorOutcome::DefaultValue:
        break;
    case ErrorOutcome::Fatal:
        fatal(technical, decision.message);
        break;
    }
    return decision.outcome;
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
    setErrorReporter(reportError);
    kit::setBarrierHandler([](const std::source_location& where) { (void)handleCurrentException(where); });
    std::set_terminate([] {
        if (std::current_exception())
            handleCurrentException();
        std::abort();
    });
}

} // namespace bora::app
