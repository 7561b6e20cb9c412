// SPDX-License-Identifier: MIT
// Packing the tables and rebuilding their indexes, for the menu, the archive check and restores.
#include "data/archive/maintenance.h"

#include "core/error_handling.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/fs/file_system.h"
#include "data/schema/schema.h"
#include "data/user/user_interface.h"

namespace bora::data {
namespace {

// Opens the table exclusively in a free area, packs it and builds each of its index files.
void rebuildTable(const TableSpec& table)
{
    dbf::workspace::AreaGuard guard(workspace());
    DBOPEN(true, {}, std::string(table.name), {}, false);
    dbf::workspace::WorkArea& area = workspace().currentArea();
    TableCloser closer(area.alias());
    area.pack();
    dbf::cdx::OrderSet& orders = orderSet(area);
    for (const IndexSpec& index : table.indexes)
        orders.create(indexFileName(index.name), std::string(index.key), std::string(index.condition));
}

} // namespace

TableCloser::~TableCloser()
{
    try {
        DBCLOSE(m_alias);
    } catch (...) {
        // Closing after a failure: the failure itself is what the handler reports.
    }
}

bool MANUTENZIONE(bool ask)
{
    if (ask && !user().question("La manutenzione potrebbe;richiedere del tempo.;Confermi l'operazione?",
                                UserInterface::Question::OkCancel))
        return false;
    user().openWaitBox(ask ? "Manutenzione degli archivi in corso..." : "Ricostruzione degli indici in corso...");
    const bool completed = bora::recover([] {
        for (const TableSpec& table : kTables)
            if (!table.indexes.empty())
                rebuildTable(table);
    });
    user().closeWaitBox();
    return completed;
}

void USRCONFIG()
{
    if (!fs::fileExists(tableFileName(kUsersTable.name)))
        return;
    const bool rebuilt = bora::recover([] {
        dbf::workspace::AreaGuard guard(workspace());
        DBOPEN(true, {}, std::string(kUsersTable.name), {}, false);
        dbf::workspace::WorkArea& area = workspace().currentArea();
        TableCloser closer(area.alias());
        const IndexSpec& index = kUsersTable.indexes.front();
        orderSet(area).create(indexFileName(index.name), std::string(index.key), std::string(index.condition));
    });
    if (!rebuilt) {
        (void)fs::DELETEFILE(indexFileName(kUsersTable.indexes.front().name));
        bora::endProgram();
    }
}

} // namespace bora::data
