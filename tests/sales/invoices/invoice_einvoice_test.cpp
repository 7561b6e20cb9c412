// SPDX-License-Identifier: MIT
// Electronic invoices from the invoice and credit-note lists, driven by a scripted user on real
// tables: a period exported with one document refused (the batch goes on and ends with its
// summary), then one document exported again after the question; a credit note.
#include "sales/credit_notes/credit_notes.h"
#include "sales/invoices/invoices.h"

#include "common/lookups/expression_functions.h"
#include "core/ansi.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema_names.h"
#include "masters/master_folder.h"
#include "support/record_values.h"
#include "support/scripted_user.h"

#include <QDir>
#include <QFile>

namespace bora::sales::invoices {
namespace {

using bora::test::day;
using bora::test::press;
using bora::test::selectRow;
using bora::test::ScriptedUser;
using bora::test::typeInto;
using namespace bora::masters::test;
namespace tables = data::tables;
using Record = std::map<std::string, bora::Value>;

// Answer the scripted user gives to messages that only need to be acknowledged.
const QMessageBox::StandardButton ok = QMessageBox::Ok;

// Builds a header record for document number, dated dayOfMonth January 2026, with fixed address,
// VAT number, payment terms and a 22 % rate; header(2, "VERDI", 12), for example, is the invoice
// the first test sees refused as "n. 2 del 12/01/2026".
Record header(double number, const char* customer, int dayOfMonth)
{
    return {{"NUMERO", bora::Value(number)}, {"DATA", day(dayOfMonth, 1, 2026)}, {"CLIENTE", bora::Value(customer)},
            {"RAGSOC1", bora::Value(std::string(customer) + " Spa")}, {"INDIRIZZO", bora::Value("Via Roma 1")},
            {"CITTA", bora::Value("Milano")}, {"CAP", bora::Value("20121")}, {"PARTIVA", bora::Value("09876543217")},
            {"PAGAMENTO", bora::Value("Rimessa diretta")}, {"ALIQIVA", bora::Value(22.0)}};
}

// Builds one row of 2 pieces at 1.5 with a 22 % rate, tied to its document by writing link, a code
// padded to ten characters such as "         1", into field (FATTURA for invoices, NOTA for credit
// notes).
Record row(const char* link, const char* field)
{
    return {{field, bora::Value(link)}, {"QUANTITA", bora::Value(2.0)}, {"DESCRIZ", bora::Value("Vite M3")},
            {"PREZZO", bora::Value(1.5)}, {"ALIQIVA", bora::Value(22.0)}};
}

// Each test starts from the same data: three January invoices, two customers, and one
// electronic-invoice record that gives only BIANCHI a destination code.
class InvoiceExport : public MasterFolder {
protected:
    void SetUp() override
    {
        MasterFolder::SetUp();
        common::registerLookupFunctions();
        qputenv("BORA_FATTURAPA_DIR", BORA_FATTURAPA_DIR);
        // The fixture fills and reads AZIENDA, CLIENTIFE and ESPORTFE below, so it stops at once
        // if these extension tables are not in place.
        ASSERT_TRUE(data::checkExtensionTables());
        ASSERT_TRUE(QDir().mkpath(out()));
        // The company VAT number 01234567897 is the one that reappears in every expected file name
        // as IT01234567897_nnnnn.xml.
        put("AZIENDA", {{{"PARTIVA", bora::Value("01234567897")}, {"DENOMIN", bora::Value("Ditta Rossi Srl")},
                         {"INDIRIZZO", bora::Value("Via Emilia 12")}, {"CAP", bora::Value("43121")},
                         {"COMUNE", bora::Value("Parma")}, {"REGIME", bora::Value("RF01")},
                         {"TRASMID", bora::Value("01234567897")}}});
        put(tables::CLIENTI, {{{"CLIENTE", bora::Value("BIANCHI")}}, {{"CLIENTE", bora::Value("VERDI")}}});
        // VERDI gets no row here, so any VERDI invoice lacks a destination code and is refused on
        // export.
        put("CLIENTIFE", {{{"CODICE", bora::Value("         1")}, {"CLIENTE", bora::Value("BIANCHI")},
                           {"CODDEST", bora::Value("ABC1234")}}});
        // Invoices on 10, 12 and 20 January: the period 01/01 to 15/01 takes in invoices 1 and 2
        // but not 3.
        put(tables::FATTCLI, {header(1, "BIANCHI", 10), header(2, "VERDI", 12), header(3, "BIANCHI", 20)});
        put(tables::FATTCLID, {row("         1", "FATTURA"), row("         2", "FATTURA"), row("         3", "FATTURA")});
    }
    QString out() const { return m_dir.filePath(QStringLiteral("fatture")); }
    // Sorted by name, so the expected list compares in progressive order.
    QStringList files() const { return QDir(out()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(InvoiceExport, APeriodGoesOnPastARefusalAndOneDocumentIsExportedAgainAfterTheQuestion)
{
    const QString caption = QStringLiteral("Cartella delle fatture elettroniche");
    // The user's dialogs, folder choices, wait box and messages below are expected in the order
    // they are listed.
    ScriptedUser user;
    user.expectDialog("FATTCLI", [](QDialog& list) {
        press(list, 209);
        selectRow(list, "BIANCHI");
        press(list, 208);
        press(list, 201);
    });
    user.expectDialog("FEPERIODO", [](QDialog& d) {
        typeInto(d, 101, "01/01/2026");
        typeInto(d, 102, "15/01/2026");
        press(d, 201);
    });
    user.expectFolder(caption, out());
    user.expectWaitBox(QStringLiteral("Esportazione delle fatture elettroniche..."));
    // Invoice 1 (BIANCHI) is written and invoice 2 (VERDI) is refused, yet the batch goes on to
    // this single summary.
    user.expectMessage(QString::fromUtf8("File scritti: 1\nDocumenti rifiutati: 1\n\nFattura n. 2 del 12/01/2026 non "
                                         "esportata:\n- Codice destinatario o PEC del cliente mancante"),
                       ok);
    // The question names file 00001 and today's date because that file was written earlier in this
    // same run; answering Yes writes the next progressive number, 00002.
    user.expectMessage(QString::fromUtf8("Il documento è già stato esportato nel file IT01234567897_00001.xml il ") +
                           QString::fromStdString(bora::Date::today().toText()) + QStringLiteral("\nEsporto di nuovo?"),
                       QMessageBox::Yes);
    user.expectFolder(caption, out());
    user.expectMessage(QStringLiteral("Scritto il file IT01234567897_00002.xml."), ok);
    FATTCLI();
    EXPECT_TRUE(user.done());
    EXPECT_EQ(files(), (QStringList{"IT01234567897_00001.xml", "IT01234567897_00002.xml"}));
    // Invoice 1 was exported twice and still leaves a single record.
    EXPECT_EQ(records("ESPORTFE").size(), 1u) << "invoice 3 lies outside the period, invoice 2 was refused";
}

// A credit note with a 0 % row is refused until its exemption is given; the payment mode of its
// terms is recorded once for every document with those terms.
TEST_F(InvoiceExport, ACreditNoteTakesItsExemptionAndPaymentModeFromItsList)
{
    Record note = header(1, "BIANCHI", 5);
    // Both the header and the row carry 0 %, so the export finds a 0 % row that has no exemption
    // nature.
    note["ALIQIVA"] = bora::Value(0.0);
    put(tables::NOTECLI, {note});
    Record exempt = row("         1", "NOTA");
    exempt["ALIQIVA"] = bora::Value(0.0);
    put(tables::NOTECLID, {exempt});
    const QString caption = QStringLiteral("Cartella delle fatture elettroniche");
    ScriptedUser user;
    user.expectDialog("NOTECLI", [](QDialog& list) {
        press(list, 208);
        press(list, 210);
        press(list, 211);
        press(list, 208);
        press(list, 201);
    });
    user.expectFolder(caption, out());
    user.expectMessage(QString::fromUtf8("Nota di credito n. 1 del 05/01/2026 non esportata:\n- Riga 1: aliquota 0 % "
                                         "senza natura dell'esenzione (N1...N7)"),
                       ok);
    // After the refusal, this dialog supplies the missing nature and its legal reference; the next
    // one maps the note's payment terms to a payment mode.
    user.expectDialog("ESENZIONE", [](QDialog& d) {
        bora::test::pickEntry(d, 101, QStringLiteral("N2.1"));
        typeInto(d, 102, "Art. 7-ter DPR 633/72");
        press(d, 201);
    });
    user.expectDialog("MODIPAG", [](QDialog& d) {
        // Shows the note's own PAGAMENTO value from header(), which is how the mode chosen here
        // ends up tied to those terms.
        EXPECT_EQ(shown(d, 101), QStringLiteral("Rimessa diretta"));
        bora::test::pickEntry(d, 102, QStringLiteral("MP01"));
        press(d, 201);
    });
    user.expectFolder(caption, out());
    user.expectMessage(QStringLiteral("Scritto il file IT01234567897_00001.xml."), ok);
    credit_notes::NOTECLI();
    EXPECT_TRUE(user.done());
    QFile file(QDir(out()).filePath(QStringLiteral("IT01234567897_00001.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    // TD04 is the credit-note document type; the three checks after it find the values picked in
    // the ESENZIONE and MODIPAG dialogs.
    EXPECT_TRUE(xml.contains("<TipoDocumento>TD04</TipoDocumento>"));
    EXPECT_TRUE(xml.contains("<Natura>N2.1</Natura>"));
    EXPECT_TRUE(xml.contains("<RiferimentoNormativo>Art. 7-ter DPR 633/72</RiferimentoNormativo>"));
    EXPECT_TRUE(xml.contains("<ModalitaPagamento>MP01</ModalitaPagamento>"));
}

} // namespace
} // namespace bora::sales::invoices
