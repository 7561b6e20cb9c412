// SPDX-License-Identifier: MIT
// The record editor of the master files: a module describes its fields, duplicate checks and
// fixed values; the life cycle and the save steps are the same for every master.
#pragma once

#include "app/dialog/lookup_field.h"
#include "app/master/master_record.h"
#include "common/validation/field_rules.h"

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace bora::app {

// One control of an editor and the field it edits.
struct EditorField {
    int id;
    std::string_view field;
    std::string_view picture{};                  // entry and display mask
    common::FieldRule valid = nullptr;           // checked on "Conferma"
    bool disabled = false;                       // shown only
    bool readOnly = false;                       // set by the program only, never typed
    std::function<std::vector<std::string>()> choices{}; // entries of a drop-down list
    // On leaving the control: an empty field of this name receives this one's value without
    // leading and trailing blanks.
    std::string_view fillsWhenEmpty{};
    // When the person changes the value: the copies it sets in turn (the dialog is redisplayed).
    std::function<void(MasterRecord& copies)> changed{};
    // On leaving the control: the copies it sets in turn (the dialog is redisplayed).
    std::function<void(MasterRecord& copies)> left{};
    // A lookup field: read-only, filled from the drop-down list of a master table.
    std::optional<LookupList> lookup{};
};

// A key that must not exist yet: prefix + the name padded to its width, and the message
// (UTF-8 source text) shown when it does.
struct DuplicateCheck {
    std::string_view prefix;
    std::string_view message;
};

// A button of the editor beyond "Conferma" and "Annulla", enabled only when a stored record is
// modified: its action receives the table's area on that record (as stored, not as edited) and the
// dialog as parent.
struct EditorButton {
    int id;
    std::function<void(dbf::workspace::WorkArea& stored, QWidget* dialog)> click;
};

struct MasterEditorSpec {
    QString resource;                       // dialog template
    std::string_view table;                 // the shown table (current work area)
    std::span<const EditorField> fields;    // every copy is written on save
    std::string_view nameField;             // the unique name, compared without case
    std::vector<DuplicateCheck> duplicates{}; // in the order they are checked
    // Checked first under the table lock: false refuses the save (the check has shown why), as
    // when the record that owns the edited one has gone meanwhile.
    std::function<bool()> precondition{};
    // Values of a new record beyond the blanks ("Pz", the default VAT rate).
    std::function<void(MasterRecord&)> defaults{};
    // Runs under the locks just before the copies are written, with the record as stored (a
    // new record: blank with its CODICE): fixed fields of a new record, rules that compare the
    // copies with the stored values.
    std::function<void(dbf::workspace::WorkArea&, MasterRecord&, bool isNew)> beforeWrite{};
    std::vector<EditorButton> buttons{};
};

// Defines and binds the controls of fields to their copies in copies (pictures, rules, enabling,
// drop-down entries, change and leave handlers, lookup lists).
void bindEditorFields(kit::Dialog& dialog, std::span<const EditorField> fields, MasterRecord& copies);

// The working copies of the editor's fields: blanks and defaults (add) or the current record.
MasterRecord workingCopies(const MasterEditorSpec& spec, dbf::workspace::WorkArea* current);

// Runs the editor on the current work area (the shown table): in modify mode at end of file it
// returns at once; otherwise the dialog "Aggiungi"/"Modifica" is shown with the copies, and after
// "Conferma" the save steps run (saveMasterRecord). A refused save opens the dialog again with
// the copies as the user left them. True when a record was written; the area is then on it.
bool runMasterEditor(const MasterEditorSpec& spec, bool add, QWidget* parent = nullptr);

// The save steps on the current work area: drive checks; table lock; the precondition; the duplicate checks
// (when adding, when record recno was deleted meanwhile, or when the upper-cased name differs from
// the one now stored); append with CODICE = NEXTCODE, or record lock of record recno (deleted
// meanwhile: brought back by restoreDeletedRecord, with a code no live record has); beforeWrite; every copy
// written; commit, re-read and unlock. A refusal (drive, duplicate: its message shown) or an
// error (shown by the error handler; an appended record is deleted again) releases the locks
// and returns false.
bool saveMasterRecord(const MasterEditorSpec& spec, MasterRecord& copies, bool add, std::uint32_t recno);

} // namespace bora::app
