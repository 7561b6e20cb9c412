// SPDX-License-Identifier: MIT
// Timed run, by hand: 1,000 invoices of 10 rows each (three rates and a 0 % row) rounded, checked,
// written as FatturaPA XML, validated in memory against the official schema and saved as files,
// against one run of `xmllint --noout --schema` validating the same 1,000 files alone: the ratio
// ours / xmllint (target at most 1). The documents are built in memory, so the tables' reads are
// not part of either figure. Usage: einvoice_bench <schema folder> (resources/fatturapa); it works
// in a temporary folder.
#include "documents/einvoice/einvoice_amounts.h"
#include "documents/einvoice/einvoice_checks.h"
#include "documents/einvoice/einvoice_export.h"
#include "documents/einvoice/einvoice_writer.h"
#include "documents/einvoice/schema_validator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>

using namespace bora::documents::einvoice;

namespace {

// Number of invoices written, validated and saved in the timed run; the same files are then handed
// to xmllint.
constexpr int kInvoices = 1000;
constexpr int kRows = 10;

// Builds invoice n with fixed customer data. The month 1 + n % 12 and the day 1 + n % 28 always
// form a valid date; for example, n = 13 gives 14 February.
Document invoice(int n)
{
    Document d{.type = DocumentType::Invoice, .number = n, .date = *bora::Date::fromYmd(2026, 1 + n % 12, 1 + n % 28),
               .customer = {.name = "Bianchi Spa", .vatNumber = "09876543217", .address = "Via Roma 1", .zip = "20121",
                            .town = "Milano", .province = "MI", .country = "IT", .recipientCode = "ABC1234"},
               .dueDate = *bora::Date::fromYmd(2026, 12, 31), .paymentMode = "MP05"};
    // Rows take the rates in turn through r % 4, so the 10 rows get 22, 10, 4, 0, 22, 10, 4, 0,
    // 22, 10. The two 0 % rows carry nature N2.1 and a legal reference.
    static constexpr double kRates[] = {22, 10, 4, 0};
    for (int r = 0; r < kRows; ++r) {
        const double rate = kRates[r % 4];
        // The price is 1.25 × (r + n % 7); for n = 8 and r = 2 that is 3.75. The discount r % 3 ×
        // 5 cycles through 0, 5 and 10.
        d.lines.push_back({.description = "Articolo di prova numero " + std::to_string(r), .quantity = double(1 + r),
                           .unit = "Pz", .price = 1.25 * (r + n % 7), .discount = double(r % 3 * 5), .rate = rate,
                           .nature = rate == 0 ? "N2.1" : "", .legalReference = rate == 0 ? "Art. 7-ter" : ""});
    }
    return d;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <schema folder>\n", argv[0]);
        return 2;
    }
    // The path is made absolute because both the in-memory validator and the xmllint run build
    // their paths from it.
    const QString schema = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QTemporaryDir dir;
    const Firm firm{.vatNumber = "01234567897", .name = "Ditta Rossi Srl", .address = "Via Emilia 12", .zip = "43121",
                    .town = "Parma", .country = "IT", .taxRegime = "RF01", .transmitterTaxCode = "01234567897"};
    QElapsedTimer timer;
    timer.start();
    // The timer starts before the schema loads, so the total `ours` includes loading it, and
    // schemaLoad reports that share alone.
    const SchemaValidator validator(schema.toStdString());
    const double schemaLoad = timer.nsecsElapsed() / 1e6;
    QStringList files;
    // Sums, in nanoseconds, only the time spent inside validate(), across all invoices.
    qint64 validating = 0;
    for (int n = 1; n <= kInvoices; ++n) {
        const Document d = invoice(n);
        const Amounts amounts = computeAmounts(d);
        // Any check error or schema error ends the run with exit code 1 and prints no report.
        if (!checkDocument(firm, d, amounts).empty())
            return 1;
        const std::string progressive = progressiveText(n);
        const QByteArray xml = writeInvoiceXml(firm, d, amounts, progressive);
        const qint64 before = timer.nsecsElapsed();
        if (!validator.validate(xml).empty())
            return 1;
        validating += timer.nsecsElapsed() - before;
        // Each file name is the firm's VAT number followed by the invoice's progressive text.
        const QString path = dir.filePath(QString::fromStdString("IT01234567897_" + progressive + ".xml"));
        QFile file(path);
        // A short write counts as a failure, the same as a failed open.
        if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
            return 1;
        files << path;
    }
    const double ours = timer.nsecsElapsed() / 1e6;

    QProcess lint;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // xmllint reads the catalog in the schema folder to resolve the schema's imports, since
    // --nonet forbids fetching them over the network.
    environment.insert(QStringLiteral("XML_CATALOG_FILES"), schema + QStringLiteral("/catalog.xml"));
    lint.setProcessEnvironment(environment);
    lint.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lint.setStandardOutputFile(QProcess::nullDevice());
    QStringList arguments{QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"),
                          schema + QStringLiteral("/Schema_del_file_xml_FatturaPA_v1.2.2.xsd")};
    timer.restart();
    // A single xmllint process validates all 1,000 files, so its start-up cost is paid only once.
    lint.start(QStringLiteral("xmllint"), arguments + files);
    // An argument of -1 waits with no timeout.
    lint.waitForFinished(-1);
    const double theirs = timer.nsecsElapsed() / 1e6;
    // A non-zero exit code from xmllint means the comparison failed, so no ratio is printed.
    if (lint.exitCode() != 0)
        return 1;
    std::printf("write+validate %d invoices: %.1f ms (schema %.1f, validation %.1f); xmllint --schema on the files: "
                "%.1f ms; ratio %.2f\n",
                kInvoices, ours, schemaLoad, validating / 1e6, theirs, ours / theirs);
    return 0;
}
