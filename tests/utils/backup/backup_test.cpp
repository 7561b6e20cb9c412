// SPDX-License-Identifier: MIT
// Saving the data folder into a ZIP archive and restoring it, as a person does it.
#include "utils/backup/backup.h"
#include "utils/backup/wildexp.h"
#include "utils/backup/zip_archive.h"

#include "core/ansi.h"
#include "data/access/current_workspace.h"
#include "data/access/data_folder.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/access/worker_process.h"
#include "data/archive/archive_check.h"
#include "data/archive/pending_switch.h"
#include "data/schema/schema.h"
#include "support/scripted_user.h"

#include <QDate>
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

const QString kQuestion = "Spegnere tutti i terminali.\n\nContinuo l'operazione?";
const QString kExtractionFailed = bora::test::qt(bora::ansi("Si è verificato un errore durante la decompressione dei file."));

// Runs a program in the data folder; its standard output, or the failure.
std::string run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput().toStdString();
}

// Every file of the folder (not its sub-folders) with its contents.
std::map<std::string, std::string> contents()
{
    std::map<std::string, std::string> files;
    for (const auto& entry : stdfs::directory_iterator("."))
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[entry.path().filename().string()] = bytes.str();
        }
    return files;
}

class Backup : public data::test::DataFolder {
protected:
    void SetUp() override
    {
        data::test::DataFolder::SetUp();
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
            const std::string name = area.fieldValue(data::fields::CLIENTE).text();
            names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
        }
        data::DBCLOSE();
        return names;
    }

    // RICARICA from archive as the person answers it; true when it completed.
    bool restoreFrom(const QString& archive, const QString& lastMessage = "Ripristino completato.")
    {
        ScriptedUser user;
        user.expectMessage(kQuestion, QMessageBox::Ok);
        user.expectOpenFile("Ripristina dati da", archive);
        user.expectMessage(lastMessage, QMessageBox::Ok);
        const bool restored = RICARICA();
        EXPECT_TRUE(user.done()) << user.seen().join("\n").toStdString();
        return restored;
    }

    // A ZIP archive written by Python's zipfile: entries (name, file holding the data or "" for
    // one byte, unix mode).
    void pythonArchive(const std::string& archive, const std::vector<std::tuple<std::string, std::string, int>>& entries)
    {
        std::string script = "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n";
        for (const auto& [name, data, mode] : entries) {
            script += "i = zipfile.ZipInfo(" + std::string("'") + name + "')\n";
            script += "i.external_attr = " + std::to_string(mode) + " << 16\n";
            script += "z.writestr(i, open('" + data + "', 'rb').read() if '" + data + "' else b'x')\n";
        }
        script += "z.close()\n";
        run("/usr/bin/python3", {"-c", QString::fromStdString(script), QString::fromStdString(archive)});
    }
};

TEST_F(Backup, SaveChangeRestoreBringsTheSavedDataBack)
{
    data::DBGEN(data::tables::USERS, data::kUsersTable.fields);
    stdfs::permissions(data::memoFileName(data::tables::CLIENTI), stdfs::perms::owner_read | stdfs::perms::group_read);
    const std::vector<std::string> saved = WILDEXP({"*.DB?"});
    ASSERT_EQ(saved.size(), 23u + 22u + 1u);  // tables, memo files, the user table

    {
        ScriptedUser user;
        user.expectSaveFile("Salvataggio dati", QString::fromStdString(path()) + "/copia");
        user.expectMessage("Salvataggio completato.", QMessageBox::Ok);
        EXPECT_TRUE(SALVA());
        EXPECT_TRUE(user.done()) << user.seen().join("\n").toStdString();
    }
    // Other programs read the archive: bare names, deflate, nothing else.
    const std::string listed = run("/usr/bin/python3", {"-c",
        "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\n"
        "print('\\n'.join(sorted(i.filename + ' ' + str(i.compress_type) for i in z.infolist())))", "copia.zip"});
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

    setCustomers({"VERDI"});
    stdfs::remove(data::indexFileName(data::indexes::USERS));
    EXPECT_TRUE(restoreFrom("copia"));  // ".zip" added
    EXPECT_EQ(customers(), (std::vector<std::string>{"BIANCHI", "ROSSI"}));
    EXPECT_TRUE(stdfs::exists(data::indexFileName(data::indexes::USERS)));
    EXPECT_FALSE(stdfs::exists(data::kRestoreFolder));
}

TEST_F(Backup, ArchiveMadeByZipRestoresWithoutCreatingAUserTable)
{
    run("zip", {"-9", "-q", "made.zip", "CLIENTI.DBF", "CLIENTI.DBT", "FORNITORI.DBF", "FORNITORI.DBT"});
    setCustomers({"VERDI"});
    EXPECT_TRUE(restoreFrom("made.zip"));
    EXPECT_EQ(customers(), (std::vector<std::string>{"BIANCHI", "ROSSI"}));
    EXPECT_FALSE(stdfs::exists(data::tableFileName(data::tables::USERS)));
    EXPECT_FALSE(stdfs::exists(data::indexFileName(data::indexes::USERS)));
}

TEST_F(Backup, ArchiveNamesAndTheProposedName)
{
    const std::string today = QDate::currentDate().toString("ddMMyyyy").toStdString();
    EXPECT_EQ(proposedArchiveName(), "Salvataggio archivi utils_backup_test del " + today + ".zip");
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
    user.expectSaveFile("Salvataggio dati", "");
    EXPECT_FALSE(SALVA());
}

TEST_F(Backup, SaveFailuresAreToldAndAnEarlierArchiveSurvivesThem)
{
    run("zip", {"-9", "-q", "copia.zip", "CLIENTI.DBF"});
    const auto before = contents().at("copia.zip");
    struct Case {
        std::string archive;
        std::vector<std::string> files;
        std::string message;
    };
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
    EXPECT_EQ(contents().at("copia.zip"), before);
    EXPECT_FALSE(stdfs::exists("manca"));
}

TEST_F(Backup, UnsafeOrDamagedArchivesAreRefusedAndTheDataFolderStaysAsItWas)
{
    std::ofstream("garbage.bin") << "not a table at all";
    std::ofstream("NOTZIP.zip") << "not an archive";
    constexpr int kFile = 0100644;
    constexpr int kLink = 0120777;
    const std::vector<std::vector<std::tuple<std::string, std::string, int>>> archives = {
        {{"sub/CLIENTI.DBF", "CLIENTI.DBF", kFile}},
        {{"CLIENTI.DBF", "CLIENTI.DBF", kFile}, {"sub/", "", 040755}},
        {{"/tmp/CLIENTI.DBF", "CLIENTI.DBF", kFile}},
        {{"../CLIENTI.DBF", "CLIENTI.DBF", kFile}},
        {{"..", "CLIENTI.DBF", kFile}},
        {{"CLIENTI.DBF", "CLIENTI.DBF", kLink}},
        {{"RIPRISTINO", "CLIENTI.DBF", kFile}},
        {{"clienti.dbf", "CLIENTI.DBF", kFile}, {"CLIENTI.DBF", "CLIENTI.DBF", kFile}},
        {{"CLIENTI.DBF", "garbage.bin", kFile}},
        {{"AGENTI.DBF", "AGENTI.DBF", kFile}, {"CLIENTI.DBF", "CLIENTI.DBF", kFile}},  // CLIENTI.DBT missing
    };
    int n = 0;
    for (const auto& entries : archives)
        pythonArchive("bad" + std::to_string(++n) + ".zip", entries);
    setCustomers({"VERDI"});
    const auto before = contents();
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
    data::test::Worker other({"hold", "AGENTI", "shared", "RELEASE"});
    ASSERT_TRUE(other.ready());
    std::string seen;
    data::test::releaseWhenWaitBoxShows("Spegnere tutti i terminali...", "RELEASE", seen);
    EXPECT_TRUE(restoreFrom("copia.zip"));
    EXPECT_EQ(seen, "Spegnere tutti i terminali...");
    (void)other.finish();
    EXPECT_EQ(customers(), (std::vector<std::string>{"BIANCHI", "ROSSI"}));
}

} // namespace
} // namespace bora::utils
