// SPDX-License-Identifier: MIT
// The owner's rows on the master list and record editor.
#include "app/master/owned_rows.h"

#include "core/ansi.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"
#include "kit/messages/popmsg.h"

#include <memory>

namespace bora::app {

// A non-text CODICE or name is kept as an empty string rather than failing.
RowOwner currentOwner(std::string_view nameField)
{
    dbf::workspace::WorkArea& area = data::workspace().currentArea();
    const bora::Value code = area.fieldValue(data::fields::CODICE);
    const bora::Value name = area.fieldValue(nameField);
    return {area.alias(), area.recno(), code.isText() ? code.text() : std::string(),
            name.isText() ? name.text() : std::string()};
}

bool ownerStillStored(const RowOwner& owner)
{
    // An owner whose table is no longer open counts as gone.
    dbf::workspace::WorkArea* area = data::workspace().area(owner.alias);
    if (!area)
        return false;
    // This moves that area's record pointer to the owner's record.
    area->goTo(owner.recno);
    if (area->eof() || area->deleted())
        return false;
    const bora::Value code = area->fieldValue(data::fields::CODICE);
    // Compares the stored text exactly, trailing blanks included.
    return code.isText() && code.text() == owner.code;
}

MasterEditorSpec ownedRowEditor(const OwnedRowsSpec& spec, const RowOwner& owner)
{
    MasterEditorSpec editor = spec.editor();
    // The keys outlive the copy of the editor description that points at them.
    auto prefixes = std::make_shared<std::vector<std::string>>();
    // The reserve keeps the strings from moving on push_back, since each check.prefix views one of
    // them; e.g. owner code "C001" and prefix "X" give "C001X".
    prefixes->reserve(editor.duplicates.size());
    for (DuplicateCheck& check : editor.duplicates) {
        prefixes->push_back(owner.code + std::string(check.prefix));
        check.prefix = prefixes->back();
    }
    // The precondition captures prefixes, so the strings the duplicate checks view live as long as
    // the editor does.
    editor.precondition = [owner, gone = spec.ownerGone, prefixes] {
        if (ownerStillStored(owner))
            return true;
        kit::POPMSG({.text = bora::ansi(gone), .mode = 1});
        return false;
    };
    // The owner's code is written only into new rows, and before the module's own hook runs, so
    // that hook sees it.
    editor.beforeWrite = [module = editor.beforeWrite, field = spec.ownerField, code = owner.code](
                             dbf::workspace::WorkArea& area, MasterRecord& copies, bool isNew) {
        if (isNew)
            area.putField(field, bora::Value(code));
        if (module)
            module(area, copies, isNew);
    };
    return editor;
}

MasterListSpec ownedRowsList(const OwnedRowsSpec& spec, const RowOwner& owner)
{
    // The stored name is converted to UTF-8 for the title and the print header.
    const std::string name = bora::ansiToUtf8(owner.name);
    // Shared so every copy of the edit lambda uses the one editor description.
    auto editor = std::make_shared<MasterEditorSpec>(ownedRowEditor(spec, owner));
    return {
        .resource = spec.resource,
        .label = std::string(spec.title) + name,
        .counts = TitleCounts::None,
        .shown = spec.shown,
        .scope = owner.code,
        .columns = spec.columns,
        .edit = [editor](bool add, QWidget* parent) { return runMasterEditor(*editor, add, parent); },
        .print = {.document = spec.document, .header = std::string(spec.header) + name, .columns = spec.printColumns},
    };
}

void runOwnedRows(const OwnedRowsSpec& spec, const RowOwner& owner, QWidget* parent)
{
    // The list description lives for the whole run of the window.
    const MasterListSpec list = ownedRowsList(spec, owner);
    runMasterList(list, parent);
}

} // namespace bora::app
