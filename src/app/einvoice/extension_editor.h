// SPDX-License-Identifier: MIT
// The editor of one keyed record of the program's own tables: a dialog template whose controls
// are bound by id to the record's fields, confirmed and saved like every editor.
#pragma once

#include "data/access/extension_records.h"

#include <QString>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace bora::app {

// One control and the field it edits; choices fill a drop-down list.
struct ExtensionField {
    int id;
    std::string_view field;
    std::vector<std::string> choices{};
    bool readOnly = false;  // shown, never typed (a key)
};

struct ExtensionEditorSpec {
    QString resource;                      // dialog template with 201 "&Conferma", 202 "&Annulla"
    std::string_view table;                // one of the program's own tables
    std::span<const ExtensionField> fields;
    data::RecordKey key;                   // which record the dialog edits
    data::ExtensionValues keyValues;       // written with the fields: the key of a new record
};

// Shows the dialog on the record with the key (blanks and keyValues when there is none yet; the
// table is made first when missing). On "&Conferma" the fields and keyValues are saved under the table's lock
// (a read-only or full data folder shows the dialog again as typed); cancelling after a change
// asks "Annullo le modifiche?". True when saved.
bool runExtensionEditor(const ExtensionEditorSpec& spec, QWidget* parent = nullptr);

} // namespace bora::app
