// SPDX-License-Identifier: MIT
// Copying and deleting folder trees.
#include "data/fs/file_system.h"
#include "data/fs/folder_tree.h"

#include "support/scripted_user.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace bora::data::fs {
namespace {

namespace stdfs = std::filesystem;

// Each test starts from a fresh SRC tree holding a plain file, a hidden file and a read-only file
// in a subfolder, so copy and delete must handle every attribute.
class FolderTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = m_dir.path().toStdString();
        stdfs::create_directories(m_root + "/SRC/SUB");
        std::ofstream(m_root + "/SRC/A.DBF") << "a";
        std::ofstream(m_root + "/SRC/SUB/B.DBT") << "bb";
        std::ofstream(m_root + "/SRC/HIDDEN") << "h";
        SETHIDDEN(m_root + "/SRC/HIDDEN");
        ASSERT_TRUE(SETFILEATTRIBUTES(m_root + "/SRC/SUB/B.DBT", attr::kReadOnly));
    }

    QTemporaryDir m_dir;
    std::string m_root;
};

TEST_F(FolderTree, CopyTakesEveryEntryAndTheFolderTime)
{
    const stdfs::file_time_type past = stdfs::file_time_type::clock::now() - std::chrono::hours(30);
    stdfs::last_write_time(m_root + "/SRC", past);
    // The scripted user declares no expected message, so the copy is run without any dialog being
    // expected.
    test::ScriptedUser silent;
    ASSERT_TRUE(COPYDIR(m_root + "/SRC", m_root + "/DST"));
    EXPECT_TRUE(fileExists(m_root + "/DST/A.DBF"));
    EXPECT_TRUE(fileExists(m_root + "/DST/HIDDEN"));
    EXPECT_EQ(stdfs::file_size(m_root + "/DST/SUB/B.DBT"), 2u);
    // The folder's time is checked after its files were written, so COPYDIR must set it last.
    EXPECT_EQ(stdfs::last_write_time(m_root + "/DST"), past);
}

TEST_F(FolderTree, CopyReportsTheFolderItCannotCreate)
{
    test::ScriptedUser user;
    // The destination is SRC itself, which already exists, so creating it fails and the folder
    // named in the message is that path.
    const std::string dst = m_root + "/SRC"; // already there
    user.expectMessage(QString::fromStdString("Impossibile creare la cartella " + dst + "."), QMessageBox::Ok);
    EXPECT_FALSE(COPYDIR(m_root + "/SRC", dst));
    EXPECT_TRUE(user.done());
}

TEST_F(FolderTree, DeleteEmptiesAndRemoves)
{
    test::ScriptedUser user;
    // With false as the second argument the folder is emptied, even of its read-only and hidden
    // files, but kept.
    ASSERT_TRUE(DELETEDIR(m_root + "/SRC", false));
    EXPECT_TRUE(stdfs::exists(m_root + "/SRC"));
    EXPECT_TRUE(stdfs::is_empty(m_root + "/SRC"));
    ASSERT_TRUE(DELETEDIR(m_root + "/SRC"));
    EXPECT_FALSE(stdfs::exists(m_root + "/SRC"));
    const std::string gone = m_root + "/SRC";
    user.expectMessage(QString::fromStdString("Impossibile cancellare la cartella " + gone + "."), QMessageBox::Ok);
    // A folder that is already gone cannot be deleted: the message names it and the call returns
    // false.
    EXPECT_FALSE(DELETEDIR(gone));
    EXPECT_TRUE(user.done());
}

} // namespace
} // namespace bora::data::fs
