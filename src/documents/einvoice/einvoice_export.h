// SPDX-License-Identifier: MIT
// Exporting invoices and credit notes as FatturaPA files: read, check, validate, name and write one
// document, and remember its file. The file name is "IT" + the transmitter's tax code + "_" + a
// progressive of five characters [0-9A-Z] taken from the firm's send counter under its table's
// lock, so no two files of any workstation share a name; a document is claimed under the lock of
// ESPORTFE, so a document is exported once even when stations export overlapping periods.
#pragma once

#include "documents/document_kind.h"
#include "documents/einvoice/schema_validator.h"
#include "dbf/workspace/work_area.h"

#include <optional>
#include <string>
#include <vector>

namespace bora::documents::einvoice {

// The file a document was exported to.
struct ExportRecord {
    std::string fileName;
    bora::Date date;
};

enum class ExportOutcome { Written, Refused, AlreadyExported };

struct ExportResult {
    ExportOutcome outcome = ExportOutcome::Refused;
    std::string label;                  // how the document is named (UTF-8)
    std::string fileName;               // written: the file's name without folder
    std::vector<std::string> problems;  // refused: every problem (UTF-8)
};

// The counter's value as a progressive: base 36, five characters ("00001", "0000A"...).
[[nodiscard]] std::string progressiveText(std::int64_t counter);

// The file of the document at header's current record, if it was exported.
[[nodiscard]] std::optional<ExportRecord> exportRecordOf(bool creditNote, dbf::workspace::WorkArea& header);

class Exporter {
public:
    // schemaFolder holds the official schema (see SchemaValidator).
    explicit Exporter(const std::string& schemaFolder);

    // Exports the document at header's current record into folder: checks, validation, progressive,
    // file (written whole under a temporary name, then renamed) and the record of its export. With
    // again false a document exported meanwhile is left alone (AlreadyExported); with again true it
    // gets a new file and the record follows it. The program's own tables must exist.
    [[nodiscard]] ExportResult exportDocument(const DocumentKind& kind, bool creditNote,
                                              dbf::workspace::WorkArea& header, const std::string& folder,
                                              bool again);

private:
    SchemaValidator m_validator;
};

} // namespace bora::documents::einvoice
