// SPDX-License-Identifier: MIT
// Creating missing tables and deciding whether the indexes must be rebuilt.
#include "data/archive/archive_check.h"

#include "data/access/current_workspace.h"
#include "data/access/drive_checks.h"
#include "data/access/opened_tables.h"
#include "data/access/table_access.h"
#include "data/archive/folder_lock.h"
#include "data/archive/maintenance.h"
#include "data/archive/pending_switch.h"
#include "data/archive/schema_upgrade.h"
#include "data/fs/file_system.h"
#include "data/schema/extension_tables.h"
#include "data/schema/schema.h"
#include "core/ansi.h"
#include "core/error_handling.h"
#include "data/user/user_interface.h"
#include "dbf/cdx/cdx_builder.h"
#include "dbf/cdx/index_agreement.h"
#include "dbf/table/dbf_table.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace bora::data {
namespace {

std::vector<dbf::table::FieldDef> fieldDefs(std::span<const FieldSpec> structure)
{
    std::vector<dbf::table::FieldDef> fields;
    for (const FieldSpec& f : structure)
        fields.push_back({std::string(f.name), typeLetter(f.type), f.length, f.decimals});
    return fields;
}

void setWaitText(const char* text)
{
    user().updateWaitBox(text);
}

// Closes the wait box of the check on every way out.
struct WaitBoxCloser {
    ~WaitBoxCloser() { user().closeWaitBox(); }
};

// Steps 2 and 3 of the check: true when the indexes must be rebuilt.
bool checkTables(std::span<const TableSpec> tables)
{
    // A replacement that a stopped run left half done is finished before anything is read.
    if (!resumePendingSwitches())
        bora::interruptOperation();
    // The old tables of an upgrade are kept until a check has passed after it: a run stopped
    // before that has maintenance still to do.
    bool rebuild = std::filesystem::exists(std::string(kUpgradeBackupFolder));
    for (const TableSpec& table : tables) {
        if (table.name.empty())
            continue;
        // A record rewrite that a stopped station left torn is put back as it was.
        if (fs::fileExists(tableFileName(table.name)) &&
            dbf::table::replayRecordJournals(tableFileName(table.name)) > 0)
            rebuild = true;
        // A pack stopped half-way: finished when both new files were complete, else discarded.
        if (dbf::table::finishInterruptedPack(tableFileName(table.name)))
            rebuild = true;
        if (!fs::fileExists(tableFileName(table.name))) {
            setWaitText("Aggiornamento archivi in corso...");
            DBGEN(table.name, table.fields);
            rebuild = true;
        } else if (ISDBT(table.name) || NEEDUPD(table.name, table.fields)) {
            setWaitText("Aggiornamento archivi in corso...");
            if (!MODITAB(table.name, table.fields))
                bora::interruptOperation();
            rebuild = true;
        }
    }
    // An index that a stopped writer left behind its table (or that predates the table's last
    // pack) is rebuilt like a missing one. The half-written files of builds whose run was
    // stopped go.
    for (const TableSpec& table : tables)
        for (const IndexSpec& index : table.indexes) {
            (void)dbf::cdx::removeAbandonedBuilds(indexFileName(index.name));
            if (!fs::fileExists(indexFileName(index.name)) ||
                !dbf::cdx::indexAgreesWithTable(indexFileName(index.name), tableFileName(table.name)))
                rebuild = true;
        }
    return rebuild;
}

} // namespace

void DBGEN(std::string_view name, std::span<const FieldSpec> structure, std::string_view driver,
           std::int64_t minimumFree)
{
    (void)driver;
    if (ISFULL(currentDrive(), minimumFree))
        bora::interruptOperation();
    workspace().createTable(std::string(name), fieldDefs(structure));
}

bool ISDBT(std::string_view table)
{
    std::ifstream in(tableFileName(table), std::ios::binary);
    char first = 0;
    return in.get(first) && static_cast<unsigned char>(first) == 0x83;
}

bool NEEDUPD(std::string_view table, std::span<const FieldSpec> structure)
{
    dbf::workspace::AreaGuard guard(workspace());
    OpenedTables opened;
    return structureDiffers(opened.open(table, GETNEWALIAS(), {}), structure);
}

bool CREATEDB(std::span<const TableSpec> tables, bool force)
{
    bool rebuild = force;
    std::optional<FolderLock> lock;
    const bool completed = bora::recover([&] {
        WaitBoxCloser closer;
        user().openWaitBox(std::string(300, ' '));
        setWaitText("Verifica archivi in corso...");
        lock.emplace();
        rebuild = checkTables(tables) || rebuild;
    });
    const bool maintained = completed && (!rebuild || MANUTENZIONE(false));
    // The files keep the converted values; the user learns what did not fit, table by table, the
    // rebuilds of stopped runs included (the upgrade's journal keeps their counts).
    const UpgradeLosses recorded = UpgradeLosses::recorded();
    if (completed && !recorded.empty())
        user().message(recorded.message());
    // The old tables kept by the rebuilds go only once everything has been checked and rebuilt,
    // and the person has seen what was lost.
    if (maintained)
        dropUpgradeBackups();
    return completed;
}

bool checkExtensionTables()
{
    UpgradeLosses losses;
    const bool completed = bora::recover([&losses] {
        FolderLock lock;
        for (const TableSpec& table : kExtensionTables) {
            if (!fs::fileExists(tableFileName(table.name)))
                DBGEN(table.name, table.fields);
            else if (NEEDUPD(table.name, table.fields) && !MODITAB(table.name, table.fields, &losses))
                bora::interruptOperation();
        }
    });
    if (!losses.empty())
        user().message(losses.message());
    if (completed)
        dropUpgradeBackups();
    return completed;
}

void AGGIORNADATABASE()
{
    if (!CREATEDB(kTables) || !checkExtensionTables())
        bora::endProgram();
}

} // namespace bora::data
