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
// Runs the worker with arguments in the data folder after mount (a shell command on "$0", the
// folder) inside a user and mount namespace of its own; nullopt where this machine cannot make
// such a mount.
std::optional<QString> runOnMountedFolder(const std::string& folder, const QString& mount, const QString& arguments)
{
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(unshare, {"-rm", "sh", "-c",
                      mount + " && cd \"$0\" && exec \"$1\" " + arguments,
                      QString::fromStdString(folder), BORA_DATA_WORKER});
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "worker did not end";
        return QString();
    }
    const QString err = p.readAllStandardError();
    // No namespace (a chroot, a container) or no mount in it: this machine cannot say.
    if (p.exitCode() != 0 && (err.startsWith("unshare:") || err.contains("mount")))
        return std::nullopt;
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    return QString(p.readAllStandardOutput());
}

std::optional<QString> runOnReadOnlyFolder(const std::string& folder, const QString& arguments)
{
    return runOnMountedFolder(folder, "mount --bind -o ro \"$0\" \"$0\"", arguments);
}

TEST_F(DriveChecks, ReadOnlyFileSystemIsProtected)
{
    const std::optional<QString> out = runOnReadOnlyFolder(path(), "checks \"$0\"");
    if (!out)
        GTEST_SKIP() << "no read-only mount possible here";
    EXPECT_EQ(*out, "message: Disco protetto da scrittura.\nISPROTECTED 1\nISFULL 0\n");
}

TEST_F(DriveChecks, ArchiveCheckOnReadOnlyFolderStopsAndWritesNothing)
{
    const std::optional<QString> out = runOnReadOnlyFolder(path(), "createdb");
    if (!out)
        GTEST_SKIP() << "no read-only mount possible here";
    EXPECT_EQ(*out, "message: Disco FORNITORI.DBF protetto da scrittura.\nCREATEDB 0\n");
    EXPECT_TRUE(std::filesystem::is_empty(path()));
}

TEST_F(DriveChecks, ArchiveCheckStopsWhenTheDiskFillsUp)
{
    const std::optional<QString> out = runOnMountedFolder(path(), "mount -t tmpfs -o size=24k tmpfs \"$0\"", "createdb");
    if (!out)
        GTEST_SKIP() << "no small file system possible here";
    EXPECT_EQ(*out, "message: Spazio su disco insufficiente.\nCREATEDB 0\n");
}

} // namespace
} // namespace bora::data
