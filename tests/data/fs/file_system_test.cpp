// SPDX-License-Identifier: MIT
// File and folder operations on a temporary folder.
#include "data/fs/file_system.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace bora::data::fs {
namespace {

namespace stdfs = std::filesystem;

// Each test gets its own temporary folder, and every file name below is resolved inside it;
// QTemporaryDir deletes the folder and its contents when the fixture is destroyed.
class FileSystemTest : public ::testing::Test {
protected:
    // Joins a bare name onto the temporary folder; write and read both use binary mode, so the
    // bytes compared are exactly those written, with no line-ending translation.
    std::string path(const std::string& name) const { return m_dir.filePath(QString::fromStdString(name)).toStdString(); }
    void write(const std::string& name, const std::string& text) const { std::ofstream(path(name), std::ios::binary) << text; }
    std::string read(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        // Reads the whole file through stream iterators; a missing file yields an empty string
        // rather than failing.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    QTemporaryDir m_dir;
};

TEST_F(FileSystemTest, CopyReplacesDestinationAndKeepsLastWriteTime)
{
    // 3 << 20 is 3,145,728 bytes, and the trailing "end" makes the comparison also cover the bytes
    // after the last full block.
    write("A.DBF", std::string(3 << 20, 'x') + "end"); // more than one copy block
    // B.DBF already exists, so COPYFILE must overwrite it rather than refuse.
    write("B.DBF", "old contents that are longer than nothing");
    // The time is pushed 48 hours back, so a copy stamped with the current time would fail the
    // equality check.
    const stdfs::file_time_type past = stdfs::file_time_type::clock::now() - std::chrono::hours(48);
    stdfs::last_write_time(path("A.DBF"), past);
    ASSERT_TRUE(COPYFILE(path("A.DBF"), path("B.DBF")));
    EXPECT_EQ(read("B.DBF"), read("A.DBF"));
    EXPECT_EQ(stdfs::last_write_time(path("B.DBF")), past);
    // A missing source makes the copy fail, and no empty destination is left behind.
    EXPECT_FALSE(COPYFILE(path("MISSING.DBF"), path("C.DBF")));
    EXPECT_FALSE(stdfs::exists(path("C.DBF")));
}

TEST_F(FileSystemTest, CopyOntoTheSourceItselfIsRefusedAndLeavesItWhole)
{
    write("A.DBF", "contents");
    // The hard link is the same file under a second name, so only a check on file identity, not on
    // the spelling of the path, can catch it.
    stdfs::create_hard_link(path("A.DBF"), path("LINK.DBF"));
    const struct {
        const char* name;
        std::string destination;
    } cases[] = {
        {"same name", path("A.DBF")},
        {"same name through another path", m_dir.path().toStdString() + "/./A.DBF"},
        {"another name of the same file", path("LINK.DBF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(COPYFILE(path("A.DBF"), c.destination));
        // After each refused copy the source must still hold its text, so the destination cannot
        // have been opened for writing and truncated first.
        EXPECT_EQ(read("A.DBF"), "contents");
    }
}

// The destination ends with exactly the source's attributes: hidden and system are added when the
// source has them and removed when it does not.
TEST_F(FileSystemTest, CopyKeepsTheHiddenAndSystemAttributes)
{
    const struct {
        const char* name;
        int source;
        int destinationBefore;
    } cases[] = {
        {"hidden", attr::kHidden, attr::kNormal},
        {"hidden and system over a system file", attr::kHidden | attr::kSystem, attr::kSystem},
        {"plain over a hidden file", attr::kNormal, attr::kHidden},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write("S.DBF", "source");
        write("D.DBF", "destination");
        ASSERT_TRUE(SETFILEATTRIBUTES(path("S.DBF"), c.source));
        ASSERT_TRUE(SETFILEATTRIBUTES(path("D.DBF"), c.destinationBefore));
        ASSERT_TRUE(COPYFILE(path("S.DBF"), path("D.DBF")));
        EXPECT_EQ(GETFILEATTRIBUTES(path("D.DBF")), c.source);
        EXPECT_EQ(read("D.DBF"), "source");
    }
}

TEST_F(FileSystemTest, MoveRefusesAnExistingDestinationAndLeavesBothFiles)
{
    write("OLD.DBF", "old");
    write("NEW.DBF", "new");
    // MOVEFILE does not overwrite: with NEW.DBF present it fails and leaves both files as they
    // were.
    EXPECT_FALSE(MOVEFILE(path("OLD.DBF"), path("NEW.DBF")));
    EXPECT_EQ(read("OLD.DBF"), "old");
    EXPECT_EQ(read("NEW.DBF"), "new");
    ASSERT_TRUE(MOVEFILE(path("OLD.DBF"), path("OTHER.DBF")));
    EXPECT_EQ(read("OTHER.DBF"), "old");
    EXPECT_FALSE(fileExists(path("OLD.DBF")));
}

TEST_F(FileSystemTest, FoldersAndFiles)
{
    ASSERT_TRUE(CREATEDIR(path("SUB")));
    // Creating a folder that already exists counts as a failure.
    EXPECT_FALSE(CREATEDIR(path("SUB")));
    write("SUB/F", "x");
    EXPECT_FALSE(REMOVEDIR(path("SUB"))); // not empty
    EXPECT_TRUE(DELETEFILE(path("SUB/F")));
    // Deleting a file that is already gone returns false.
    EXPECT_FALSE(DELETEFILE(path("SUB/F")));
    EXPECT_TRUE(REMOVEDIR(path("SUB")));
    EXPECT_FALSE(stdfs::exists(path("SUB")));
}

TEST_F(FileSystemTest, FreeSpaceAndFullName)
{
    struct statvfs st {};
    ASSERT_EQ(statvfs(m_dir.path().toLocal8Bit().constData(), &st), 0);
    // DISKFREESPACE is compared with statvfs on the same folder; f_bavail times f_frsize is the
    // space left to ordinary users.
    const std::int64_t free = DISKFREESPACE(m_dir.path().toStdString());
    // The whole volume's free blocks, which include those reserved for the administrator.
    EXPECT_GE(free, static_cast<std::int64_t>(st.f_bavail) * static_cast<std::int64_t>(st.f_frsize));
    // A path that does not exist gives -1 rather than zero.
    EXPECT_EQ(DISKFREESPACE(path("NO/SUCH/FOLDER")), -1);

    const stdfs::path old = stdfs::current_path();
    // FULLNAME resolves against the current directory, so the test moves there and restores the
    // old directory afterwards; "sub/../" collapses even though sub does not exist.
    stdfs::current_path(m_dir.path().toStdString());
    EXPECT_EQ(FULLNAME("sub/../CLIENTI.DBF"), (stdfs::path(m_dir.path().toStdString()) / "CLIENTI.DBF").string());
    stdfs::current_path(old);
}

TEST_F(FileSystemTest, AttributesHiddenAndReadOnly)
{
    // A missing path reports -1, a plain file kNormal, and a folder kDirectory.
    EXPECT_EQ(GETFILEATTRIBUTES(path("NONE")), -1);
    write("F.DBF", "x");
    EXPECT_EQ(GETFILEATTRIBUTES(path("F.DBF")), attr::kNormal);
    EXPECT_EQ(GETFILEATTRIBUTES(m_dir.path().toStdString()), attr::kDirectory);

    SETHIDDEN(path("F.DBF"));
    SETHIDDEN(path("F.DBF")); // already hidden: nothing changes
    EXPECT_EQ(GETFILEATTRIBUTES(path("F.DBF")), attr::kHidden);
    ASSERT_TRUE(SETFILEATTRIBUTES(path("F.DBF"), attr::kHidden | attr::kReadOnly));
    EXPECT_EQ(GETFILEATTRIBUTES(path("F.DBF")), attr::kHidden | attr::kReadOnly);
    struct stat st {};
    ASSERT_EQ(::stat(path("F.DBF").c_str(), &st), 0);
    // Read-only is stored as the absence of every write permission bit: user, group and other.
    EXPECT_EQ(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH), 0u);

    CLEARREADONLY(path("F.DBF"));
    CLEARHIDDEN(path("F.DBF"));
    CLEARHIDDEN(path("F.DBF")); // already visible: nothing changes
    EXPECT_EQ(GETFILEATTRIBUTES(path("F.DBF")), attr::kNormal);
    // Setting attributes on a missing file fails.
    EXPECT_FALSE(SETFILEATTRIBUTES(path("NONE"), attr::kHidden));
}

TEST_F(FileSystemTest, SetFileDateTimeCopiesLastWriteTimeOfFoldersToo)
{
    ASSERT_TRUE(CREATEDIR(path("SRC")));
    ASSERT_TRUE(CREATEDIR(path("DST")));
    const stdfs::file_time_type past = stdfs::file_time_type::clock::now() - std::chrono::hours(100);
    stdfs::last_write_time(path("SRC"), past);
    // SETFILEDATETIME copies the last write time from the first path onto the second and works on
    // folders; it fails if either path is missing.
    ASSERT_TRUE(SETFILEDATETIME(path("SRC"), path("DST")));
    EXPECT_EQ(stdfs::last_write_time(path("DST")), past);
    EXPECT_FALSE(SETFILEDATETIME(path("NONE"), path("DST")));
    EXPECT_FALSE(SETFILEDATETIME(path("SRC"), path("NONE")));
}

} // namespace
} // namespace bora::data::fs
