// SPDX-License-Identifier: MIT
// Keyed records of the program's own tables.
#include "data/access/extension_records.h"

#include "data/access/current_workspace.h"
#include "data/access/drive_checks.h"
#include "data/access/opened_tables.h"
#include "data/access/table_access.h"
#include "data/fs/file_system.h"
#include "data/schema/schema.h"
#include "dbf/workspace/area_guard.h"

namespace bora::data {
namespace {

using dbf::workspace::WorkArea;

// The record number of the last live record with the key, 0 when none.
std::uint32_t findLast(WorkArea& area, const RecordKey& key)
{
    // Every record is read in record order and later matches overwrite found, so the highest
    // matching record number wins; deleted records are skipped, and 0 means no match.
    std::uint32_t found = 0;
    for (area.goTop(); !area.eof(); area.skip(1))
        if (!area.deleted() && key(area))
            found = area.recno();
    return found;
}

std::string trimmedUpper(std::string_view text)
{
    // Only trailing spaces go, not tabs; a text of blanks only becomes "", because npos gives a
    // length of 0.
    const auto end = text.find_last_not_of(' ');
    std::string result(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
    // Only ASCII a to z are raised: "abc  " becomes "ABC".
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

} // namespace

std::optional<ExtensionValues> readKeyedRecord(std::string_view table, const RecordKey& key)
{
    // A missing table gives none without trying to open it.
    if (!fs::fileExists(tableFileName(table)))
        return std::nullopt;
    // The guard is made before opened, so the table is closed first and the previous area is
    // selected again afterwards.
    dbf::workspace::AreaGuard guard(workspace());
    OpenedTables opened;
    WorkArea& area = opened.open(table, GETNEWALIAS(), {});
    const std::uint32_t recno = findLast(area, key);
    if (recno == 0)
        return std::nullopt;
    area.goTo(recno);
    ExtensionValues values;
    for (int i = 0; i < area.fieldCount(); ++i)
        values.emplace(area.field(i).name, area.fieldValue(i));
    return values;
}

bool saveKeyedRecord(std::string_view table, const RecordKey& key, const ExtensionValues& values, bool addWhenMissing)
{
    // The checks come first, so a read-only or full folder returns false before anything is
    // opened.
    const std::string drive = currentDrive();
    // When the drive is not ready, ISPROTECTED already returns true and ISFULL is not called, so
    // the message shows once.
    if (ISPROTECTED(drive) || ISFULL(drive))
        return false;
    dbf::workspace::AreaGuard guard(workspace());
    OpenedTables opened;
    WorkArea& area = opened.open(table, GETNEWALIAS(), {});
    // The key is looked for only after the lock is taken, so no other workstation can append the
    // same key between the search and the append.
    DBLOCK(false);
    const std::uint32_t recno = findLast(area, key);
    // With nothing to write, the lock is released and the call still counts as a success.
    if (recno == 0 && !addWhenMissing) {
        area.unlockAll();
        return true;
    }
    if (recno == 0)
        DBAPP();
    else
        area.goTo(recno);
    for (const auto& [field, value] : values)
        area.putField(field, value);
    // The values are committed before the lock is released, so the next workstation to lock sees
    // the record.
    area.commit();
    area.skip(0);
    area.unlockAll();
    return true;
}

bool textIs(WorkArea& area, std::string_view field, std::string_view text)
{
    // The field must hold text (Value::text throws otherwise); "Rossi   " matches "ROSSI".
    return trimmedUpper(area.fieldValue(field).text()) == trimmedUpper(text);
}

bool numberIs(WorkArea& area, std::string_view field, double number)
{
    // The double comparison is exact.
    return area.fieldValue(field).number() == number;
}

} // namespace bora::data
