// SPDX-License-Identifier: MIT
// The handler as the person sees it: messages, the report question, the mail and the end.
#include "app/errors/error_handler.h"

#include "support/scripted_user.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace bora::app {
namespace {

// Installs the handler once during static initialisation, before any test runs.
const bool g_installed = [] {
    installErrorHandler();
    return true;
}();

// Receives the mailto: addresses the handler asks the desktop to open.
class MailCatcher : public QObject {
    Q_OBJECT
public:
    // Takes over mailto URLs for the lifetime of this object, so the handler's mail lands in urls
    // instead of a mail program.
    MailCatcher() { QDesktopServices::setUrlHandler("mailto", this, "open"); }
    ~MailCatcher() override { QDesktopServices::unsetUrlHandler("mailto"); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// Records the end of the program instead of leaving the process, and stops the operation there.
struct EndRecorder {
    struct Ended {};
    // Replaces the program's end with a counter that throws Ended. handleError then unwinds into
    // EXPECT_THROW instead of leaving the process, and the previous end is restored on
    // destruction.
    EndRecorder() { m_previous = setProgramEnd([this] { ++count; throw Ended{}; }); }
    ~EndRecorder() { setProgramEnd(m_previous); }
    int count = 0;
    ProgramEnd m_previous;
};

bora::Error ioError(int genCode, int osCode, const char* file, bool canDefault = false)
{
    bora::ErrorInfo info;
    info.subsystem = "DBFCDX";
    info.genCode = genCode;
    info.osCode = osCode;
    info.fileName = file;
    info.canDefault = canDefault;
    return bora::Error(info);
}

// Closes what it opened when the exception passes, like every table guard.
struct Guard {
    bool* closed;
    ~Guard() { *closed = true; }
};

// An Interrupt shows its message, runs the guard's destructor and skips the rest of the lambda, so
// recoverInto returns the fallback -1. Without an error, the lambda's 7 comes back.
TEST(recoverInto, InterruptShowsMessageUnwindsGuardsAndReturnsFailure)
{
    test::ScriptedUser user;
    user.expectMessage("Impossibile aprire il file CLIENTI.DBF.", QMessageBox::Ok, "Attenzione");
    bool closed = false;
    bool reachedEnd = false;
    const int result = recoverInto(-1, [&] {
        Guard guard{&closed};
        throw ioError(bora::gencode::kOpen, bora::oscode::kFileNotFound, "clienti.dbf");
        reachedEnd = true;
        return 7;
    });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(reachedEnd);
    EXPECT_TRUE(user.done());
    EXPECT_EQ(recoverInto(-1, [] { return 7; }), 7);
}

// A sharing violation and an append lock, both with canDefault, show nothing and set the network
// flag. A zero division also shows nothing, leaves the flag clear and returns the fallback -1.0.
TEST(recoverInto, SilentOutcomesShowNothing)
{
    test::ScriptedUser user; // any message fails the test
    setNetworkError(false);
    EXPECT_FALSE(recover([] {
        throw ioError(bora::gencode::kOpen, bora::oscode::kSharingViolation, "CLIENTI.DBF", true);
    }));
    EXPECT_TRUE(networkError());
    setNetworkError(false);
    EXPECT_FALSE(recover([] { throw ioError(bora::gencode::kAppendLock, 0, "CLIENTI.DBF", true); }));
    EXPECT_TRUE(networkError());
    setNetworkError(false);
    EXPECT_EQ(recoverInto(-1.0, []() -> double { throw ioError(bora::gencode::kZeroDivision, 0, ""); }), -1.0);
    EXPECT_FALSE(networkError());
}

// The fatal message is ERRORMESSAGE's text, with each ';' turned into a line break, followed by
// the report question. Ok opens a mail with no recipient. Its body is the application path, a
// blank line, then the same text with CRLF line breaks. Then the program ends once.
TEST(handleError, FatalErrorOffersTheReportAndEndsTheProgramOnOk)
{
    MailCatcher mail;
    EndRecorder end;
    test::ScriptedUser user;
    bora::ErrorInfo info;
    info.subsystem = "EXPR";
    info.genCode = bora::gencode::kNoFunction;
    info.subCode = 1001;
    info.description = "Undefined function & more";
    info.operation = "PIPPO";
    const bora::Error error(info);
    const std::string technical = ERRORMESSAGE(error);
    user.expectMessage(test::qt(technical + ";;Inviare rapporto di errore via email?").replace(';', '\n'),
                       QMessageBox::Ok);
    EXPECT_THROW(handleError(error), EndRecorder::Ended);
    EXPECT_EQ(end.count, 1);
    ASSERT_EQ(mail.urls.size(), 1);
    const QUrl url = mail.urls.front();
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_TRUE(url.path().isEmpty()); // no recipient
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Rapporto di errore");
    const QString body = query.queryItemValue("body", QUrl::FullyDecoded);
    EXPECT_EQ(body, "Applicazione: " + QCoreApplication::applicationFilePath() + "\r\n\r\n" +
                        test::qt(technical).replace(";", "\r\n"));
    EXPECT_TRUE(body.contains("Undefined function & more: PIPPO\r\nFunction: "));
}

// A standard exception shows as an error with unknown codes, its what() text, and the function and
// line captured at `here`. Cancel ends the program without sending mail.
TEST(handleError, FatalErrorEndsTheProgramOnCancelWithoutMail)
{
    MailCatcher mail;
    EndRecorder end;
    test::ScriptedUser user;
    const std::source_location here = std::source_location::current();
    try {
        throw std::logic_error("vector::at");
    } catch (...) {
        user.expectMessage(QString("Error ?\?\?/?\?\?  vector::at\nFunction: %1  Line: %2\n\nInviare rapporto di errore via email?")
                               .arg(QString::fromStdString(routineName(here.function_name())))
                               .arg(here.line()),
                           QMessageBox::Cancel);
        EXPECT_THROW(handleCurrentException(here), EndRecorder::Ended);
    }
    EXPECT_EQ(end.count, 1);
    EXPECT_TRUE(mail.urls.isEmpty());
    EXPECT_TRUE(user.done());
}

} // namespace
} // namespace bora::app

#include "error_handler_test.moc"
