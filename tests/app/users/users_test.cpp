// SPDX-License-Identifier: MIT
// The user table's index after a restore.
#include "app/users/users.h"

#include "core/error_handling.h"
#include "data/access/current_workspace.h"
#include "data/access/data_folder.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema.h"
#include "support/scripted_user.h"

#include <filesystem>
#include <fstream>

namespace bora::app {
namespace {

namespace stdfs = std::filesystem;
using Users = data::test::DataFolder;

// On an empty folder, USRCONFIG creates neither the user table nor its index.
TEST_F(Users, IndexIsRebuiltOnlyWhenTheUserTableExists)
{
    bora::test::ScriptedUser silent;
    USRCONFIG();
    EXPECT_FALSE(stdfs::exists(data::tableFileName(data::tables::USERS)));
    EXPECT_FALSE(stdfs::exists(data::indexFileName(data::indexes::USERS)));

    // The table is created with two users in reverse order, then a stale index is written, which
    // the second USRCONFIG must rebuild.
    data::DBGEN(data::tables::USERS, data::kUsersTable.fields);
    data::DBOPEN(true, {}, std::string(data::tables::USERS));
    for (const char* user : {"ZETA", "ALFA"})
        ASSERT_TRUE(data::saveRecord(true, [&](auto& a) { a.putField("USERID", bora::Value(std::string(user))); }, false));
    data::DBCLOSE();
    std::ofstream(data::indexFileName(data::indexes::USERS)) << "stale";
    USRCONFIG();

    // The fresh index orders the users by identifier.
    data::DBOPEN(true, {}, std::string(data::tables::USERS));
    data::ORDADD(std::string(data::indexes::USERS));
    auto& area = data::workspace().currentArea();
    area.goTop();
    // ALFA comes first only if the rebuilt index orders by USERID; only the first four characters
    // are compared.
    EXPECT_EQ(area.fieldValue("USERID").text().substr(0, 4), "ALFA");
    data::DBCLOSE();
}

TEST_F(Users, FailedRebuildDeletesTheIndexAndEndsTheProgram)
{
    // An unreadable table and a stale index make the rebuild fail. The message is expected, the
    // program end must be called, and the index must be gone.
    std::ofstream(data::tableFileName(data::tables::USERS), std::ios::binary) << "garbage";
    std::ofstream(data::indexFileName(data::indexes::USERS)) << "stale";
    bool ended = false;
    // A flag replaces the program end so the test continues; the previous end is restored after
    // the call.
    const bora::ProgramEnd previous = bora::setProgramEnd([&] { ended = true; });
    bora::test::ScriptedUser user;
    user.expectMessage("Il file USERS.DBF risulta corrotto.", QMessageBox::Ok);
    USRCONFIG();
    bora::setProgramEnd(previous);
    EXPECT_TRUE(user.done());
    EXPECT_TRUE(ended);
    EXPECT_FALSE(stdfs::exists(data::indexFileName(data::indexes::USERS)));
}

} // namespace
} // namespace bora::app
