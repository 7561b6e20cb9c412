// SPDX-License-Identifier: MIT
// Exporting invoices and credit notes from a real data folder: the file and its record, the
// question of a second export, a deferred invoice's delivery notes, a refusal that writes nothing,
// and four processes exporting overlapping sets: every document once, every name distinct, the
// counter equal to the files.
#include "documents/einvoice/einvoice_export.h"

#include "data/access/current_workspace.h"
#include "data/access/opened_tables.h"
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema_names.h"
#include "documents/document_folder.h"
#include "sales/credit_notes/credit_note_kind.h"
#include "sales/invoices/invoice_kind.h"

#include <QDir>
#include <QFile>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace bora::documents::einvoice {
namespace {

using test::Record;
using dbf::workspace::WorkArea;

// The schema folder is fixed at build time and passed to each Exporter.
constexpr const char* kSchema = BORA_FATTURAPA_DIR;

class EinvoiceExport : public test::DocumentFolder {
protected:
    void SetUp() override
    {
        DocumentFolder::SetUp();
        // The extension tables are set up on top of the base archive; the puts below write AZIENDA
        // and CLIENTIFE by name.
        ASSERT_TRUE(data::checkExtensionTables());
        // The output folder must exist before an export; one test removes it so that writing the
        // file fails.
        ASSERT_TRUE(QDir().mkpath(out()));
        // The file names expected below start with IT followed by this number.
        put("AZIENDA", {{{"PARTIVA", bora::Value("01234567897")}, {"DENOMIN", bora::Value("Ditta Rossi Srl")},
                         {"INDIRIZZO", bora::Value("Via Emilia 12")}, {"CAP", bora::Value("43121")},
                         {"COMUNE", bora::Value("Parma")}, {"NAZIONE", bora::Value("IT")}, {"REGIME", bora::Value("RF01")},
                         {"TRASMID", bora::Value("01234567897")}}});
        put(data::tables::CLIENTI, {{{"CLIENTE", bora::Value("Bianchi")}, {"RAGSOC1", bora::Value("Bianchi Spa")}}});
        // The customer's e-invoice row carries the recipient code; a customer without such a row
        // is refused, as ARefusedDocumentWritesNothing shows.
        put("CLIENTIFE", {{{"CODICE", bora::Value("         1")}, {"CLIENTE", bora::Value("Bianchi")},
                           {"CODDEST", bora::Value("ABC1234")}}});
    }

    QString out() const { return m_dir.filePath(QStringLiteral("fatture")); }

    // Invoices 1..count of January 2026 to Bianchi, each with one row of count x 1.00 at 22 %.
    void invoices(int count, const char* customer = "Bianchi")
    {
        std::vector<Record> headers;
        std::vector<Record> rows;
        for (int n = 1; n <= count; ++n) {
            // The day is 1 + n % 28, so invoice 1 is dated 2 January and invoice 2 is dated 3
            // January, and for 30 invoices the values wrap (28 gives 1 January, 30 gives 3
            // January). ACCOMP true yields the TD01 type checked below; the deferred test sets it
            // false and expects TD24.
            headers.push_back({{"NUMERO", bora::Value(double(n))}, {"DATA", bora::Value(*bora::Date::fromYmd(2026, 1, 1 + n % 28))},
                               {"CLIENTE", bora::Value(customer)}, {"RAGSOC1", bora::Value("Bianchi Spa")},
                               {"INDIRIZZO", bora::Value("Via Roma 1")}, {"CITTA", bora::Value("Milano")},
                               {"CAP", bora::Value("20121")}, {"PARTIVA", bora::Value("09876543217")},
                               {"PAGAMENTO", bora::Value("30 giorni data fattura FM")}, {"ALIQIVA", bora::Value(22.0)},
                               {"ACCOMP", bora::Value(true)}});
            char code[16];
            // %10d right-aligns the number in ten characters, so n = 2 gives "         2". This is
            // the padded code under which put numbers the matching header.
            std::snprintf(code, sizeof code, "%10d", n);
            rows.push_back({{"FATTURA", bora::Value(code)}, {"QUANTITA", bora::Value(double(n))},
                            {"DESCRIZ", bora::Value("Vite M3")}, {"UNITA", bora::Value("Pz")},
                            {"PREZZO", bora::Value(1.0)}, {"ALIQIVA", bora::Value(22.0)}});
        }
        put(data::tables::FATTCLI, headers);
        put(data::tables::FATTCLID, rows);
    }

    // Exports invoice number of the header table (opened here) with a fresh exporter.
    ExportResult exportInvoice(long number, bool again = false)
    {
        // Each call uses a fresh exporter and its own opened tables, scans the headers for the
        // wanted NUMERO and passes that positioned area in. again is passed through; with true a
        // document that was already exported is written again instead of being answered
        // AlreadyExported.
        Exporter exporter(kSchema);
        data::OpenedTables opened;
        WorkArea& header = opened.open(data::tables::FATTCLI, data::GETNEWALIAS(), {});
        for (header.goTop(); !header.eof(); header.skip(1))
            if (header.fieldValue("NUMERO").number() == number)
                return exporter.exportDocument(sales::invoices::kInvoices, false, header, out().toStdString(), again);
        // If no header has that number, the test fails and a default result comes back.
        ADD_FAILURE() << "no invoice " << number;
        return {};
    }

    // Names are sorted, so comparing against a list does not depend on directory order.
    QStringList files() const { return QDir(out()).entryList(QDir::Files, QDir::Name); }
    // The firm's PROGRESS counter is read back as text and converted; it is the progressive that
    // ends up in the file names.
    double counter() { return std::stod(records("AZIENDA").at(0).at("PROGRESS")); }
};

TEST_F(EinvoiceExport, TheFileIsNamedAndRememberedAndASecondExportIsAsked)
{
    invoices(2);
    // Invoice 2 has one row of 2 × 1.00, taxed at 22 %, for a total of 2.00 + 0.44 = 2.44. The 30
    // days from 3 January reach February, whose month end is 28 February.
    ExportResult first = exportInvoice(2);
    ASSERT_EQ(first.outcome, ExportOutcome::Written) << (first.problems.empty() ? "" : first.problems[0]);
    // The first export takes progressive 1, padded to five characters.
    EXPECT_EQ(first.fileName, "IT01234567897_00001.xml");
    EXPECT_EQ(first.label, "Fattura n. 2 del 03/01/2026");
    EXPECT_EQ(files(), QStringList{"IT01234567897_00001.xml"});
    QFile file(QDir(out()).filePath(files()[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    EXPECT_TRUE(xml.contains("<ProgressivoInvio>00001</ProgressivoInvio>"));
    EXPECT_TRUE(xml.contains("<DataScadenzaPagamento>2026-02-28</DataScadenzaPagamento>"));
    EXPECT_TRUE(xml.contains("<ImportoTotaleDocumento>2.44</ImportoTotaleDocumento>"));
    EXPECT_TRUE(xml.contains("<TipoDocumento>TD01</TipoDocumento>"));

    const auto exported = records("ESPORTFE");
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported[0].at("TIPO"), "F");
    // The record stores the header's padded code, not the invoice number; for invoice 2 the two
    // happen to match.
    EXPECT_EQ(exported[0].at("CODICE"), "         2");
    // Only the first 23 characters are compared, which is the name's length, since the field can
    // hold more.
    EXPECT_EQ(exported[0].at("FILE").substr(0, 23), "IT01234567897_00001.xml");

    // A plain second export takes no progressive: after the forced export below, the counter is
    // only 2.
    EXPECT_EQ(exportInvoice(2).outcome, ExportOutcome::AlreadyExported);
    // The forced export writes a new file under the next progressive. The existing record is
    // updated instead of a second one being added, and the first file stays in the folder.
    const ExportResult again = exportInvoice(2, true);
    EXPECT_EQ(again.fileName, "IT01234567897_00002.xml");
    EXPECT_EQ(records("ESPORTFE").size(), 1u) << "the record follows the new file";
    EXPECT_EQ(files().size(), 2);
    EXPECT_EQ(counter(), 2);
}

TEST_F(EinvoiceExport, ARefusedDocumentWritesNothing)
{
    invoices(1, "Verdi");  // a customer without e-invoice data
    const ExportResult refused = exportInvoice(1);
    // A customer without an e-invoice row is refused before a progressive is taken, so the counter
    // stays at 0.
    EXPECT_EQ(refused.outcome, ExportOutcome::Refused);
    EXPECT_EQ(refused.problems, std::vector<std::string>{"Codice destinatario o PEC del cliente mancante"});
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(records("ESPORTFE").empty());
    EXPECT_EQ(counter(), 0);
}

// A file that cannot be written leaves no record of the export (the record, written first, is
// taken back); the progressive it took is not given again.
TEST_F(EinvoiceExport, AFileThatCannotBeWrittenLeavesNoRecord)
{
    invoices(1);
    // With the output folder gone, the export cannot write its file.
    ASSERT_TRUE(QDir(out()).removeRecursively());
    const ExportResult result = exportInvoice(1);
    EXPECT_EQ(result.outcome, ExportOutcome::Refused);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_TRUE(result.problems[0].starts_with("Impossibile scrivere il file ")) << result.problems[0];
    EXPECT_TRUE(records("ESPORTFE").empty());
    ASSERT_TRUE(QDir().mkpath(out()));
    // With no ESPORTFE record left behind, the same invoice exports normally once the folder
    // exists again.
    EXPECT_EQ(exportInvoice(1).fileName, "IT01234567897_00002.xml");
}

// A deferred invoice names the delivery notes that carried its order rows (TD24).
TEST_F(EinvoiceExport, ADeferredInvoiceNamesItsDeliveryNotes)
{
    invoices(1);
    data::workspace().closeAll();
    emptyTable(data::tables::FATTCLID);
    emptyTable(data::tables::FATTCLI);
    // ACCOMP false on this single header is what makes it a deferred invoice (TD24).
    put(data::tables::FATTCLI, {{{"NUMERO", bora::Value(1.0)}, {"DATA", bora::Value(*bora::Date::fromYmd(2026, 1, 31))},
                                 {"CLIENTE", bora::Value("Bianchi")}, {"RAGSOC1", bora::Value("Bianchi Spa")},
                                 {"INDIRIZZO", bora::Value("Via Roma 1")}, {"CITTA", bora::Value("Milano")},
                                 {"CAP", bora::Value("20121")}, {"PARTIVA", bora::Value("09876543217")},
                                 {"ALIQIVA", bora::Value(22.0)}, {"ACCOMP", bora::Value(false)}}});
    // Each invoice row names the order row it came from in ORDDETT.
    put(data::tables::FATTCLID, {{{"FATTURA", bora::Value("         1")}, {"QUANTITA", bora::Value(5.0)},
                                  {"DESCRIZ", bora::Value("Vite")}, {"PREZZO", bora::Value(1.0)}, {"ORDDETT", bora::Value("        11")}},
                                 {{"FATTURA", bora::Value("         1")}, {"QUANTITA", bora::Value(5.0)},
                                  {"DESCRIZ", bora::Value("Dado")}, {"PREZZO", bora::Value(1.0)}, {"ORDDETT", bora::Value("        12")}}});
    put(data::tables::DDTCLI, {{{"NUMERO", bora::Value(7.0)}, {"DATA", bora::Value(*bora::Date::fromYmd(2026, 1, 20))}},
                               {{"NUMERO", bora::Value(4.0)}, {"DATA", bora::Value(*bora::Date::fromYmd(2026, 1, 10))}}});
    // The DDTCLI rows get codes 1 and 2 in the order written: code 1 is note 7 of 20 January and
    // carries order row 12, while code 2 is note 4 of 10 January and carries order row 11.
    put(data::tables::DDTCLID, {{{"DDT", bora::Value("         1")}, {"ORDDETT", bora::Value("        12")}},
                                {{"DDT", bora::Value("         2")}, {"ORDDETT", bora::Value("        11")}}});
    const ExportResult result = exportInvoice(1);
    ASSERT_EQ(result.outcome, ExportOutcome::Written) << (result.problems.empty() ? "" : result.problems[0]);
    QFile file(QDir(out()).filePath(QString::fromStdString(result.fileName)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    EXPECT_TRUE(xml.contains("<TipoDocumento>TD24</TipoDocumento>"));
    // Note 4 must come first because it has the earlier date, even though note 7 was written
    // first; first > 0 also requires note 4 to be present at all.
    const auto first = xml.indexOf("<NumeroDDT>4</NumeroDDT>");
    const auto second = xml.indexOf("<NumeroDDT>7</NumeroDDT>");
    EXPECT_TRUE(first > 0 && second > first) << "by date";
    EXPECT_TRUE(xml.contains("<DataDDT>2026-01-10</DataDDT>"));
}

// Four processes export the same 30 invoices, each from another starting point.
TEST_F(EinvoiceExport, StationsExportingOverlappingSetsExportEachDocumentOnce)
{
    constexpr int kInvoices = 30;
    // Each station goes through all 30 invoices starting at station × 7 + 1 (1, 8, 15 and 22) and
    // wraps with the modulo; for example, station 3 at i = 9 exports (9 + 21) % 30 + 1 = 1.
    invoices(kInvoices);
    // All tables are closed before forking, so the children inherit no open table or lock from the
    // parent.
    data::CLOSEALL();
    std::vector<pid_t> children;
    for (int station = 0; station < 4; ++station) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // In a child, AlreadyExported counts as success and only Refused fails it. _exit skips
        // destructors, so the child never tears down the fixture or removes the shared temporary
        // folder.
        if (pid == 0) {
            bool ok = true;
            for (int i = 0; i < kInvoices; ++i) {
                const ExportResult r = exportInvoice((i + station * 7) % kInvoices + 1);
                ok = ok && r.outcome != ExportOutcome::Refused;
            }
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    // The parent waits for all four children before it reads the shared files, and each child must
    // have exited normally with status 0.
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto exported = records("ESPORTFE");
    // Exactly one record per invoice, with distinct codes and distinct names, and a counter equal
    // to the number of files show that no progressive was given twice or lost across the
    // processes.
    EXPECT_EQ(exported.size(), std::size_t(kInvoices));
    std::set<std::string> codes, names;
    for (const auto& r : exported) {
        codes.insert(r.at("CODICE"));
        names.insert(r.at("FILE"));
    }
    EXPECT_EQ(codes.size(), std::size_t(kInvoices));
    EXPECT_EQ(names.size(), std::size_t(kInvoices));
    EXPECT_EQ(files().size(), kInvoices);
    EXPECT_EQ(counter(), kInvoices);
}

} // namespace
} // namespace bora::documents::einvoice
