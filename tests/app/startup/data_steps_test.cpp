// SPDX-License-Identifier: MIT
// The data layer's part of a program run: the archive check once the window is shown, the end.
#include "app/startup/data_steps.h"

#include "app/action_registry.h"
#include "app/errors/error_handler.h"
#include "app/main_entry.h"
#include "data/access/current_workspace.h"
#include "data/access/table_access.h"
#include "data/schema/schema.h"
#include "kit/messages/popmsg_user_interface.h"
#include "support/scripted_user.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace bora::app::startup {
namespace {

namespace stdfs = std::filesystem;

// Each test runs in an empty temporary folder made current, with the error handler, the message
// interface and the table settings in place, and with the data steps registered in m_steps.
class DataSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = stdfs::current_path();
        stdfs::current_path(m_dir.path().toStdString());
        installErrorHandler();
        kit::installPopMsgUserInterface();
        // This saves the current program end for TearDown; the empty one set here is replaced
        // below.
        m_end = setProgramEnd({});
        applyTableSettings();
        registerDataSteps(m_steps);
        // A fatal error must not leave the test process.
        setProgramEnd([] { FAIL() << "program ended"; });
    }
    void TearDown() override
    {
        // Every table is closed before the previous folder and program end are restored.
        data::CLOSEALL();
        setProgramEnd(m_end);
        stdfs::current_path(m_previous);
    }

    std::size_t fileCount() const
    {
        // Counts every entry of the current folder, which is the data folder.
        return static_cast<std::size_t>(std::distance(stdfs::directory_iterator("."), stdfs::directory_iterator()));
    }

    QTemporaryDir m_dir;
    stdfs::path m_previous;
    Lifecycle m_steps;
    ProgramEnd m_end;
};

TEST_F(DataSteps, StartOnEmptyFolderCreatesTheArchivesAndTheEndClosesEverything)
{
    test::ScriptedUser silent;
    EXPECT_TRUE(actionRegistry().has(MenuAction::ArchiveMaintenance));
    ASSERT_TRUE(m_steps.runShownSteps());
    // 23 + 6 + 22 + 24 = 75 entries once the archives exist.
    EXPECT_EQ(fileCount(), 23u + 6u + 22u + 24u); // tables, the program's own tables, memo files, index files

    data::DBOPEN(true, {}, std::string(data::tables::CLIENTI));
    // Two view index files of this run are created; the end steps delete them, while the third
    // file stays, so the count ends at 75 + 1.
    std::ofstream(data::viewIndexFile(1)) << "x";
    std::ofstream(data::viewIndexFile(77)) << "x";
    std::ofstream("\x7FVIEW1_2.NTX") << "x"; // another run's: the next start's cleanup decides
    m_steps.runEndSteps();
    EXPECT_EQ(data::workspace().current(), nullptr);
    // After the end no table is current, and the current number is back to 1.
    EXPECT_EQ(data::workspace().currentNumber(), 1);
    EXPECT_EQ(fileCount(), 23u + 6u + 22u + 24u + 1u);
    EXPECT_TRUE(stdfs::exists("\x7FVIEW1_2.NTX"));
}

TEST_F(DataSteps, DamagedTableEndsTheStartAfterItsMessage)
{
    {
        test::ScriptedUser silent;
        ASSERT_TRUE(m_steps.runShownSteps());
    }
    std::ofstream(std::string(data::tableFileName(data::tables::PARAMETRI)), std::ios::binary) << "garbage";
    test::ScriptedUser user;
    user.expectMessage("Il file PARAMETRI.DBF risulta corrotto.", QMessageBox::Ok);
    // The second run shows the damaged-file message, answered with Ok, and the shown steps return
    // false; done() confirms the scripted message was used.
    EXPECT_FALSE(m_steps.runShownSteps());
    EXPECT_TRUE(user.done());
}

} // namespace
} // namespace bora::app::startup
