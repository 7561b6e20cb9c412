// SPDX-License-Identifier: MIT
// The switches of upgrades and restores run again from their journals.
#include "data/archive/pending_switch.h"

#include "core/ansi.h"
#include "data/archive/schema_upgrade.h"
#include "data/archive/table_hold.h"
#include "data/fs/file_switch.h"
#include "data/fs/file_system.h"
#include "data/schema/schema.h"
#include "data/user/user_interface.h"

#include <filesystem>
#include <set>

namespace bora::data {
namespace {

// An upgrade's switch only goes forward: the old table is kept aside, and the next start
// converts again whatever is not finished.
bool resumeUpgrade()
{
    std::string failed;
    if (fs::resumeSwitch(std::string(kUpgradeBackupFolder), &failed))
        return true;
    user().message(failed);
    return false;
}

// A restore's switch is finished when it can be, else undone: the data folder holds either the
// archive's files or its own, never some of each. The person is told which.
bool resumeRestore()
{
    const std::string folder(kRestoreFolder);
    if (!fs::switchPending(folder))
        return true;
    // The workstations keep off the tables the switch replaces, as they did for the restore.
    std::set<std::string> tables;
    for (const std::string& file : fs::pendingSwitchTargets(folder))
        if (std::filesystem::path(file).extension() == kTableExtension && fs::fileExists(file))
            tables.insert(file);
    ExclusiveTables held;
    for (const std::string& table : tables)
        held.hold(table);
    std::string failed;
    fs::SwitchEnd end = fs::SwitchEnd::Finished;
    const bool settled = fs::resumeSwitch(folder, &failed, true, &end);
    if (!failed.empty())
        user().message(failed);
    if (!settled)
        return false;
    user().message(bora::ansi(end == fs::SwitchEnd::Finished ? kRestoreFinished : kRestoreUndone));
    return true;
}

} // namespace

bool resumePendingSwitches()
{
    if (!resumeUpgrade() || !resumeRestore())
        return false;
    (void)fs::DELETEFILE(tableFileName(kUpgradeTable));
    (void)fs::DELETEFILE(memoFileName(kUpgradeTable));
    std::error_code ec;
    std::filesystem::remove_all(std::string(kRestoreFolder), ec);
    return true;
}

} // namespace bora::data
