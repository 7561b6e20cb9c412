// SPDX-License-Identifier: MIT
// Reading the firm's options.
#include "data/access/firm_options.h"

#include "data/access/current_workspace.h"
#include "data/access/opened_tables.h"
#include "data/access/table_access.h"
#include "data/fs/file_system.h"
#include "data/schema/extension_tables.h"
#include "data/schema/schema.h"
#include "dbf/workspace/area_guard.h"

namespace bora::data {

bool invoiceSummariesOn()
{
    // A missing table means off, without opening anything.
    if (!fs::fileExists(tableFileName(extension::OPZIONI)))
        return false;
    dbf::workspace::AreaGuard guard(workspace());
    OpenedTables opened;
    dbf::workspace::WorkArea& options = opened.open(extension::OPZIONI, GETNEWALIAS(), {});
    options.goTop();
    // An empty table also means off.
    if (options.eof())
        return false;
    const bora::Value on = options.fieldValue(extension::RIEPILOGO);
    // A RIEPILOGO that does not hold a logical reads as off.
    return on.isLogical() && on.logical();
}

} // namespace bora::data
