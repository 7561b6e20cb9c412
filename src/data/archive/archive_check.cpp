// SPDX-License-Identifier: MIT
// Creating missing tables and deciding whether the indexes must be rebuilt.
#include "data/archive/archive_check.h"

#include "app/errors/error_handler.h"
#include "data/access/current_workspace.h"
#include "data/access/drive_checks.h"
#include "data/access/table_access.h"
#include "data/archive/maintenance.h"
#include "data/fs/file_system.h"
#include "data/schema/schema.h"
#include "core/ansi.h"
#include "kit/messages/popmsg.h"

#include <fstream>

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
    kit::POPMSG({.text = std::string(text), .update = true});
}

// Closes the wait box of the check on every way out.
struct WaitBoxCloser {
    ~WaitBoxCloser() { kit::POPMSG(); }
};

// Steps 2 and 3 of the check: true when the indexes must be rebuilt.
bool checkTables(std::span<const TableSpec> tables)
{
    bool rebuild = false;
    for (const TableSpec& table : tables) {
        if (table.name.empty())
            continue;
        if (!fs::fileExists(tableFileName(table.name))) {
            setWaitText("Aggiornamento archivi in corso...");
            DBGEN(table.name, table.fields);
            rebuild = true;
        } else if (ISDBT(table.name) || NEEDUPD(table.name, table.fields)) {
            // Converting a table to the new structure is not done here: the check stops.
            kit::POPMSG({.text = bora::ansi("Struttura dell'archivio ") + std::string(table.name) + " non aggiornata.",
                         .mode = 1});
            app::interruptOperation();
        }
    }
    for (const TableSpec& table : tables)
        for (const IndexSpec& index : table.indexes)
            if (!fs::fileExists(indexFileName(index.name)))
                rebuild = true;
    return rebuild;
}

} // namespace

void DBGEN(std::string_view name, std::span<const FieldSpec> structure, std::string_view driver,
           std::int64_t minimumFree)
{
    (void)driver;
    if (ISFULL(currentDrive(), minimumFree))
        app::interruptOperation();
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
    const std::string alias = GETNEWALIAS();
    DBOPEN(true, {}, std::string(table), alias);
    TableCloser closer(alias);
    dbf::workspace::WorkArea& area = workspace().currentArea();
    for (const FieldSpec& wanted : structure) {
        const std::optional<int> index = area.fieldIndex(wanted.name);
        if (!index)
            return true;
        const dbf::table::FieldDef& have = area.field(*index);
        if (have.type != typeLetter(wanted.type) || have.length != wanted.length || have.decimals != wanted.decimals)
            return true;
    }
    return false;
}

bool CREATEDB(std::span<const TableSpec> tables, bool force)
{
    bool rebuild = force;
    const bool completed = app::recover([&] {
        WaitBoxCloser closer;
        kit::POPMSG({.text = std::string(300, ' ')});
        setWaitText("Verifica archivi in corso...");
        rebuild = checkTables(tables) || rebuild;
    });
    if (!completed)
        return false;
    if (rebuild)
        MANUTENZIONE(false);
    return true;
}

void AGGIORNADATABASE()
{
    if (!CREATEDB(kTables))
        app::endProgram();
}

} // namespace bora::data
