// SPDX-License-Identifier: MIT
// The drive checks on the data folder's file system.
#include "data/access/drive_checks.h"

#include "data/access/data_folder.h"
#include "support/scripted_user.h"

#include <QProcess>
#include <QStandardPaths>

namespace bora::data {
namespace {

using DriveChecks = test::DataFolder;

TEST_F(DriveChecks, WritableFolderPassesAndLeavesNothing)
{
    bora::test::ScriptedUser silent;
    EXPECT_EQ(currentDrive(), std::filesystem::current_path().string());
    EXPECT_TRUE(ISREADY(currentDrive()));
    EXPECT_FALSE(ISPROTECTED(currentDrive()));
    EXPECT_FALSE(ISFULL(currentDrive()));
    EXPECT_TRUE(std::filesystem::is_empty(path()));
}

TEST_F(DriveChecks, EmptyDrivePassesEveryCheck)
{
    bora::test::ScriptedUser silent;
    EXPECT_TRUE(ISREADY(""));
    EXPECT_FALSE(ISPROTECTED(""));
    EXPECT_FALSE(ISFULL(""));
}

TEST_F(DriveChecks, UnreachableFolderIsNotReady)
{
    const std::string gone = path() + "/GONE";
    bora::test::ScriptedUser user;
    EXPECT_FALSE(ISREADY(gone, false));
    user.expectMessage("Disco non pronto.", QMessageBox::Ok);
    EXPECT_FALSE(ISREADY(gone));
    user.expectMessage("Disco non pronto.", QMessageBox::Ok);
    EXPECT_TRUE(ISFULL(gone));
    user.expectMessage("Disco non pronto.", QMessageBox::Ok);
    EXPECT_TRUE(ISPROTECTED(gone));
    EXPECT_TRUE(user.done());
}

TEST_F(DriveChecks, TooLittleFreeSpace)
{
    bora::test::ScriptedUser user;
    user.expectMessage("Spazio su disco insufficiente.", QMessageBox::Ok);
    EXPECT_TRUE(ISFULL(currentDrive(), std::numeric_limits<std::int64_t>::max()));
}

// A read-only file system needs a mount: the worker runs in a user and mount namespace of its
// own, where the data folder is bound read-only.
TEST_F(DriveChecks, ReadOnlyFileSystemIsProtected)
{
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty())
        GTEST_SKIP() << "unshare(1) is not installed";
    QProcess p;
    p.start(unshare, {"-rm", "sh", "-c", "mount --bind -o ro \"$0\" \"$0\" && exec \"$1\" checks \"$0\"",
                      QString::fromStdString(path()), BORA_DATA_WORKER});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString err = p.readAllStandardError();
    if (p.exitCode() != 0 && err.contains("mount"))
        GTEST_SKIP() << "no mount namespace here: " << err.toStdString();
    ASSERT_EQ(p.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(QString(p.readAllStandardOutput()),
              "message: Disco protetto da scrittura.\nISPROTECTED 1\nISFULL 0\n");
}

} // namespace
} // namespace bora::data
