// SPDX-License-Identifier: MIT
// Electronic invoices from their data: golden files (the progressive masked) that the in-memory
// validator and xmllint both accept, the rounding rule, and the refusals with every problem named.
#include "documents/einvoice/einvoice_amounts.h"
#include "documents/einvoice/einvoice_checks.h"
#include "documents/einvoice/einvoice_writer.h"
#include "documents/einvoice/schema_validator.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace bora::documents::einvoice {
namespace {

bora::Date date(int y, int m, int d)
{
    // Takes year, month, day in that order, unlike the fixture's day().
    return *bora::Date::fromYmd(y, m, d);
}

Firm firm()
{
    // Complete firm data, which checkDocument accepts; the refusal cases spoil it one field at a
    // time.
    return {.vatNumber = "01234567897", .taxCode = "01234567897", .name = "Ditta Rossi Srl", .address = "Via Emilia 12",
            .zip = "43121", .town = "Parma", .province = "PR", .country = "IT", .taxRegime = "RF01",
            .reaOffice = "PR", .reaNumber = "123456", .iban = "IT60X0542811101000000123456",
            .transmitterTaxCode = "01234567897"};
}

Customer company()
{
    // A company customer reached by recipient code, with a VAT number and no tax code.
    return {.name = "Bianchi Spa", .vatNumber = "09876543217", .taxCode = "", .address = "Via Roma 1", .zip = "20121",
            .town = "Milano", .province = "MI", .country = "IT", .recipientCode = "ABC1234"};
}

Line line(const char* description, double quantity, double price, double rate, const char* nature = "",
          double discount = 0)
{
    // A legal reference is set only when a nature is given, since *nature tests the first
    // character of the string.
    return {.description = description, .quantity = quantity, .unit = "Pz", .price = price, .discount = discount,
            .rate = rate, .nature = nature,
            .legalReference = *nature ? "Art. 10 DPR 633/72" : ""};
}

Document threeRates()
{
    // There are five lines over rates 22, 10, 4 and 0 (with nature N4), including a 15 % discount
    // and a description with a CR LF. Together they produce the four summaries and the stamp duty
    // checked in EinvoiceAmounts.
    return {.type = DocumentType::Invoice, .number = 12, .date = date(2026, 1, 15), .customer = company(),
            .lines = {line("Vite M3", 100, 0.35, 22), line("Bullone zincato", 3, 10.05, 10, "", 15),
                      line("Libro tecnico", 2, 19.99, 4), line("Corso di formazione", 1, 120, 0, "N4"),
                      line("Montaggio\r\nin sede", 2, 40, 22)},
            .dueDate = date(2026, 2, 28), .paymentMode = "MP05"};
}

Document deferred()
{
    // A deferred invoice that lists two delivery notes; the customer gets a PEC address in
    // addition to the recipient code.
    Document d{.type = DocumentType::DeferredInvoice, .number = 13, .date = date(2026, 1, 31), .customer = company(),
               .lines = {line("Vite M3", 500, 0.35, 22), line("Dado M3", 250, 0.12, 22)},
               .deliveryNotes = {{4, date(2026, 1, 10)}, {7, date(2026, 1, 20)}},
               .dueDate = date(2026, 3, 31), .paymentMode = "MP05"};
    d.customer.pec = "bianchi@pec.it";
    return d;
}

Document creditNote()
{
    return {.type = DocumentType::CreditNote, .number = 3, .date = date(2026, 2, 2), .customer = company(),
            .lines = {line("Reso vite M3", 20, 0.35, 22)}, .dueDate = date(2026, 2, 2), .paymentMode = "MP01"};
}

Document publicBody()
{
    // A public body with split payment, identified by tax code only, with a six-character
    // recipient code.
    Document d{.type = DocumentType::Invoice, .number = 14, .date = date(2026, 2, 10),
               .customer = {.name = "Comune di Parma", .vatNumber = "", .taxCode = "00162210348",
                            .address = "Strada Repubblica 1", .zip = "43121", .town = "Parma", .province = "PR",
                            .country = "IT", .recipientCode = "UFXYZ1", .publicAdministration = true,
                            .splitPayment = true},
               .lines = {line("Manutenzione impianto", 1, 1500, 22)},
               .dueDate = date(2026, 3, 12), .paymentMode = "MP05"};
    return d;
}

QByteArray masked(QByteArray xml)
{
    // The text of the first ProgressivoInvio element found is replaced wherever it occurs by a
    // fixed mask, so the golden files do not depend on the progressive passed to the writer.
    return xml.replace(QRegularExpression(QStringLiteral("<ProgressivoInvio>[A-Z0-9]+</ProgressivoInvio>")).match(
                           QString::fromUtf8(xml)).captured(0).toUtf8(),
                       "<ProgressivoInvio>#####</ProgressivoInvio>");
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array, so the golden comparison fails instead of stopping
    // the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// xmllint's verdict on the file, offline through the schema's catalog: "" when valid.
std::string xmllint(const QString& file)
{
    const QString folder = QStringLiteral(BORA_FATTURAPA_DIR);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The catalog lets the schema's imports resolve to local files, and --nonet forbids any
    // download.
    environment.insert(QStringLiteral("XML_CATALOG_FILES"), folder + QStringLiteral("/catalog.xml"));
    process.setProcessEnvironment(environment);
    // Merged channels make xmllint's error text part of the returned verdict.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("xmllint"), {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"),
                                              folder + QStringLiteral("/Schema_del_file_xml_FatturaPA_v1.2.2.xsd"), file});
    // A run longer than 60 seconds is reported as a problem instead of waiting forever.
    if (!process.waitForFinished(60000))
        return "xmllint did not finish";
    return process.exitCode() == 0 ? std::string() : process.readAll().toStdString();
}

const SchemaValidator& validator()
{
    // Built on first use and then shared by every test in this file.
    static const SchemaValidator instance(BORA_FATTURAPA_DIR);
    return instance;
}

struct GoldenCase {
    const char* file;
    Document (*document)();
};

class Golden : public ::testing::TestWithParam<GoldenCase> {};

// Each document is written as its golden file says (set BORA_UPDATE_GOLDEN=1 to rewrite them), has
// no problem, and both validators accept it.
TEST_P(Golden, FileMatchesAndIsValid)
{
    const Document document = GetParam().document();
    // The amounts are computed once and given to both the checks and the writer, so both see the
    // same figures.
    const Amounts amounts = computeAmounts(document);
    EXPECT_EQ(checkDocument(firm(), document, amounts), std::vector<std::string>{});
    const QByteArray xml = writeInvoiceXml(firm(), document, amounts, "A1B2C");
    EXPECT_EQ(validator().validate(xml), std::vector<std::string>{});
    const QString golden = QStringLiteral(BORA_EINVOICE_GOLDEN_DIR "/") + QString::fromLatin1(GetParam().file);
    // With the variable set, the golden file is rewritten from this output before the comparison,
    // so the comparison passes; a run without it is what actually checks the file.
    if (qEnvironmentVariableIsSet("BORA_UPDATE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(masked(xml));
    }
    EXPECT_EQ(masked(xml).toStdString(), readFile(golden).toStdString());
    QTemporaryDir dir;
    // The file on disk keeps its unmasked progressive and has a name of the firm's form, so
    // xmllint sees exactly what the writer produced.
    const QString file = dir.filePath(QStringLiteral("IT01234567897_A1B2C.xml"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(xml);
    out.close();
    EXPECT_EQ(xmllint(file), "");
}

INSTANTIATE_TEST_SUITE_P(Documents, Golden,
                         ::testing::Values(GoldenCase{"three_rates.xml", threeRates}, GoldenCase{"deferred.xml", deferred},
                                           GoldenCase{"credit_note.xml", creditNote},
                                           GoldenCase{"public_body.xml", publicBody}),
                         [](const auto& info) {
                             // Each case is named by its file name up to the first dot, so
                             // three_rates.xml becomes three_rates.
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

// Each line is rounded once; the summaries add the rounded lines and their tax is rounded once;
// the stamp duty comes only above 77.47 of exempt amounts.
TEST(EinvoiceAmounts, LinesRoundedOnceSummariesFromRoundedLines)
{
    const Amounts amounts = computeAmounts(threeRates());
    // Amounts are in cents: 100 × 0.35 = 35.00, 2 × 19.99 = 39.98, 120.00 exempt, and 2 × 40 =
    // 80.00.
    EXPECT_EQ(amounts.lines, (std::vector<std::int64_t>{3500, 2563, 3998, 12000, 8000}));  // 30.15 less 15 % = 25.6275
    // There is one summary per rate or nature; here the exempt one comes first, followed by 4, 10
    // and 22 %.
    ASSERT_EQ(amounts.summaries.size(), 4u);
    EXPECT_EQ(amounts.summaries[0].nature, "N4");
    EXPECT_EQ(amounts.summaries[0].taxable, 12000);
    EXPECT_EQ(amounts.summaries[1].tax, 160);   // 4 % of 39.98 = 1.5992
    EXPECT_EQ(amounts.summaries[2].tax, 256);   // 10 % of 25.63
    EXPECT_EQ(amounts.summaries[3].taxable, 11500);
    EXPECT_EQ(amounts.summaries[3].tax, 2530);
    // Stamp duty of 2.00 applies because the exempt 120.00 is above 77.47.
    EXPECT_EQ(amounts.stampDuty, 200);
    EXPECT_EQ(amounts.total, 3500 + 2563 + 3998 + 12000 + 8000 + 160 + 256 + 2530 + 200);
    EXPECT_EQ(decimal(amounts.total), "332.07");
    // A negative amount keeps its sign and a leading zero.
    EXPECT_EQ(decimal(-7), "-0.07");

    Document small = threeRates();
    // The exempt line becomes 1 × 77.47, which lands exactly on the threshold.
    small.lines[3].price = 77.47;
    EXPECT_EQ(computeAmounts(small).stampDuty, 0) << "77.47 exactly is not above the threshold";
}

struct RefusalCase {
    const char* name;
    void (*spoil)(Firm&, Document&);
    std::vector<std::string> problems;
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

// A document with a problem is refused with every problem named in Italian.
TEST_P(Refusal, NamesEveryProblem)
{
    Firm f = firm();
    // The test starts from data the golden test shows to be free of problems, so each case sees
    // only what its spoil function changes.
    Document d = threeRates();
    GetParam().spoil(f, d);
    const std::vector<std::string> problems = checkDocument(f, d, computeAmounts(d));
    EXPECT_EQ(problems, GetParam().problems);
    const std::string message = refusalMessage(d, problems);
    // The message starts with the document's label, and the problems follow as dash-led lines.
    EXPECT_TRUE(message.starts_with("Fattura n. 12 del 15/01/2026 non esportata:\n- ")) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, Refusal,
    ::testing::Values(
        RefusalCase{"NoFirmVatNumber", [](Firm& f, Document&) { f.vatNumber.clear(); },
                    {"Partita IVA dell'azienda mancante"}},
        RefusalCase{"ZeroRateWithoutNature", [](Firm&, Document& d) { d.lines[3].nature.clear(); },
                    {"Riga 4: aliquota 0 % senza natura dell'esenzione (N1...N7)"}},
        RefusalCase{"NatureOnATaxedLineAndAnOldCode",
                    [](Firm&, Document& d) {
                        d.lines[0].nature = "N4";
                        d.lines[3].nature = "N2";
                    },
                    {"Riga 1: natura dell'esenzione su un'aliquota diversa da 0 %",
                     "Riga 4: natura dell'esenzione non valida (N2)"}},
        RefusalCase{"CustomerWithoutRecipientCodeOrPec", [](Firm&, Document& d) { d.customer.recipientCode.clear(); },
                    {"Codice destinatario o PEC del cliente mancante"}},
        RefusalCase{"DescriptionOutsideLatin1",
                    [](Firm&, Document& d) { d.lines[1].description = "Bullone \x80 5 \x93zincato\x94"; },
                    {"Riga 2, descrizione: caratteri non ammessi nella fattura elettronica (\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x9D)"}},
        RefusalCase{"SeveralAtOnce",
                    [](Firm& f, Document& d) {
                        // An empty firm raises every firm problem at once. As a public
                        // administration, the customer's seven-character recipient code is now too
                        // long. Firm problems come first, then the customer's, then the payment's.
                        f = Firm{};
                        d.customer.publicAdministration = true;
                        d.paymentMode.clear();
                    },
                    {"Partita IVA dell'azienda mancante", "Denominazione dell'azienda mancante",
                     "Indirizzo dell'azienda mancante", "C.A.P. dell'azienda mancante", "Comune dell'azienda mancante",
                     "Regime fiscale dell'azienda mancante", "Codice fiscale del trasmittente mancante",
                     "Codice destinatario del cliente (pubblica amministrazione): servono 6 caratteri",
                     "Modalit\xC3\xA0 di pagamento mancante"}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the schema refuses is reported by the in-memory validation.
TEST(EinvoiceSchema, AnInvalidFileIsReported)
{
    Firm f = firm();
    // The writer accepts this regime code and only the schema rejects it, and the first problem
    // names the element.
    f.taxRegime = "RF99";
    const Document d = creditNote();
    const std::vector<std::string> problems = validator().validate(writeInvoiceXml(f, d, computeAmounts(d), "1"));
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("RegimeFiscale"), std::string::npos) << problems.front();
    // Input that is not well-formed is reported as a single problem.
    EXPECT_EQ(validator().validate("<not-closed>"), std::vector<std::string>{"XML non leggibile"});
}

} // namespace
} // namespace bora::documents::einvoice
