// SPDX-License-Identifier: MIT
// A customer's electronic-invoice data.
#include "masters/customers/customer_einvoice.h"

#include "app/einvoice/extension_editor.h"
#include "app/errors/error_handler.h"
#include "data/access/extension_records.h"
#include "data/fs/file_system.h"
#include "data/schema/extension_tables.h"
#include "data/schema/schema.h"

#include <string>

namespace bora::masters::customers {
namespace {

namespace ext = data::extension;
namespace fields = data::fields;

// Control ids of the CLIENTEFE template paired with their columns in the extension table.
const app::ExtensionField kFields[] = {
    {101, ext::CODDEST}, {102, ext::PEC}, {103, ext::NAZIONE}, {104, ext::NOME},
    {105, ext::COGNOME}, {106, ext::PA},  {107, ext::SPLIT},
};

// The key is a predicate over a work area; code and name are captured by value so it outlives the
// caller's strings, and a record matches only when both agree.
data::RecordKey customerKey(std::string code, std::string name)
{
    return [code = std::move(code), name = std::move(name)](dbf::workspace::WorkArea& area) {
        return data::textIs(area, fields::CODICE, code) && data::textIs(area, fields::CLIENTE, name);
    };
}

} // namespace

void CLIENTEFE(dbf::workspace::WorkArea& customers, QWidget* parent)
{
    const std::string code = customers.fieldValue(fields::CODICE).text();
    // Both values are read before the editor opens, so the key and the values for a new record
    // stay those of the customer current at that moment.
    const std::string name = customers.fieldValue(fields::CLIENTE).text();
    (void)bora::recover([&] {
        (void)app::runExtensionEditor({.resource = QStringLiteral("CLIENTEFE"),
                                       .table = ext::CLIENTIFE,
                                       .fields = kFields,
                                       .key = customerKey(code, name),
                                       .keyValues = {{std::string(fields::CODICE), bora::Value(code)},
                                                     {std::string(fields::CLIENTE), bora::Value(name)}}},
                                      parent);
    });
}

// Nothing is done when the name is unchanged or when the CLIENTIFE file does not exist yet;
// otherwise the record keyed by the old name gets the new name in CLIENTE.
void renameEinvoiceData(std::string_view code, std::string_view stored, std::string_view renamed)
{
    if (stored == renamed || !data::fs::fileExists(data::tableFileName(ext::CLIENTIFE)))
        return;
    (void)data::saveKeyedRecord(ext::CLIENTIFE, customerKey(std::string(code), std::string(stored)),
                                {{std::string(fields::CLIENTE), bora::Value(std::string(renamed))}}, false);
}

} // namespace bora::masters::customers
