// SPDX-License-Identifier: MIT
// The switches of upgrades and restores run again from their journals.
#include "data/archive/pending_switch.h"

#include "data/archive/schema_upgrade.h"
#include "data/fs/file_switch.h"
#include "data/fs/file_system.h"
#include "data/schema/schema.h"
#include "data/user/user_interface.h"

#include <filesystem>

namespace bora::data {
namespace {

bool resume(std::string_view folder)
{
    std::string failed;
    if (fs::resumeSwitch(std::string(folder), &failed))
        return true;
    user().message(failed);
    return false;
}

} // namespace

bool resumePendingSwitches()
{
    if (!resume(kUpgradeBackupFolder) || !resume(kRestoreFolder))
        return false;
    (void)fs::DELETEFILE(tableFileName(kUpgradeTable));
    (void)fs::DELETEFILE(memoFileName(kUpgradeTable));
    std::error_code ec;
    std::filesystem::remove_all(std::string(kRestoreFolder), ec);
    return true;
}

} // namespace bora::data
