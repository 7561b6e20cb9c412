// SPDX-License-Identifier: MIT
// The editor of one keyed record of the program's own tables.
#include "app/einvoice/extension_editor.h"

#include "app/dialog/conventions.h"
#include "data/archive/archive_check.h"
#include "data/fs/file_system.h"
#include "data/schema/extension_tables.h"
#include "data/schema/schema.h"
#include "kit/dialogs/modal.h"
#include "core/error.h"
#include "kit/text/text_codec.h"

#include <QComboBox>
#include <memory>

namespace bora::app {
namespace {

// Looks the name up among kExtensionTables with a linear search and returns a reference to the
// matching spec; a name that is not there throws an argument error naming runExtensionEditor, so
// no dialog is shown for it.
const data::TableSpec& tableSpec(std::string_view table)
{
    for (const data::TableSpec& spec : data::kExtensionTables)
        if (spec.name == table)
            return spec;
    bora::ErrorInfo info;
    info.subsystem = "BORA";
    info.genCode = bora::gencode::kArgument;
    info.description = "table " + std::string(table) + " is not one of the program's own";
    info.operation = "runExtensionEditor";
    throw bora::Error(info);
}

// Blank values of every field of the table (texts as blanks of their width).
data::ExtensionValues blanks(const data::TableSpec& table)
{
    data::ExtensionValues values;
    // Numeric fields start at 0.0, logical at false and dates at a default Date; every other field
    // type becomes spaces of its length, so a field of length 5 starts as five spaces.
    for (const data::FieldSpec& f : table.fields) {
        switch (f.type) {
        case data::FieldType::Numeric: values.emplace(std::string(f.name), bora::Value(0.0)); break;
        case data::FieldType::Logical: values.emplace(std::string(f.name), bora::Value(false)); break;
        case data::FieldType::Date: values.emplace(std::string(f.name), bora::Value(bora::Date())); break;
        default: values.emplace(std::string(f.name), bora::Value(std::string(static_cast<std::size_t>(f.length), ' ')));
        }
    }
    return values;
}

kit::Binding bindValue(bora::Value& value)
{
    // Both the getter and the setter capture the value by reference, so the dialog reads and
    // writes the caller's values in place, and the binding must not outlive that value.
    return {[&value] { return value; }, [&value](const bora::Value& v) { value = v; }};
}

bool editValues(const ExtensionEditorSpec& spec, data::ExtensionValues& values, QWidget* parent)
{
    std::unique_ptr<kit::Dialog> dialog = kit::loadDialog(spec.resource, parent);
    kit::Dialog& d = *dialog;
    d.lModify = false;
    for (const ExtensionField& f : spec.fields) {
        kit::Control& control =
            bindField(d, f.id, bindValue(values.at(std::string(f.field))), {.readOnly = f.readOnly});
        // The list is rebuilt only when the control is a combo box and the field has choices; the
        // empty first item lets a blank value be shown and chosen.
        if (auto* combo = qobject_cast<QComboBox*>(control.widget()); combo && !f.choices.empty()) {
            combo->clear();
            combo->addItem(QString());
            for (const std::string& entry : f.choices)
                combo->addItem(kit::toQt(entry));
            // Re-shows the bound value now that the list has been replaced.
            control.refresh();
        }
    }
    defineConfirmCancel(d);
    applyWhens(d);
    d.bValid = [&d] { return VALID(d, true); };
    const int result = kit::runModal(d);
    // Results 0 and 2 both count as not confirmed; any other result is a confirmation.
    return result != 0 && result != 2;
}

} // namespace

bool runExtensionEditor(const ExtensionEditorSpec& spec, QWidget* parent)
{
    // The table check runs only when the table's file is missing; if it fails, the editor ends
    // with false before any dialog.
    if (!data::fs::fileExists(data::tableFileName(spec.table)) && !data::checkExtensionTables())
        return false;
    const data::TableSpec& table = tableSpec(spec.table);
    std::optional<data::ExtensionValues> stored = data::readKeyedRecord(spec.table, spec.key);
    if (!stored) {
        // With no stored record, the dialog opens on blanks with the key values laid over them.
        stored = blanks(table);
        for (const auto& [field, value] : spec.keyValues)
            stored->insert_or_assign(field, value);
    }
    // Kept outside the loop, so a failed save reopens the dialog on the values as typed.
    data::ExtensionValues values = std::move(*stored);
    for (;;) {
        if (!editValues(spec, values, parent))
            return false;
        // Only the fields the dialog edits go into the saved record, and keyValues override any
        // field of the same name.
        data::ExtensionValues written;
        for (const ExtensionField& f : spec.fields)
            written.emplace(std::string(f.field), values.at(std::string(f.field)));
        for (const auto& [field, value] : spec.keyValues)
            written.insert_or_assign(field, value);
        // A failed save goes round again; only cancelling ends the loop with false.
        if (data::saveKeyedRecord(spec.table, spec.key, written))
            return true;
    }
}

} // namespace bora::app
