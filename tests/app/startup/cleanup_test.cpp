// SPDX-License-Identifier: MIT
// The start-up clean-up of temporary files.
#include "app/startup/cleanup.h"
#include "app/startup/work_folder.h"
#include "data/fs/file_system.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace bora::app::startup {
namespace {

namespace stdfs = std::filesystem;

void touch(const stdfs::path& p)
{
    std::ofstream(p) << "x";
}

const std::string kDel(1, kTempPrefix);

TEST(cleanupTemporaryFiles, RemovesOnlyTemporaryNames)
{
    QTemporaryDir data;
    QTemporaryDir temp;
    const stdfs::path d = data.path().toStdString();
    const stdfs::path t = temp.path().toStdString();
    touch(d / "CLIENTI.DBF");
    touch(d / (kDel + "2026121312345"));
    touch(d / (kDel + "VIEW1.NTX"));
    // View files of a live run (its run file held locked, here by this process) and of an ended one.
    touch(d / (kDel + "VIEW99999_1.NTX"));
    const int live = ::open((d / (kDel + "VIEW99999.RUN")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(live, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_len = 1;
    ASSERT_EQ(::fcntl(live, F_OFD_SETLK, &lock), 0);
    touch(d / (kDel + "VIEW88888_1.NTX"));
    touch(d / (kDel + "VIEW88888.RUN"));
    touch(d / (kDel + "HIDDEN.NTX"));
    data::fs::SETHIDDEN((d / (kDel + "HIDDEN.NTX")).string());
    stdfs::create_directory(d / (kDel + "DIR")); // folders of the data folder stay

    stdfs::create_directory(t / (kDel + "RUN1"));
    touch(t / (kDel + "RUN1") / "PAGE1.EMF");
    touch(t / (kDel + "RUN1") / "PAGE2.EMF");
    stdfs::permissions(t / (kDel + "RUN1") / "PAGE2.EMF", stdfs::perms::owner_read);
    stdfs::create_directory(t / (kDel + "RUN2"));
    stdfs::create_directory(t / (kDel + "RUN2") / "INNER"); // cannot be removed: not a file
    stdfs::create_directory(t / "OTHER");
    touch(t / "OTHER" / "KEEP");
    touch(t / (kDel + "FILE")); // a file: the folder removal fails and it stays

    cleanupTemporaryFiles(d.string(), t.string());

    EXPECT_TRUE(stdfs::exists(d / "CLIENTI.DBF"));
    EXPECT_FALSE(stdfs::exists(d / (kDel + "2026121312345")));
    EXPECT_FALSE(stdfs::exists(d / (kDel + "VIEW1.NTX")));
    EXPECT_TRUE(stdfs::exists(d / (kDel + "VIEW99999_1.NTX")));
    EXPECT_TRUE(stdfs::exists(d / (kDel + "VIEW99999.RUN")));
    EXPECT_FALSE(stdfs::exists(d / (kDel + "VIEW88888_1.NTX")));
    EXPECT_FALSE(stdfs::exists(d / (kDel + "VIEW88888.RUN")));
    ::close(live);
    EXPECT_TRUE(stdfs::exists(d / (kDel + "HIDDEN.NTX")));
    EXPECT_TRUE(stdfs::exists(d / (kDel + "DIR")));
    EXPECT_FALSE(stdfs::exists(t / (kDel + "RUN1")));
    EXPECT_TRUE(stdfs::exists(t / (kDel + "RUN2") / "INNER"));
    EXPECT_TRUE(stdfs::exists(t / "OTHER" / "KEEP"));
    EXPECT_TRUE(stdfs::exists(t / (kDel + "FILE")));
}

TEST(cleanupTemporaryFiles, WorkFolderOfALiveRunStaysAndAStoppedRunsGoesWithTheFileItWasWriting)
{
    QTemporaryDir data;
    QTemporaryDir temp;
    QTemporaryDir elsewhere;
    const stdfs::path t = temp.path().toStdString();
    const stdfs::path e = elsewhere.path().toStdString();
    const char* saved = std::getenv("TMPDIR");
    const std::string previous = saved ? saved : "";
    setenv("TMPDIR", t.c_str(), 1);
    {
        WorkFolder live("SALVATAGGIO");
        ASSERT_TRUE(live.ready());
        EXPECT_EQ(stdfs::path(live.path()).parent_path(), t);
        touch(e / (kDel + "LIVE"));
        ASSERT_TRUE(live.noteFileInProgress((e / (kDel + "LIVE")).string()));
        // A save stopped while it wrote (the compressor's own temporary file inside its folder)
        // and while it copied the archive beside its place.
        const stdfs::path stopped = t / (kDel + "SALVATAGGIO_ab12CD");
        stdfs::create_directory(stopped);
        touch(stopped / "ARCHIVIO.ZIP.x7Yz9Q");
        touch(e / (kDel + "STOPPED"));
        std::ofstream(stopped / kFileInProgressNote) << (e / (kDel + "STOPPED")).string();
        // A note that names anything but a temporary file is not followed.
        const stdfs::path odd = t / (kDel + "SALVATAGGIO_zz99ZZ");
        stdfs::create_directory(odd);
        touch(e / "copia.zip");
        std::ofstream(odd / kFileInProgressNote) << (e / "copia.zip").string();

        cleanupTemporaryFiles(data.path().toStdString(), t.string());

        EXPECT_TRUE(stdfs::exists(live.path()));
        EXPECT_TRUE(stdfs::exists(e / (kDel + "LIVE")));
        EXPECT_FALSE(stdfs::exists(stopped));
        EXPECT_FALSE(stdfs::exists(e / (kDel + "STOPPED")));
        EXPECT_FALSE(stdfs::exists(odd));
        EXPECT_TRUE(stdfs::exists(e / "copia.zip"));
    }
    // The run's own folder goes when the run is done with it.
    EXPECT_EQ(std::distance(stdfs::directory_iterator(t), stdfs::directory_iterator()), 0);
    if (saved)
        setenv("TMPDIR", previous.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST(cleanupTemporaryFiles, MissingFoldersAreNoError)
{
    cleanupTemporaryFiles("/nonexistent/data", "/nonexistent/temp");
}

TEST(temporaryFolder, TakesTmpdirOrTmp)
{
    const char* saved = std::getenv("TMPDIR");
    const std::string keep = saved ? saved : "";
    setenv("TMPDIR", "/var/tmp/x", 1);
    EXPECT_EQ(temporaryFolder(), "/var/tmp/x");
    unsetenv("TMPDIR");
    EXPECT_EQ(temporaryFolder(), "/tmp");
    if (saved)
        setenv("TMPDIR", keep.c_str(), 1);
}

} // namespace
} // namespace bora::app::startup
