// SPDX-License-Identifier: MIT
// The handler's decision table, the technical message and the report body.
#include "core/error_policy.h"

#include <gtest/gtest.h>

namespace bora {
namespace {

using bora::ErrorInfo;
namespace gencode = bora::gencode;
namespace oscode = bora::oscode;
namespace subcode = bora::subcode;

// Builds an ErrorInfo under subsystem DBFCDX for file clienti.dbf. canDefault is false unless
// passed, so the rows that need the NetworkError outcome must pass true.
ErrorInfo info(int genCode, int subCode, int osCode, bool canDefault = false)
{
    ErrorInfo e;
    e.subsystem = "DBFCDX";
    e.genCode = genCode;
    e.subCode = subCode;
    e.osCode = osCode;
    e.canDefault = canDefault;
    e.fileName = "clienti.dbf";
    return e;
}

// One expected decision: the label used by SCOPED_TRACE, the input, and the outcome, table row and
// message decideError must return.
struct Row {
    const char* name;
    ErrorInfo error;
    ErrorOutcome outcome;
    int row;
    std::string message;
};

TEST(decideError, FirstMatchingRowDecides)
{
    // A marker technical text. Row 10 must return it unchanged, and row 14 must return it followed
    // by ";;" and the email question.
    const std::string tech = "TECH";
    // Rows overlap on purpose to pin down precedence. kWrite with kDiskFull and kAccessDenied
    // gives row 5, not 6. kOpen with kAccessDenied gives row 6 even with canDefault. A sharing
    // violation reaches row 12 only with canDefault and otherwise falls to row 14. A lock
    // violation on open is not treated as sharing. The file name shows upper-cased, so clienti.dbf
    // becomes CLIENTI.DBF.
    const Row rows[] = {
        {"not ready", info(gencode::kOpen, 0, oscode::kNotReady), ErrorOutcome::Interrupt, 1,
         "Disco CLIENTI.DBF non pronto."},
        {"sector", info(gencode::kRead, 0, oscode::kSectorNotFound), ErrorOutcome::Interrupt, 2,
         "Disco CLIENTI.DBF non formattato."},
        {"general failure", info(gencode::kRead, 0, oscode::kGeneralFailure), ErrorOutcome::Interrupt, 2,
         "Disco CLIENTI.DBF non formattato."},
        {"write protected", info(gencode::kWrite, subcode::kDiskFull, oscode::kWriteProtected),
         ErrorOutcome::Interrupt, 3, "Disco CLIENTI.DBF protetto da scrittura."},
        {"directory full", info(gencode::kCreate, 0, oscode::kCannotMake), ErrorOutcome::Interrupt, 4,
         "Directory CLIENTI.DBF piena."},
        {"disk full beats access denied", info(gencode::kWrite, subcode::kDiskFull, oscode::kAccessDenied),
         ErrorOutcome::Interrupt, 5, "Spazio sul disco CLIENTI.DBF insufficiente."},
        {"access denied beats sharing", info(gencode::kOpen, 0, oscode::kAccessDenied, true),
         ErrorOutcome::Interrupt, 6, "Impossibile accedere al file CLIENTI.DBF."},
        {"path", info(gencode::kOpen, 0, oscode::kPathNotFound), ErrorOutcome::Interrupt, 7,
         "Percorso CLIENTI.DBF non trovato."},
        {"file", info(gencode::kOpen, 0, oscode::kFileNotFound, true), ErrorOutcome::Interrupt, 8,
         "Impossibile aprire il file CLIENTI.DBF."},
        {"corrupt by subcode", info(gencode::kRead, subcode::kCorruption, 0), ErrorOutcome::Interrupt, 9,
         "Il file CLIENTI.DBF risulta corrotto."},
        {"corrupt by gencode", info(gencode::kCorruption, 0, 0), ErrorOutcome::Interrupt, 9,
         "Il file CLIENTI.DBF risulta corrotto."},
        {"automation", info(gencode::kAutomation, 0, 0), ErrorOutcome::Interrupt, 10, tech},
        {"zero division", info(gencode::kZeroDivision, 0, 0), ErrorOutcome::DefaultValue, 11, ""},
        {"sharing", info(gencode::kOpen, 0, oscode::kSharingViolation, true), ErrorOutcome::NetworkError, 12,
         ""},
        {"sharing without default", info(gencode::kOpen, 0, oscode::kSharingViolation, false),
         ErrorOutcome::Fatal, 14, tech + ";;Inviare rapporto di errore via email?"},
        {"append lock", info(gencode::kAppendLock, 0, oscode::kLockViolation, true), ErrorOutcome::NetworkError,
         13, ""},
        {"append lock without default", info(gencode::kAppendLock, 0, 0, false), ErrorOutcome::Fatal, 14,
         tech + ";;Inviare rapporto di errore via email?"},
        {"unknown function", info(gencode::kNoFunction, 0, 0), ErrorOutcome::Fatal, 14,
         tech + ";;Inviare rapporto di errore via email?"},
        {"lock violation is no sharing violation", info(gencode::kOpen, 0, oscode::kLockViolation, true),
         ErrorOutcome::Fatal, 14, tech + ";;Inviare rapporto di errore via email?"},
    };
    for (const Row& r : rows) {
        // All rows run in one loop, so the label tells which row failed.
        SCOPED_TRACE(r.name);
        const ErrorDecision d = decideError(r.error, tech);
        EXPECT_EQ(d.outcome, r.outcome);
        EXPECT_EQ(d.row, r.row);
        EXPECT_EQ(d.message, r.message);
    }
}

TEST(decideError, FileNameIsUpperCasedIncludingAccentedLetters)
{
    ErrorInfo e = info(gencode::kOpen, 0, oscode::kFileNotFound);
    // Upper-casing goes beyond ASCII: the Windows-1252 byte 0xE0 must become 0xC0, while '/' and
    // the extension pass through.
    e.fileName = "dir/citt\xE0.dbf"; // "città" in Windows-1252
    EXPECT_EQ(decideError(e, "").message, "Impossibile aprire il file DIR/CITT\xC0.DBF.");
}

TEST(ERRORMESSAGE, BuildsEachPartInOrder)
{
    // One location serves all three calls, so each expected text ends with this line's number and
    // this test body's routine name.
    const std::source_location here = std::source_location::current();
    const std::string line = std::to_string(here.line());
    // This is the test body's signature with return type and parameters removed, spelling the
    // unnamed namespace as std::source_location gives it.
    const std::string fn = ";Function: bora::{anonymous}::ERRORMESSAGE_BuildsEachPartInOrder_Test::TestBody";

    ErrorInfo full = info(gencode::kOpen, 1012, 0);
    full.description = "Corruption detected";
    full.operation = "DBUSEAREA";
    // Trace: "DBFCDX/1012", then two spaces and the description, then ": " and the file name. The
    // operation is left out when a file name is present.
    EXPECT_EQ(ERRORMESSAGE(full, here), "Error DBFCDX/1012  Corruption detected: clienti.dbf" + fn + "  Line: " + line);

    ErrorInfo bare;
    bare.severity = bora::Severity::Warning;
    bare.operation = "DBAPPEND";
    EXPECT_EQ(ERRORMESSAGE(bare, here), "Warning ?\?\?/?\?\?: DBAPPEND" + fn + "  Line: " + line);

    ErrorInfo nothing;
    // A default ErrorInfo prints "Error" with unknown codes and nothing else before the function
    // and line.
    EXPECT_EQ(ERRORMESSAGE(nothing, here), "Error ?\?\?/?\?\?" + fn + "  Line: " + line);
}

TEST(ERRORMESSAGE, NamesTheRoutineThatRaisedTheError)
{
    int line = 0;
    try {
        // __LINE__ + 1 is the line of the throwCorrupt call, which the thrown Error must carry as
        // its origin.
        line = __LINE__ + 1;
        // The expected text shows throwCorrupt reporting under DBFCDX/1012 with the given
        // description and file. The 0x1200 argument does not appear in it.
        bora::throwCorrupt("CLIENTI.NTX", 0x1200, "bad node");
    } catch (const bora::Error& e) {
        // The one-argument form takes the location stored in the Error, so it names the routine
        // that called throwCorrupt, not the catch site.
        const std::string text = ERRORMESSAGE(e);
        EXPECT_EQ(text, "Error DBFCDX/1012  bad node: CLIENTI.NTX;Function: "
                        "bora::{anonymous}::ERRORMESSAGE_NamesTheRoutineThatRaisedTheError_Test::TestBody"
                        "  Line: " + std::to_string(line));
    }
    EXPECT_NE(line, 0);
}

TEST(routineName, DropsReturnTypeAndParameters)
{
    // The return type is dropped even when it holds spaces and nested template brackets. A name
    // without return type or parameters comes back unchanged.
    EXPECT_EQ(routineName("void bora::data::DBOPEN(bool, const std::string&)"), "bora::data::DBOPEN");
    EXPECT_EQ(routineName("std::vector<std::basic_string<char> > f::g(int)"), "f::g");
    EXPECT_EQ(routineName("main"), "main");
}

TEST(errorReportBody, TurnsSemicolonsIntoLineBreaks)
{
    // The body opens with "Applicazione: " and the executable path, then a blank line. Each ';'
    // becomes CRLF, and '&' is left as it is.
    EXPECT_EQ(errorReportBody("/usr/bin/bora", "Error A&B/1;Function: f  Line: 3"),
              "Applicazione: /usr/bin/bora\r\n\r\nError A&B/1\r\nFunction: f  Line: 3");
}

} // namespace
} // namespace bora
