// SPDX-License-Identifier: MIT
// Exporting one document as a FatturaPA file.
#include "documents/einvoice/einvoice_export.h"

#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/access/extension_records.h"
#include "data/access/opened_tables.h"
#include "data/access/table_access.h"
#include "data/schema/extension_tables.h"
#include "data/schema/schema_names.h"
#include "dbf/workspace/area_guard.h"
#include "documents/einvoice/einvoice_amounts.h"
#include "documents/einvoice/einvoice_checks.h"
#include "documents/einvoice/einvoice_source.h"
#include "documents/einvoice/einvoice_writer.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace bora::documents::einvoice {
namespace {

namespace fields = data::fields;
namespace ext = data::extension;
using common::lookup::numberOf;
using common::lookup::textOf;
using dbf::workspace::WorkArea;

// Identifies a document's ESPORTFE record: the kind tag, CODICE, the year of the header's DATA and
// NUMERO must all match.
struct DocumentKey {
    std::string tag, code;
    int year = 0;
    long number = 0;
    bool matches(WorkArea& area) const
    {
        return data::textIs(area, ext::TIPO, tag) && data::textIs(area, fields::CODICE, code) &&
               data::numberIs(area, ext::ANNO, year) && data::numberIs(area, fields::NUMERO, static_cast<double>(number));
    }
};

DocumentKey keyOf(bool creditNote, WorkArea& header)
{
    return {kindTag(creditNote), textOf(header.fieldValue(fields::CODICE)),
            common::lookup::dateOf(header.fieldValue(fields::DATA)).year(),
            static_cast<long>(numberOf(header.fieldValue(fields::NUMERO)))};
}

// The live record of ESPORTFE with the key, 0 when none (area under its file lock or not).
std::uint32_t findExport(WorkArea& area, const DocumentKey& key)
{
    std::uint32_t found = 0;
    // A full scan in record order; when several live records match, the last one's record number
    // is returned.
    for (area.goTop(); !area.eof(); area.skip(1))
        if (!area.deleted() && key.matches(area))
            found = area.recno();
    return found;
}

// The next value of the firm's send counter, taken and written under AZIENDA's file lock.
std::int64_t takeCounter()
{
    dbf::workspace::AreaGuard guard(data::workspace());
    data::OpenedTables opened;
    // AZIENDA is opened in a fresh area and file-locked, so concurrent exports wait for one
    // another before reading the counter.
    WorkArea& firm = opened.open(ext::AZIENDA, data::GETNEWALIAS(), {});
    data::DBLOCK(false);
    firm.goTop();
    // The first live record holds the counter; with none, one is appended and its PROGRESS is read
    // as the base.
    while (!firm.eof() && firm.deleted())
        firm.skip(1);
    if (firm.eof())
        data::DBAPP();
    const auto next = static_cast<std::int64_t>(numberOf(firm.fieldValue(ext::PROGRESS))) + 1;
    firm.putField(ext::PROGRESS, bora::Value(static_cast<double>(next)));
    // Committed before the lock is released so the next taker reads the new value.
    firm.commit();
    firm.unlockAll();
    return next;
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves no partial file there.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

std::string progressiveText(std::int64_t counter)
{
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string text(5, '0');
    // Base 36, five places, least significant last: 37 gives "00011"; digits beyond the fifth
    // place are dropped.
    for (int i = 4; i >= 0 && counter > 0; --i, counter /= 36)
        text[static_cast<std::size_t>(i)] = kDigits[counter % 36];
    return text;
}

std::optional<ExportRecord> exportRecordOf(bool creditNote, WorkArea& header)
{
    const DocumentKey key = keyOf(creditNote, header);
    const auto values = data::readKeyedRecord(ext::ESPORTFE, [&key](WorkArea& area) { return key.matches(area); });
    if (!values)
        return std::nullopt;
    return ExportRecord{[&] {
                            std::string name = textOf(values->at(std::string(ext::FILE)));
                            // The field is blank-padded; on an all-blank name find_last_not_of
                            // yields npos, and npos + 1 is 0, so the name becomes empty.
                            name.erase(name.find_last_not_of(' ') + 1);
                            return name;
                        }(),
                        common::lookup::dateOf(values->at(std::string(fields::DATA)))};
}

Exporter::Exporter(const std::string& schemaFolder) : m_validator(schemaFolder) {}

ExportResult Exporter::exportDocument(const DocumentKind& kind, bool creditNote, WorkArea& header,
                                      const std::string& folder, bool again)
{
    const Firm firm = readFirm();
    const Document document = readDocument(kind, creditNote, header);
    const DocumentKey key = keyOf(creditNote, header);
    ExportResult result;
    // The label is set first so that a refusal can be reported with it.
    result.label = documentLabel(document);
    const Amounts amounts = computeAmounts(document);
    result.problems = checkDocument(firm, document, amounts);
    // Schema validation runs only after the other checks pass and before any counter is taken, so
    // a refused document uses no number.
    if (result.problems.empty())
        for (const std::string& complaint : m_validator.validate(writeInvoiceXml(firm, document, amounts, "00000")))
            result.problems.push_back("Schema: " + complaint);
    if (!result.problems.empty())
        return result;

    // Claimed under ESPORTFE's file lock: checked again, numbered, written and recorded.
    dbf::workspace::AreaGuard guard(data::workspace());
    data::OpenedTables opened;
    WorkArea& exports = opened.open(ext::ESPORTFE, data::GETNEWALIAS(), {});
    data::DBLOCK(false);
    const std::uint32_t recorded = findExport(exports, key);
    // Already exported and not asked to export again: the lock is released and nothing is written.
    if (recorded != 0 && !again) {
        exports.unlockAll();
        result.outcome = ExportOutcome::AlreadyExported;
        return result;
    }
    std::string fileName;
    QString path;
    do {  // a name some other installation left in the folder is never written over
        // Each retry takes a fresh counter value.
        fileName = "IT" + firm.transmitterTaxCode + "_" + progressiveText(takeCounter()) + ".xml";
        path = QDir(QString::fromStdString(folder)).filePath(QString::fromStdString(fileName));
    } while (QFile::exists(path));
    // The name ends with five progressive characters and ".xml", so the 5 characters starting 9
    // from the end are the progressive.
    const std::string progressive = fileName.substr(fileName.size() - 9, 5);
    // The record goes first: a process stopped before the file is written leaves a document that
    // names a missing file (exported again after the question), never a file sent twice unknown.
    std::string previousFile;
    bora::Value previousDate;
    // A repeat export reuses the record, saving its old FILE and DATA so that a failed write can
    // put them back.
    if (recorded != 0) {
        exports.goTo(recorded);
        previousFile = textOf(exports.fieldValue(ext::FILE));
        previousDate = exports.fieldValue(fields::DATA);
    } else {
        // A first export appends a record carrying the key.
        data::DBAPP();
        exports.putField(ext::TIPO, bora::Value(key.tag));
        exports.putField(fields::CODICE, bora::Value(key.code));
        exports.putField(ext::ANNO, bora::Value(static_cast<double>(key.year)));
        exports.putField(fields::NUMERO, bora::Value(static_cast<double>(key.number)));
    }
    exports.putField(ext::FILE, bora::Value(fileName));
    exports.putField(fields::DATA, bora::Value(bora::Date::today()));
    exports.commit();
    // On failure the record is restored or the appended one deleted, but the counter value already
    // taken stays used.
    if (!writeWhole(path, writeInvoiceXml(firm, document, amounts, progressive))) {
        if (recorded != 0) {
            exports.putField(ext::FILE, bora::Value(previousFile));
            exports.putField(fields::DATA, previousDate);
        } else {
            exports.deleteRecord();
        }
        exports.commit();
        exports.unlockAll();
        result.problems.push_back("Impossibile scrivere il file " + path.toStdString());
        return result;
    }
    // The lock is held until the file exists, so another export of the same document, taking the
    // same lock, finds the record.
    exports.unlockAll();
    result.outcome = ExportOutcome::Written;
    result.fileName = fileName;
    return result;
}

} // namespace bora::documents::einvoice
