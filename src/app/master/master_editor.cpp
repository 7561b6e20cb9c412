// SPDX-License-Identifier: MIT
// The master record editor: binding a module's field table, and the save steps under the locks.
#include "app/master/master_editor.h"

#include "app/dialog/conventions.h"
#include "app/dialog/editor.h"
#include "app/errors/error_handler.h"
#include "core/ansi.h"
#include "core/blanks.h"
#include "data/access/current_workspace.h"
#include "data/access/drive_checks.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "dbf/expr/text_case.h"
#include "dbf/workspace/area_guard.h"
#include "kit/messages/popmsg.h"
#include "kit/text/text_codec.h"

#include <QComboBox>

namespace bora::app {
namespace {

using dbf::workspace::WorkArea;

std::vector<std::string_view> fieldNames(std::span<const EditorField> fields)
{
    std::vector<std::string_view> names;
    for (const EditorField& f : fields)
        names.push_back(f.field);
    return names;
}

std::string upper(std::string text)
{
    dbf::expr::upperAnsiInPlace(text);
    return std::string(bora::trimRight(text));
}

void fillChoices(kit::Control& control, const std::function<std::vector<std::string>()>& choices)
{
    auto* combo = qobject_cast<QComboBox*>(control.widget());
    if (!combo || !choices)
        return;
    combo->clear();
    for (const std::string& entry : choices())
        combo->addItem(kit::toQt(entry));
}

} // namespace

void bindEditorFields(kit::Dialog& dialog, std::span<const EditorField> fields, MasterRecord& copies)
{
    for (const EditorField& f : fields) {
        FieldSpec spec;
        spec.picture = f.picture;
        if (f.valid)
            spec.valid = [rule = f.valid](kit::Control& c) { return rule(c.value()); };
        if (f.disabled)
            spec.when = [] { return false; };
        spec.readOnly = f.readOnly;
        if (f.changed)
            spec.change = [&dialog, &copies, changed = f.changed](kit::Control&) {
                changed(copies);
                REFRESHALL(dialog);
            };
        if (f.left)
            spec.lostFocus = [&dialog, &copies, left = f.left](kit::Control&) {
                left(copies);
                REFRESHALL(dialog);
            };
        if (!f.fillsWhenEmpty.empty()) {
            spec.lostFocus = [&dialog, &copies, from = f.field, to = f.fillsWhenEmpty](kit::Control&) {
                if (!copies[to].isEmpty())
                    return;
                const std::string name = copies.trimmed(from);
                const std::size_t start = name.find_first_not_of(' ');
                copies[to] = bora::Value(start == std::string::npos ? std::string() : name.substr(start));
                REFRESHALL(dialog);
            };
        }
        kit::Control& control = dialog.define(f.id);
        fillChoices(control, f.choices);
        bindField(dialog, f.id, copies.bind(f.field), std::move(spec));
        if (f.lookup)
            bindLookupList(dialog, control, *f.lookup);
    }
}

namespace {

// The first duplicate check that finds the name, or nullptr.
const DuplicateCheck* duplicateOf(const MasterEditorSpec& spec, const MasterRecord& copies)
{
    const std::string name = copies.padded(spec.nameField);
    for (const DuplicateCheck& check : spec.duplicates)
        if (data::ISDUP(std::string(check.prefix) + name))
            return &check;
    return nullptr;
}

// Whether the duplicate checks apply: a new record, or a name that changed other than in case
// against the name stored now (another workstation may have renamed the record meanwhile).
bool nameIsNew(const MasterEditorSpec& spec, const MasterRecord& copies, WorkArea& area, bool add)
{
    if (add)
        return true;
    const bora::Value stored = area.fieldValue(spec.nameField);
    return upper(stored.isText() ? stored.text() : std::string()) != upper(copies.padded(spec.nameField));
}

// The written part of the save: append or lock (a record deleted meanwhile comes back with a code
// no live record has), fixed values, copies, commit, re-read.
void writeRecord(const MasterEditorSpec& spec, MasterRecord& copies, WorkArea& area, bool add, bool& appended)
{
    if (add) {
        data::DBAPP();
        appended = true;
        area.putField(data::fields::CODICE, bora::Value(data::NEXTCODE()));
    } else {
        data::DBLOCK(true);
        if (area.deleted())
            data::restoreDeletedRecord(area);
    }
    if (spec.beforeWrite)
        spec.beforeWrite(area, copies, add);
    copies.writeTo(area);
    area.commit();
    area.skip(0);
}

// After a failed write: the appended record must not stay as a blank or half-written record.
void withdrawAppended(WorkArea& area)
{
    try {
        if (!area.eof() && !area.deleted())
            area.deleteRecord();
    } catch (...) {
        // The error that broke the save has been shown; this one would tell nothing new.
    }
}

} // namespace

MasterRecord workingCopies(const MasterEditorSpec& spec, WorkArea* current)
{
    MasterRecord copies(spec.table, fieldNames(spec.fields));
    if (current)
        copies.readFrom(*current);
    else if (spec.defaults)
        spec.defaults(copies);
    return copies;
}

bool saveMasterRecord(const MasterEditorSpec& spec, MasterRecord& copies, bool add, std::uint32_t recno)
{
    const std::string drive = data::currentDrive();
    if (data::ISPROTECTED(drive) || data::ISFULL(drive))
        return false;
    WorkArea& area = data::workspace().currentArea();
    bool appended = false;
    const bool saved = recover([&] {
        data::DBLOCK(false);
        if (!add)
            area.goTo(recno);  // read afresh under the lock
        if (spec.precondition && !spec.precondition()) {
            area.unlockAll();
            interruptOperation();
        }
        // A record deleted by another workstation meanwhile comes back only as a new one would
        // be added: its name is checked even when unchanged.
        const bool restoring = !add && area.deleted();
        if (!spec.duplicates.empty() && (restoring || nameIsNew(spec, copies, area, add))) {
            if (const DuplicateCheck* duplicate = duplicateOf(spec, copies)) {
                area.unlockAll();
                kit::POPMSG({.text = bora::ansi(duplicate->message), .mode = 1});
                interruptOperation();
            }
        }
        writeRecord(spec, copies, area, add, appended);
    });
    if (!saved && appended)
        withdrawAppended(area);
    area.unlockAll();
    return saved;
}

bool runMasterEditor(const MasterEditorSpec& spec, bool add, QWidget* parent)
{
    WorkArea& area = data::workspace().currentArea();
    if (!add && area.eof())
        return false;
    const std::uint32_t recno = area.recno();
    MasterRecord copies = workingCopies(spec, add ? nullptr : &area);
    return runEditor({.resource = spec.resource,
                      .newRecord = add,
                      .setup =
                          [&](kit::Dialog& dialog) {
                              bindEditorFields(dialog, spec.fields, copies);
                              for (const EditorButton& button : spec.buttons) {
                                  kit::Control& control = dialog.define(button.id);
                                  control.bWhen = [add] { return !add; };
                                  control.onClick = [&area, recno, &dialog, &button](kit::Control&) {
                                      dbf::workspace::AreaGuard guard(data::workspace());
                                      data::workspace().select(area.number());
                                      area.goTo(recno);
                                      button.click(area, &dialog);
                                  };
                              }
                          },
                      .save = [&] { return saveMasterRecord(spec, copies, add, recno); },
                      .parent = parent});
}

} // namespace bora::app
