// SPDX-License-Identifier: MIT
// Saving the data folder into a ZIP archive and restoring it, as a person does it.
#include "utils/backup/backup.h"
#include "utils/backup/wildexp.h"
#include "utils/backup/zip_archive.h"

#include "core/ansi.h"
#include "app/startup/cleanup.h"
#include "data/access/current_workspace.h"
#include "data/access/data_folder.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/access/worker_process.h"
#include "data/archive/archive_check.h"
#include "data/archive/pending_switch.h"
#include "data/schema/schema.h"
#include "dbf/cdx/index_agreement.h"
#include "support/child_process.h"
#include "support/scripted_user.h"

#include <QDate>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace bora::utils {
namespace {

namespace stdfs = std::filesystem;
using bora::test::ScriptedUser;

// The first message RICARICA shows in restoreFrom; the scripted user answers it with OK before the
// file dialog is expected.
const QString kQuestion = "Spegnere tutti i terminali.\n\nContinuo l'operazione?";
// Passed through bora::ansi and test::qt so it compares equal to the text the restore shows; it is
// the last expected message whenever a restore is refused.
const QString kExtractionFailed = bora::test::qt(bora::ansi("Si è verificato un errore durante la decompressione dei file."));

// The files a restore replaces in these tests, in the archive's order.
const std::vector<std::string> kSaved = {"CLIENTI.DBF", "CLIENTI.DBT", "FORNITORI.DBF", "FORNITORI.DBT"};

// A saving workstation, to be stopped from outside.
class SavingStation : public bora::test::ChildProcess {
public:
    // The test stops it with kill() once the work folder shows the temporary archive, so it never
    // answers anything itself.
    explicit SavingStation(const QString& archive) : ChildProcess(BORA_BACKUP_STATION, {"save", archive}) {}
};

// A restoring workstation that stops right after a step of the restore's switch.
class RestoringStation : public bora::test::ChildProcess {
public:
    // The step goes in as decimal text; the station raises SIGKILL on itself when the switch
    // reports that step, so killed() must be true for every step the test uses.
    RestoringStation(const QString& archive, int step)
        : ChildProcess(BORA_BACKUP_STATION, {"restore", archive, QString::number(step)})
    {
    }
};

// Runs a program in the data folder; its standard output, or the failure.
std::string run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A 60-second limit; a timeout, a crash or a non-zero exit records a non-fatal gtest failure
    // with the program's standard error and returns an empty string, so a caller comparing the
    // output fails too instead of aborting.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput().toStdString();
}

// Every file of the folder (not its sub-folders) with its contents.
std::map<std::string, std::string> contents()
{
    // Keyed by file name, so two snapshots compare equal only when the same names hold the same
    // bytes, whatever order the directory is listed in; folders are skipped, so a folder never
    // shows up in a snapshot.
    std::map<std::string, std::string> files;
    for (const auto& entry : stdfs::directory_iterator("."))
        if (entry.is_regular_file()) {
            // Binary mode and rdbuf copy each file's bytes unchanged, including zeros and line
            // ends.
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[entry.path().filename().string()] = bytes.str();
        }
    return files;
}

// Every test starts from a data folder made by CREATEDB with all tables of kTables, with CLIENTI
// holding ROSSI and BIANCHI.
class Backup : public data::test::DataFolder {
protected:
    void SetUp() override
    {
        data::test::DataFolder::SetUp();
        // Nothing is expected of this user, so a message shown while the folder is made counts
        // against the script.
        ScriptedUser silent;
        ASSERT_TRUE(data::CREATEDB(data::kTables));
        setCustomers({"ROSSI", "BIANCHI"});
    }

    // CLIENTI holds exactly these customers.
    void setCustomers(std::initializer_list<const char*> names)
    {
        data::DBOPEN(true, {}, std::string(data::tables::CLIENTI));
        data::ORDADD(std::string(data::indexes::CLIENTI));
        auto& area = data::workspace().currentArea();
        // No skip(): each DBDEL must leave the area on another record or at eof, or this loop
        // would not end.
        for (area.goTop(); !area.eof();)
            data::DBDEL();
        for (const char* name : names)
            ASSERT_TRUE(data::saveRecord(true, [&](auto& a) { a.putField(data::fields::CLIENTE, bora::Value(std::string(name))); }));
        data::DBCLOSE();
    }

    // The customers in the order of their index (which must be right after a restore).
    std::vector<std::string> customers()
    {
        data::DBOPEN(true, {}, std::string(data::tables::CLIENTI));
        data::ORDADD(std::string(data::indexes::CLIENTI));
        auto& area = data::workspace().currentArea();
        std::vector<std::string> names;
        for (area.goTop(); !area.eof(); area.skip()) {
            // Character fields come back padded with blanks; the substr keeps text up to the last
            // non-blank, so "ROSSI     " gives "ROSSI", and an all-blank name gives npos + 1,
            // which wraps to 0, so the result is "".
            const std::string name = area.fieldValue(data::fields::CLIENTE).text();
            names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
        }
        data::DBCLOSE();
        return names;
    }

    // RICARICA from archive as the person answers it, expecting the messages that follow the
    // file dialog in order; true when it completed.
    bool restoreFrom(const QString& archive, const QStringList& messages = {"Ripristino completato."})
    {
        // Expectations are met in order: the question, then the open dialog titled "Ripristina
        // dati da" answered with the archive name, then each message of messages.
        ScriptedUser user;
        user.expectMessage(kQuestion, QMessageBox::Ok);
        user.expectOpenFile("Ripristina dati da", archive);
        for (const QString& text : messages)
            user.expectMessage(text, QMessageBox::Ok);
        const bool restored = RICARICA();
        // On a mismatch the failure lists everything the user saw.
        EXPECT_TRUE(user.done()) << user.seen().join("\n").toStdString();
        return restored;
    }
    // Lets a refusal test give one message in place of the default success message.
    bool restoreFrom(const QString& archive, const QString& lastMessage) { return restoreFrom(archive, QStringList{lastMessage}); }

    // FORNITORI holds exactly this supplier.
    void setSupplier(const char* name)
    {
        data::DBOPEN(true, {}, std::string(data::tables::FORNITORI));
        data::ORDADD(std::string(data::indexes::FORNITORI));
        auto& area = data::workspace().currentArea();
        for (area.goTop(); !area.eof();)
            data::DBDEL();
        ASSERT_TRUE(data::saveRecord(true, [&](auto& a) { a.putField(data::fields::FORNITORE, bora::Value(std::string(name))); }));
        data::DBCLOSE();
    }

    // The files of kSaved as they are now.
    std::map<std::string, std::string> savedFiles()
    {
        // A file missing from the folder is recorded as "(none)", so an absence differs from an
        // empty file and compares equal only to another absence.
        std::map<std::string, std::string> files = contents();
        std::map<std::string, std::string> saved;
        for (const std::string& name : kSaved)
            saved[name] = files.count(name) ? files.at(name) : std::string("(none)");
        return saved;
    }

    // The CODICE values of CLIENTI's visible records, in physical order and in the index's order
    // (sorted): both must hold the same codes.
    std::pair<std::vector<long>, std::vector<long>> customerCodes()
    {
        std::pair<std::vector<long>, std::vector<long>> codes;
        // Read first with no order set, giving physical order, and only then through the index.
        data::DBOPEN(true, {}, std::string(data::tables::CLIENTI));
        auto& area = data::workspace().currentArea();
        for (area.goTop(); !area.eof(); area.skip())
            codes.first.push_back(std::stol(area.fieldValue(data::fields::CODICE).text()));
        data::ORDADD(std::string(data::indexes::CLIENTI));
        for (area.goTop(); !area.eof(); area.skip())
            codes.second.push_back(std::stol(area.fieldValue(data::fields::CODICE).text()));
        data::DBCLOSE();
        // Only the indexed list is sorted, so equality with the physical list holds only when the
        // index covers exactly the same codes and the physical order already ascends.
        std::sort(codes.second.begin(), codes.second.end());
        return codes;
    }

    // A ZIP archive written by Python's zipfile: entries (name, file holding the data or "" for
    // one byte, unix mode).
    void pythonArchive(const std::string& archive, const std::vector<std::tuple<std::string, std::string, int>>& entries)
    {
        // Names and data paths are spliced into single-quoted Python literals as they are, so none
        // of them may hold a quote.
        std::string script = "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n";
        for (const auto& [name, data, mode] : entries) {
            script += "i = zipfile.ZipInfo(" + std::string("'") + name + "')\n";
            // Shifting the unix mode into the high 16 bits of external_attr is where zip tools
            // read file type and permissions; 0120777 there makes the entry a symbolic link.
            script += "i.external_attr = " + std::to_string(mode) + " << 16\n";
            // An empty data path makes the conditional expression write the single byte b'x'
            // instead of reading a file.
            script += "z.writestr(i, open('" + data + "', 'rb').read() if '" + data + "' else b'x')\n";
        }
        script += "z.close()\n";
        run("/usr/bin/python3", {"-c", QString::fromStdString(script), QString::fromStdString(archive)});
    }
};

TEST_F(Backup, SaveChangeRestoreBringsTheSavedDataBack)
{
    // The user table is made here so the wildcard also matches it, which the count below relies
    // on.
    data::DBGEN(data::tables::USERS, data::kUsersTable.fields);
    // CLIENTI's memo file is left readable but not writable by its owner, so the round trip must
    // work with a file that cannot be opened for writing.
    stdfs::permissions(data::memoFileName(data::tables::CLIENTI), stdfs::perms::owner_read | stdfs::perms::group_read);
    const std::vector<std::string> saved = WILDEXP({"*.DB?"});
    ASSERT_EQ(saved.size(), 23u + 22u + 1u);  // tables, memo files, the user table

    {
        ScriptedUser user;
        // Typed without an extension; the restore below asks for "copia" and relies on ".zip"
        // having been added.
        user.expectSaveFile("Salvataggio dati", QString::fromStdString(path()) + "/copia");
        user.expectMessage("Salvataggio completato.", QMessageBox::Ok);
        EXPECT_TRUE(SALVA());
        EXPECT_TRUE(user.done()) << user.seen().join("\n").toStdString();
    }
    // Other programs read the archive: bare names, deflate, nothing else.
    const std::string listed = run("/usr/bin/python3", {"-c",
        "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\n"
        "print('\\n'.join(sorted(i.filename + ' ' + str(i.compress_type) for i in z.infolist())))", "copia.zip"});
    // Built from the same WILDEXP list: every saved file appears exactly once, with a bare name
    // and method 8.
    std::vector<std::string> expected;
    for (const std::string& name : saved)
        expected.push_back(name + " 8");
    std::sort(expected.begin(), expected.end());
    std::ostringstream joined;
    for (const std::string& line : expected)
        joined << line << "\n";
    EXPECT_EQ(listed, joined.str());
    EXPECT_NE(run("unzip", {"-l", "copia.zip"}).find("CLIENTI.DBF"), std::string::npos);
    EXPECT_NE(run("zipinfo", {"copia.zip"}).find("defX"), std::string::npos);  // deflate, maximum

    // Data are changed and the USERS index deleted, so the restore has to bring back the saved
    // records and make the missing index again.
    setCustomers({"VERDI"});
    stdfs::remove(data::indexFileName(data::indexes::USERS));
    EXPECT_TRUE(restoreFrom("copia"));  // ".zip" added
    EXPECT_EQ(customers(), (std::vector<std::string>{"BIANCHI", "ROSSI"}));
    EXPECT_TRUE(stdfs::exists(data::indexFileName(data::indexes::USERS)));
    // A successful restore leaves no work folder behind.
    EXPECT_FALSE(stdfs::exists(data::kRestoreFolder));
}

TEST_F(Backup, ArchiveMadeByZipRestoresWithoutCreatingAUserTable)
{
    // An archive made by the zip tool with just four files and no user table; the restore must not
    // make that table or its index.
    run("zip", {"-9", "-q", "made.zip", "CLIENTI.DBF", "CLIENTI.DBT", "FORNITORI.DBF", "FORNITORI.DBT"});
    setCustomers({"VERDI"});
    EXPECT_TRUE(restoreFrom("made.zip"));
    EXPECT_EQ(customers(), (std::vector<std::string>{"BIANCHI", "ROSSI"}));
    EXPECT_FALSE(stdfs::exists(data::tableFileName(data::tables::USERS)));
    EXPECT_FALSE(stdfs::exists(data::indexFileName(data::indexes::USERS)));
}

TEST_F(Backup, ArchiveNamesAndTheProposedName)
{
    // The proposed name ends with today's date as day, month and four-digit year with no
    // separators.
    const std::string today = QDate::currentDate().toString("ddMMyyyy").toStdString();
    EXPECT_EQ(proposedArchiveName(), "Salvataggio archivi utils_backup_test del " + today + ".zip");
    // A name with no extension gets ".zip"; one with any extension, .zip or another, is written as
    // typed.
    const std::pair<const char*, const char*> cases[] = {{"copia", "copia.zip"}, {"copia.bak", "copia.bak"},
                                                         {"copia.zip", "copia.zip"}};
    for (const auto& [typed, written] : cases) {
        SCOPED_TRACE(typed);
        ScriptedUser user;
        user.expectSaveFile("Salvataggio dati", QString::fromStdString(path()) + "/" + typed);
        EXPECT_TRUE(SAVE({"CLIENTI.DBF"}));
        EXPECT_TRUE(stdfs::exists(written));
        stdfs::remove(written);
    }
    // Cancelling the dialog writes nothing and says nothing.
    ScriptedUser user;
    // An empty answer is a cancelled dialog: SALVA returns false, and no message is expected, so
    // any message it shows would leave the script unmet.
    user.expectSaveFile("Salvataggio dati", "");
    EXPECT_FALSE(SALVA());
}

TEST_F(Backup, SaveFailuresAreToldAndAnEarlierArchiveSurvivesThem)
{
    // An earlier archive; each failing ZIP below must leave it byte for byte as it was.
    run("zip", {"-9", "-q", "copia.zip", "CLIENTI.DBF"});
    const auto before = contents().at("copia.zip");
    struct Case {
        std::string archive;
        std::vector<std::string> files;
        std::string message;
    };
    // A missing input file is named; an archive in the missing folder "manca" gives the singular
    // message for one file and the plural one for more.
    const Case cases[] = {
        {"copia.zip", {"CLIENTI.DBF", "NESSUNO.DBF"}, "Impossibile trovare il file NESSUNO.DBF."},
        {"manca/copia.zip", {"CLIENTI.DBF"}, bora::ansi("Si è verificato un errore durante la compressione del file.")},
        {"manca/copia.zip", {"CLIENTI.DBF", "CLIENTI.DBT"}, bora::ansi("Si è verificato un errore durante la compressione dei file.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ScriptedUser user;
        user.expectMessage(bora::test::qt(c.message), QMessageBox::Ok);
        EXPECT_FALSE(ZIP(c.archive, c.files));
        EXPECT_TRUE(user.done());
    }
    // No failure wrote over copia.zip or made the missing folder.
    EXPECT_EQ(contents().at("copia.zip"), before);
    EXPECT_FALSE(stdfs::exists("manca"));
}

TEST_F(Backup, UnsafeOrDamagedArchivesAreRefusedAndTheDataFolderStaysAsItWas)
{
    // garbage.bin is the data of an entry that is not a table; NOTZIP.zip is not an archive at
    // all.
    std::ofstream("garbage.bin") << "not a table at all";
    std::ofstream("NOTZIP.zip") << "not an archive";
    // Unix modes in octal: a regular rw-r--r-- file, a symbolic link, and below 040755 a
    // directory.
    constexpr int kFile = 0100644;
    constexpr int kLink = 0120777;
    // Each must be refused: an entry in a sub-folder, a directory entry, an absolute path, a
    // parent path, "..", a symbolic link, two names differing only in case, a table of garbage,
    // and a table without its memo file.
    const std::vector<std::vector<std::tuple<std::string, std::string, int>>> archives = {
        {{"sub/CLIENTI.DBF", "CLIENTI.DBF", kFile}},
        {{"CLIENTI.DBF", "CLIENTI.DBF", kFile}, {"sub/", "", 040755}},
        {{"/tmp/CLIENTI.DBF", "CLIENTI.DBF", kFile}},
        {{"../CLIENTI.DBF", "CLIENTI.DBF", kFile}},
        {{"..", "CLIENTI.DBF", kFile}},
        {{"CLIENTI.DBF", "CLIENTI.DBF", kLink}},
        {{"clienti.dbf", "CLIENTI.DBF", kFile}, {"CLIENTI.DBF", "CLIENTI.DBF", kFile}},
        {{"CLIENTI.DBF", "garbage.bin", kFile}},
        {{"AGENTI.DBF", "AGENTI.DBF", kFile}, {"CLIENTI.DBF", "CLIENTI.DBF", kFile}},  // CLIENTI.DBT missing
    };
    // Written as bad1.zip to bad9.zip; n ends as their count.
    int n = 0;
    for (const auto& entries : archives)
        pythonArchive("bad" + std::to_string(++n) + ".zip", entries);
    setCustomers({"VERDI"});
    // Taken after the archives are written, so the snapshot includes them and every refusal must
    // leave the whole folder byte-identical.
    const auto before = contents();
    // i runs from 0 to n inclusive: 0 tries NOTZIP.zip, the others bad1.zip to badn.zip.
    for (int i = 0; i <= n; ++i) {
        const QString archive = i == 0 ? QString("NOTZIP.zip") : QString("bad%1.zip").arg(i);
        SCOPED_TRACE(archive.toStdString());
        // The memo file left out of the last archive is removed from the data folder for it.
        if (i == n)
            stdfs::rename("CLIENTI.DBT", "CLIENTI.KEEP");
        EXPECT_FALSE(restoreFrom(archive, kExtractionFailed));
        if (i == n)
            stdfs::rename("CLIENTI.KEEP", "CLIENTI.DBT");
        EXPECT_EQ(contents(), before);
        EXPECT_FALSE(stdfs::exists(data::kRestoreFolder));
    }
    EXPECT_EQ(customers(), std::vector<std::string>{"VERDI"});
}

TEST_F(Backup, RestoreWaitsUntilNoOtherWorkstationHasATableOpen)
{
    run("zip", {"-9", "-q", "copia.zip", "CLIENTI.DBF", "CLIENTI.DBT"});
    setCustomers({"VERDI"});
    // Another process is started with the arguments "hold", "AGENTI", "shared", "RELEASE"; ready()
    // must be true before the restore starts.
    data::test::Worker other({"hold", "AGENTI", "shared", "RELEASE"});
    ASSERT_TRUE(other.ready());
    std::string seen;
    data::test::releaseWhenWaitBoxShows("Spegnere tutti i terminali...", "RELEASE", seen);
    EXPECT_TRUE(restoreFrom("copia.zip"));
    // seen must hold the wait box's text, so the restore showed it while the other process still
    // held its table.
    EXPECT_EQ(seen, "Spegnere tutti i terminali...");
    (void)other.finish();
    EXPECT_EQ(customers(), (std::vector<std::string>{"BIANCHI", "ROSSI"}));
}

TEST_F(Backup, SavesWhileAnotherStationAppendsAreWholeAndRestoreWithAgreeingIndexes)
{
    // The other process appends to CLIENTI while the saves run; a non-empty first line is taken as
    // a sign it has begun.
    data::test::Worker appender({"append", "CLIENTI", "100000", "1"});
    ASSERT_FALSE(appender.line().isEmpty());  // the other station is appending
    std::vector<std::string> archives;
    // Twenty saves in quick succession, each under a user with nothing expected.
    for (int i = 0; i < 20; ++i) {
        ScriptedUser user;
        archives.push_back("copia" + std::to_string(i) + ".zip");
        EXPECT_TRUE(ZIP(archives.back(), WILDEXP({"*.DB?"})));  // a message would fail the script
    }
    // The appender is stopped only after all saves; the archives already written are what the rest
    // checks.
    appender.kill();

    // Each archive in turn restores into another data folder, as the restore does it: the codes
    // are 1 to n without a gap (ROSSI, BIANCHI, then the appended ones) and the indexes agree.
    const stdfs::path folder = stdfs::path(path()) / "ripristinati";
    stdfs::create_directory(folder);
    stdfs::current_path(folder);
    {
        ScriptedUser silent;
        ASSERT_TRUE(data::CREATEDB(data::kTables));
    }
    std::vector<std::size_t> counts;
    for (const std::string& archive : archives) {
        SCOPED_TRACE(archive);
        {
            ScriptedUser silent;
            // The archive is named by its absolute path, as the current folder has changed.
            ASSERT_TRUE(UNZIP((stdfs::path(path()) / archive).string()));
            ASSERT_TRUE(data::CREATEDB(data::kTables, true));
        }
        const auto [physical, indexed] = customerCodes();
        EXPECT_EQ(physical, indexed);
        // Codes must run 1, 2, 3, ... with no gap: a save that caught a half-written append would
        // show a gap or a missing code.
        for (std::size_t i = 0; i < physical.size(); ++i)
            ASSERT_EQ(physical[i], static_cast<long>(i + 1));
        // Every index of kIndexes is checked against its own table, not only CLIENTI's.
        for (const data::IndexSpec& index : data::kIndexes)
            EXPECT_TRUE(dbf::cdx::indexAgreesWithTable(data::indexFileName(index.name), data::tableFileName(index.table)))
                << index.name;
        counts.push_back(physical.size());
        // closeAll before the next UNZIP, so no table of this round is still open when its files
        // are replaced.
        data::workspace().closeAll();
    }
    stdfs::current_path(path());
    // The saves were taken while the records came: later ones hold more.
    EXPECT_LT(counts.front(), counts.back());
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
}

TEST_F(Backup, SaveWaitsForAWriterAndLeavesNothingBehindAcrossFileSystems)
{
    // A record locked by another station keeps the save waiting behind the busy box.
    data::test::Worker writer({"hold", "CLIENTI", "record", "RELEASE"});
    // The writer must be holding its CLIENTI record before the save starts, or the busy box would
    // never show.
    ASSERT_TRUE(writer.ready());
    std::string seen;
    data::test::releaseWhenWaitBoxShows(bora::ansi("Il sistema è momentaneamente occupato..."), "RELEASE", seen);
    // The work folder on another file system than the archive's place (a memory file system).
    const char* saved = std::getenv("TMPDIR");
    // The old TMPDIR is kept as a copy, so it can be put back, or removed again when it was not
    // set, and later tests see the same environment.
    const std::string previous = saved ? saved : "";
    // /dev/shm is usually a memory file system, so the work folder and the archive lie on
    // different file systems.
    setenv("TMPDIR", "/dev/shm", 1);
    EXPECT_TRUE(ZIP("copia.zip", WILDEXP({"*.DB?"})));
    if (saved)
        setenv("TMPDIR", previous.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(seen, bora::ansi("Il sistema è momentaneamente occupato..."));
    (void)writer.finish();
    // Nothing the save used for its work, as these checks name it, is left in the data folder or
    // in /dev/shm.
    for (const auto& entry : stdfs::directory_iterator("."))
        EXPECT_NE(entry.path().filename().string().front(), '\x7f') << entry.path();
    for (const auto& entry : stdfs::directory_iterator("/dev/shm"))
        EXPECT_EQ(entry.path().filename().string().find("\x7fSALVATAGGIO"), std::string::npos) << entry.path();
    // The archive made across file systems must pass its CRC checks and then restore.
    EXPECT_EQ(run("/usr/bin/python3", {"-c", "import sys, zipfile\nprint(zipfile.ZipFile(sys.argv[1]).testzip())", "copia.zip"}),
              "None\n");
    EXPECT_TRUE(restoreFrom("copia.zip"));
    EXPECT_EQ(customers(), (std::vector<std::string>{"BIANCHI", "ROSSI"}));
}

TEST_F(Backup, SaveStoppedWhileCompressingLeavesOnlyItsWorkFolderWhichTheNextStartRemoves)
{
    // Enough records for the compression to take a while.
    {
        auto& ws = data::workspace();
        // 60000 records are appended with one commit at the end, so compressing MAGAZZINO takes
        // long enough to be caught.
        auto& area = ws.open(std::string(data::tables::MAGAZZINO), {"", false, false});
        for (int i = 0; i < 60000; ++i) {
            area.append();
            area.putField(data::fields::CODICE, bora::Value(std::to_string(i)));
        }
        area.commit();
        ws.close(area.number());
    }
    QTemporaryDir temp;
    const char* saved = std::getenv("TMPDIR");
    const std::string previous = saved ? saved : "";
    // TMPDIR points to a fresh temporary folder, so the station's work folder appears there and
    // can be watched.
    setenv("TMPDIR", temp.path().toUtf8().constData(), 1);
    SavingStation station("copia.zip");
    // Stopped once libzip writes its temporary archive in the work folder.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool compressing = false;
    while (!compressing && std::chrono::steady_clock::now() < deadline) {
        for (const auto& folder : stdfs::directory_iterator(temp.path().toStdString()))
            for (const auto& file : stdfs::directory_iterator(folder.path()))
                compressing = compressing || file.path().filename().string().starts_with("ARCHIVIO.ZIP.");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The station is killed before TMPDIR is put back and before the ASSERT, so a failed wait does
    // not leave the environment changed.
    station.kill();
    if (saved)
        setenv("TMPDIR", previous.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_TRUE(compressing);
    // The kill left neither the archive nor any partial file named after it in the data folder.
    EXPECT_FALSE(stdfs::exists("copia.zip"));
    for (const auto& entry : stdfs::directory_iterator("."))
        EXPECT_FALSE(entry.path().filename().string().starts_with("copia.zip")) << entry.path();

    // Given the data folder and the temporary folder; afterwards no entry in the temporary folder
    // may start with '\x7f'.
    app::startup::cleanupTemporaryFiles(path(), temp.path().toStdString());
    for (const auto& entry : stdfs::directory_iterator(temp.path().toStdString()))
        EXPECT_NE(entry.path().filename().string().front(), '\x7f') << entry.path();
}

TEST_F(Backup, RestoreStoppedAnywhereEndsWithTheOldOrTheNewFilesAtTheNextStart)
{
    setSupplier("NUOVO");
    setCustomers({"NUOVO1", "NUOVO2"});
    // The new files are saved, then unzipped into "nuovo" to capture the exact bytes a finished
    // restore must leave.
    ASSERT_TRUE(ZIP("nuovo.zip", kSaved));
    run("unzip", {"-q", "nuovo.zip", "-d", "nuovo"});
    std::map<std::string, std::string> fresh;
    for (const std::string& name : kSaved) {
        std::ifstream in(stdfs::path("nuovo") / name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        fresh[name] = bytes.str();
    }
    setSupplier("VECCHIO");
    setCustomers({"VECCHIO"});
    // Two entries of each table, then each index file kept and removed: twelve steps. A negative
    // step stops the undo of a switch that met a folder in the way of FORNITORI.DBT.
    for (const int step : {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, -7}) {
        SCOPED_TRACE(step);
        // A folder in place of FORNITORI.DBT makes the switch fail and turn back; since contents
        // skips folders, before records FORNITORI.DBT as "(none)", and the undo must leave it that
        // way.
        if (step < 0) {
            stdfs::remove("FORNITORI.DBT");
            stdfs::create_directory("FORNITORI.DBT");
        }
        const auto before = savedFiles();
        RestoringStation station("nuovo.zip", step);
        // The station must have died from its own signal, not run to its end.
        ASSERT_TRUE(station.killed());

        // The next start finishes the switch, or goes on undoing it.
        ScriptedUser user;
        // The next start either finishes the switch, telling kRestoreFinished, or completes the
        // undo, telling kRestoreUndone.
        user.expectMessage(bora::test::qt(bora::ansi(step < 0 ? data::kRestoreUndone : data::kRestoreFinished)),
                           QMessageBox::Ok);
        ASSERT_TRUE(data::resumePendingSwitches());
        EXPECT_TRUE(user.done()) << user.seen().join("\n").toStdString();
        // A finished switch leaves exactly the archive's bytes; an undone one leaves the files as
        // they were before the station ran.
        EXPECT_EQ(savedFiles(), step < 0 ? before : fresh);
        EXPECT_FALSE(stdfs::exists(data::kRestoreFolder));
        if (step < 0) {
            EXPECT_EQ(customers(), std::vector<std::string>{"VECCHIO"});
            continue;
        }
        // CREATEDB runs before reading through the index, because the index files belong to the
        // switch.
        ASSERT_TRUE(data::CREATEDB(data::kTables));
        EXPECT_EQ(customers(), (std::vector<std::string>{"NUOVO1", "NUOVO2"}));
        // Back to the old files for the next round.
        setSupplier("VECCHIO");
        setCustomers({"VECCHIO"});
    }
}

TEST_F(Backup, FolderInTheWayIsToldAndTheRestoreUndone)
{
    run("zip", {"-9", "-q", "copia.zip", "CLIENTI.DBF", "CLIENTI.DBT", "FORNITORI.DBF", "FORNITORI.DBT"});
    setCustomers({"VERDI"});
    stdfs::remove("FORNITORI.DBT");
    stdfs::create_directory("FORNITORI.DBT");
    const auto before = contents();
    // The restore names the folder it could not move aside, then tells that extraction failed, and
    // the folder must end as it began.
    EXPECT_FALSE(restoreFrom("copia.zip", {"Impossibile copiare il file FORNITORI.DBT in RIPRISTINO/FORNITORI.DBT.PRECEDENTE.",
                                           kExtractionFailed}));
    EXPECT_EQ(contents(), before);
    EXPECT_FALSE(stdfs::exists(data::kRestoreFolder));
    EXPECT_EQ(customers(), std::vector<std::string>{"VERDI"});
}

TEST_F(Backup, HostileArchivesAreToldAndTheDataFolderStaysAsItWas)
{
    constexpr int kFile = 0100644;
    struct Case {
        std::string entry;
        std::string message;
    };
    const std::string notData = " dell'archivio non è un file di dati.";
    // Names of the program's own files and other non-data names are refused by name, shown
    // upper-cased: "scambio.lck" is told as SCAMBIO.LCK.
    const Case ownNames[] = {
        {"SCAMBIO.TXT", "Il file SCAMBIO.TXT" + notData}, {"scambio.lck", "Il file SCAMBIO.LCK" + notData},
        {"TEMPDBF_.DBF", "Il file TEMPDBF_.DBF" + notData}, {"CLIENTI.NTX", "Il file CLIENTI.NTX" + notData},
        {"RIPRISTINO", "Il file RIPRISTINO" + notData},     {"BORA.INI", "Il file BORA.INI" + notData},
        {"\x7f" "2026.DBF", "Il file \x7f" "2026.DBF" + notData},
    };
    setCustomers({"VERDI"});
    const auto before = contents();
    for (const Case& c : ownNames) {
        SCOPED_TRACE(c.entry);
        // Each archive also holds a valid CLIENTI.DBF, so the refusal is due to the one hostile
        // entry.
        pythonArchive("own.zip", {{"CLIENTI.DBF", "CLIENTI.DBF", kFile}, {c.entry, "", kFile}});
        EXPECT_FALSE(restoreFrom("own.zip", bora::test::qt(bora::ansi(c.message))));
        stdfs::remove("own.zip");
        EXPECT_EQ(contents(), before);
    }

    // An entry that declares a terabyte: refused before anything is written.
    run("/usr/bin/python3", {"-c",
        "import sys, struct, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
        "i = zipfile.ZipInfo('CLIENTI.DBT'); i.compress_type = zipfile.ZIP_DEFLATED\n"
        "f = z.open(i, 'w', force_zip64=True); f.write(b'x'); f.close()\n"
        "c = z.filelist[0].compress_size\n"
        "z.filelist[0].file_size = 2**40\n"
        "z.close()\n"
        "d = bytearray(open(sys.argv[1], 'rb').read())\n"
        "o = 30 + len('CLIENTI.DBT')\n"
        "assert struct.unpack('<HH', d[o:o + 4]) == (1, 16)\n"
        "struct.pack_into('<H', d, 4, 45)\n"
        "struct.pack_into('<II', d, 18, 0xFFFFFFFF, 0xFFFFFFFF)\n"
        "struct.pack_into('<QQ', d, o + 4, 2**40, c)\n"
        "open(sys.argv[1], 'wb').write(d)\n", "bomb.zip"});
    // The script writes one byte as a zip64 entry, then patches its headers to declare 2**40
    // bytes: version 45, both 32-bit sizes set to 0xFFFFFFFF, and the zip64 extra field holding
    // the large size and the real compressed size; the restore must refuse for want of disk space
    // before writing.
    EXPECT_FALSE(restoreFrom("bomb.zip", "Spazio su disco insufficiente."));
    stdfs::remove("bomb.zip");
    EXPECT_EQ(contents(), before);

    // Entries that declare honestly more than their own headers say they hold: a table with a
    // megabyte after its records, a memo file of zeros (no block used) beyond the longest memo.
    stdfs::create_directory("ostili");
    run("/usr/bin/python3", {"-c",
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
        "z.writestr('CLIENTI.DBF', open('CLIENTI.DBF', 'rb').read() + bytes(1 << 20))\n"
        "z.close()\n"
        "z = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
        "z.writestr('CLIENTI.DBT', bytes(65 << 20))\n"
        "z.close()\n", "ostili/padded.zip", "ostili/zeros.zip"});
    for (const char* archive : {"ostili/padded.zip", "ostili/zeros.zip"}) {
        SCOPED_TRACE(archive);
        EXPECT_FALSE(restoreFrom(archive, kExtractionFailed));
        EXPECT_EQ(contents(), before);
    }

    // An entry that inflates beyond what it declares: no more than declared is written.
    run("/usr/bin/python3", {"-c",
        "import sys, struct, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
        "z.writestr('CLIENTI.DBT', bytes(1 << 22))\n"
        "z.close()\n"
        "d = bytearray(open(sys.argv[1], 'rb').read())\n"
        "struct.pack_into('<I', d, 22, 1000)\n"
        "c = d.find(b'PK\\x01\\x02')\n"
        "struct.pack_into('<I', d, c + 24, 1000)\n"
        "open(sys.argv[1], 'wb').write(d)\n", "longer.zip"});
    // 4 MiB of zeros are compressed, but the size in the local header and in the central directory
    // is patched to 1000; the restore must refuse it and leave the folder as it was.
    EXPECT_FALSE(restoreFrom("longer.zip", kExtractionFailed));
    stdfs::remove("longer.zip");
    EXPECT_EQ(contents(), before);
    // No refusal above leaves a work folder behind.
    EXPECT_FALSE(stdfs::exists(data::kRestoreFolder));
}

} // namespace
} // namespace bora::utils
