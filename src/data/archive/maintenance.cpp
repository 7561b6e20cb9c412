// SPDX-License-Identifier: MIT
// Packing the tables and rebuilding their indexes, for the menu, the archive check and restores.
#include "data/archive/maintenance.h"

#include "core/error_handling.h"
#include "data/access/current_workspace.h"
#include "data/access/opened_tables.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema.h"
#include "data/user/user_interface.h"
#include "dbf/cdx/cdx_index.h"
#include "dbf/cdx/index_rebuild.h"

#include <vector>

namespace bora::data {
namespace {

// Opens the table exclusively in a free area, packs it and reads it for its index files, which the
// rebuild's threads then write. The table stays open among opened until closed there.
std::size_t startTable(const TableSpec& table, dbf::cdx::IndexRebuild& rebuild, OpenedTables& opened)
{
    dbf::workspace::AreaGuard guard(workspace());
    dbf::workspace::WorkArea& area = opened.openExclusive(table.name);
    std::vector<dbf::cdx::IndexRebuild::File> files;
    for (const IndexSpec& index : table.indexes)
        files.push_back({indexFileName(index.name), std::string(index.key), std::string(index.condition)});
    // Marked first: a run stopped between the pack and the new files leaves none that passes
    // for the packed table's.
    for (const auto& file : files)
        dbf::cdx::markPacked(file.path);
    area.pack();
    return rebuild.table(workspace(), area, files);
}

// Each table stays open (exclusively) until its index files are written, while the next table is
// packed and read: no workstation meets a table with indexes older than its records.
void rebuildTables()
{
    OpenedTables opened;  // closed after the rebuild has stopped writing
    const TableSpec* previous = nullptr;
    std::size_t previousTicket = 0;
    dbf::cdx::IndexRebuild rebuild;
    for (const TableSpec& table : kTables) {
        if (table.indexes.empty())
            continue;
        const std::size_t ticket = startTable(table, rebuild, opened);
        if (previous) {
            rebuild.wait(previousTicket);
            opened.close(previous->name);
        }
        previous = &table;
        previousTicket = ticket;
    }
    if (previous)
        rebuild.wait(previousTicket);
}

} // namespace

bool MANUTENZIONE(bool ask)
{
    if (ask && !user().question("La manutenzione potrebbe;richiedere del tempo.;Confermi l'operazione?",
                                UserInterface::Question::OkCancel))
        return false;
    user().openWaitBox(ask ? "Manutenzione degli archivi in corso..." : "Ricostruzione degli indici in corso...");
    const bool completed = bora::recover(rebuildTables);
    user().closeWaitBox();
    return completed;
}

} // namespace bora::data
