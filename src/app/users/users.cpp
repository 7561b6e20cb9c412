// SPDX-License-Identifier: MIT
// CREAINDICE and USRCONFIG on the user table of the data folder.
#include "app/users/users.h"

#include "core/error_handling.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/access/opened_tables.h"
#include "data/fs/file_system.h"
#include "data/schema/schema.h"

namespace bora::app {

void CREAINDICE()
{
    const data::IndexSpec& index = data::kUsersTable.indexes.front();
    // recover gives false when the body failed; the guard keeps the work-area change local to this
    // block.
    const bool rebuilt = bora::recover([&] {
        dbf::workspace::AreaGuard guard(data::workspace());
        data::OpenedTables opened;
        dbf::workspace::WorkArea& area = opened.openExclusive(data::kUsersTable.name);
        data::orderSet(area).create(data::indexFileName(index.name), std::string(index.key), std::string(index.condition));
    });
    if (!rebuilt) {
        (void)data::fs::DELETEFILE(data::indexFileName(index.name));
        bora::endProgram();
    }
}

void USRCONFIG()
{
    // Without the table file there is nothing to index, and nothing is created.
    if (data::fs::fileExists(data::tableFileName(data::kUsersTable.name)))
        CREAINDICE();
}

} // namespace bora::app
