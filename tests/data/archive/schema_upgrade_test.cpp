// SPDX-License-Identifier: MIT
// The upgrade of a data folder written by an older version (fixtures by python3-dbf).
#include "data/archive/archive_check.h"
#include "data/archive/schema_upgrade.h"

#include "core/ansi.h"
#include "data/access/current_workspace.h"
#include "data/access/data_folder.h"
#include "data/access/table_access.h"
#include "data/access/worker_process.h"
#include "data/fs/file_system.h"
#include "data/schema/schema.h"
#include "kit/dialogs/modal.h"
#include "kit/text/text_codec.h"
#include "support/scripted_user.h"

#include <QMessageBox>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace bora::data {
namespace {

namespace stdfs = std::filesystem;

const QString kLostValues = "Alcuni valori non entravano nei campi della nuova struttura:\n\n"
                            "MAGAZZINO, campo ALIQIVA: 1 valore azzerato\n"
                            "MAGAZZINO, campo PREZZO: 1 valore azzerato\n"
                            "PRIMANOTA, campo DESCRIZ: 1 valore troncato\n"
                            "VETTORI, campo VETTORE: 1 valore troncato.";

int firstByte(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return in.get();
}

Date ymd(int y, int m, int d)
{
    return *Date::fromYmd(y, m, d);
}

// Answers every message with OK, for checks whose messages depend on which workstation won.
class AcceptingUser : public kit::ModalUser {
public:
    AcceptingUser() : m_previous(kit::setModalUser(this)) {}
    ~AcceptingUser() override { kit::setModalUser(m_previous); }
    void act(QDialog& dialog, const kit::ModalEvent&) override { dialog.done(QMessageBox::Ok); }
    QString chooseFile(const kit::ModalEvent&) override { return {}; }
    void leftOpen(const kit::ModalEvent&) override {}

private:
    kit::ModalUser* m_previous;
};

class Upgrade : public test::DataFolder {
protected:
    void SetUp() override
    {
        test::DataFolder::SetUp();
        copyFixtures();
    }

    // The data folder as the older version left it, whatever an earlier case did to it.
    void copyFixtures()
    {
        workspace().closeAll();
        for (const auto& entry : stdfs::directory_iterator(path()))
            stdfs::remove_all(entry.path());
        const stdfs::path fixtures = stdfs::path(std::getenv("BORA_SOURCE_DIR")) / "tests/fixtures/upgrade";
        for (const auto& entry : stdfs::directory_iterator(fixtures))
            if (entry.path().extension().string().starts_with(".DB"))
                stdfs::copy_file(entry.path(), stdfs::path(path()) / entry.path().filename());
    }

    // The values of table, record by record in physical order, as text.
    std::vector<std::vector<Value>> rows(std::string_view table, std::initializer_list<const char*> names)
    {
        dbf::workspace::AreaGuard guard(workspace());
        DBOPEN(true, {}, std::string(table));
        auto& area = workspace().currentArea();
        std::vector<std::vector<Value>> all;
        for (area.goTop(); !area.eof(); area.skip()) {
            all.emplace_back();
            for (const char* name : names)
                all.back().push_back(area.fieldValue(name));
        }
        DBCLOSE();
        return all;
    }

    // Every value the upgrade of the fixture folder must give.
    void expectUpgraded()
    {
        for (const TableSpec& table : kTables) {
            SCOPED_TRACE(std::string(table.name));
            EXPECT_FALSE(ISDBT(table.name));
            EXPECT_FALSE(NEEDUPD(table.name, table.fields));
        }
        EXPECT_EQ(firstByte(tableFileName(tables::MAGAZZINO)), 0xF5);
        const auto magazzino = rows(tables::MAGAZZINO, {"CODICE", "PRODOTTO", "DESCRIZ", "PREZZO", "ALIQIVA",
                                                        "GIACENZA", "SCORTA", "AGGGIA"});
        ASSERT_EQ(magazzino.size(), 4u);  // the deleted record is not copied
        const std::vector<std::vector<Value>> expected = {
            {"         1", "Vite M6" + std::string(28, ' '), "Vite a testa esagonale\r\nzincata", 12.5, 22.0, 150.0, 0.0, ymd(2017, 4, 16)},
            {"         3", "Rondella" + std::string(27, ' '), "", 1234.5, 0.0, -3.0, 0.0, ymd(2017, 4, 16)},
            {"         4", "Montaggio" + std::string(26, ' '), "Servizio", 0.0, 22.0, 0.0, 0.0, Date()},
            {"         5", "Trave" + std::string(30, ' '), "", 0.0, 10.0, 2.0, 0.0, ymd(1999, 12, 31)},
        };
        for (std::size_t r = 0; r < expected.size(); ++r)
            for (std::size_t f = 0; f < expected[r].size(); ++f)
                EXPECT_EQ(magazzino[r][f], expected[r][f]) << "MAGAZZINO record " << r << " field " << f;

        const auto primanota = rows(tables::PRIMANOTA, {"DATA", "DESCRIZ", "IMPONIB", "NOTE"});
        ASSERT_EQ(primanota.size(), 2u);
        EXPECT_EQ(primanota[0][0], Value(ymd(2016, 5, 31)));  // DATAPAG feeds DATA
        EXPECT_EQ(primanota[0][1], Value("Spese postali" + std::string(22, ' ')));
        EXPECT_EQ(primanota[1][1], Value("Canone annuale del servizio di assi"));
        EXPECT_EQ(primanota[0][2], Value(1234.56));
        EXPECT_EQ(primanota[0][3], Value("pagato in contanti"));

        const auto vettori = rows(tables::VETTORI, {"VETTORE", "CITTA", "RAGSOC1"});
        ASSERT_EQ(vettori.size(), 2u);
        EXPECT_EQ(vettori[0][0], Value(bora::ansi("Trasporti Rapidi Società a respons.")));
        EXPECT_EQ(vettori[0][1], Value("Milano" + std::string(24, ' ')));
        EXPECT_EQ(vettori[0][2], Value(std::string(35, ' ')));
        EXPECT_TRUE(stdfs::exists(memoFileName(tables::VETTORI)));

        const auto listfor = rows(tables::LISTFOR, {"PREZZO", "SCONTO", "SERVIZIO"});
        ASSERT_EQ(listfor.size(), 4u);
        const std::vector<std::vector<Value>> listforExpected = {
            {20170416.0, 13.0, true}, {0.0, 3.0, false}, {0.0, 0.0, true}, {0.0, 0.0, false}};
        EXPECT_EQ(listfor, listforExpected);

        EXPECT_FALSE(stdfs::exists(tableFileName("TEMPDBF_")));
        EXPECT_FALSE(stdfs::exists(memoFileName("TEMPDBF_")));
        EXPECT_FALSE(stdfs::exists(kUpgradeBackupFolder));
        for (const IndexSpec& index : kIndexes)
            EXPECT_TRUE(stdfs::exists(indexFileName(index.name))) << index.name;
    }
};

TEST_F(Upgrade, OlderFolderIsConvertedAndTheUserToldWhatDidNotFit)
{
    bora::test::ScriptedUser user;
    user.expectMessage(kLostValues, QMessageBox::Ok);
    ASSERT_TRUE(CREATEDB(kTables));
    EXPECT_TRUE(user.done());
    expectUpgraded();

    // Nothing is left to convert at the next start, and nothing more is told.
    const auto before = stdfs::last_write_time(tableFileName(tables::MAGAZZINO));
    ASSERT_TRUE(CREATEDB(kTables));
    EXPECT_EQ(stdfs::last_write_time(tableFileName(tables::MAGAZZINO)), before);
}

TEST_F(Upgrade, WorkstationKilledDuringTheSwitchIsFinishedAtTheNextStart)
{
    // LISTFOR is the first table switched: keep its table, keep its (absent) memo, put the new
    // memo in place, put the new table in place; the journal goes last.
    for (const int step : {1, 3, 4}) {
        SCOPED_TRACE(step);
        copyFixtures();
        test::Worker worker({"createdb-killed", QString::number(step)});
        ASSERT_TRUE(worker.killed());
        ASSERT_TRUE(stdfs::exists(stdfs::path(kUpgradeBackupFolder) / "LISTFOR.DBF"));

        bora::test::ScriptedUser user;
        user.expectMessage(kLostValues, QMessageBox::Ok);
        ASSERT_TRUE(CREATEDB(kTables));
        EXPECT_TRUE(user.done());
        expectUpgraded();
    }
}

TEST_F(Upgrade, StartAfterAKillAnywhereTellsEveryLostValueAndKeepsTheOldTablesUntilThen)
{
    // The four tables of the fixture folder are switched in four steps each (sixteen in all);
    // "message" stops the run while it tells what was lost, after the maintenance.
    for (const char* at : {"2", "5", "6", "8", "9", "11", "12", "14", "16", "message"}) {
        SCOPED_TRACE(at);
        copyFixtures();
        test::Worker worker({"createdb-killed", at});
        ASSERT_TRUE(worker.killed());
        // What the stopped run converted is kept until the person has been told about it.
        ASSERT_TRUE(stdfs::exists(stdfs::path(kUpgradeBackupFolder) / "LISTFOR.DBF"));

        bora::test::ScriptedUser user;
        user.expectMessage(kLostValues, QMessageBox::Ok);
        ASSERT_TRUE(CREATEDB(kTables));
        EXPECT_TRUE(user.done()) << user.seen().join("\n").toStdString();
        expectUpgraded();
    }
}

TEST_F(Upgrade, FailedReplacementShowsItsMessageAndKeepsTheOldTable)
{
    struct Case {
        bool copying;
        const char* message;
    };
    const Case cases[] = {
        {false, "Impossibile rinominare il file TEMPDBF_.DBT in LISTFOR.DBT."},
        {true, "Impossibile copiare il file TEMPDBF_.DBT in LISTFOR.DBT."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        copyFixtures();
        std::ofstream("NET") << "";
        const std::string previous = setNetMarkerFile(c.copying ? fs::FULLNAME("NET") : fs::FULLNAME("NO-NET"));
        // A folder where the new memo file must go makes the replacement fail.
        stdfs::create_directory(memoFileName(tables::LISTFOR));
        stdfs::create_directory(kUpgradeBackupFolder);
        std::ofstream(stdfs::path(kUpgradeBackupFolder) / "LISTFOR.DBT") << "";

        bora::test::ScriptedUser user;
        user.expectMessage(c.message, QMessageBox::Ok);
        EXPECT_FALSE(CREATEDB(kTables));
        EXPECT_TRUE(user.done());
        EXPECT_EQ(firstByte(tableFileName(tables::LISTFOR)), 0x03);  // the old table, untouched
        EXPECT_TRUE(NEEDUPD(tables::LISTFOR, findTable(tables::LISTFOR)->fields));

        // Once the obstacle is gone, the next start finishes the replacement and the rest.
        stdfs::remove(memoFileName(tables::LISTFOR));
        user.expectMessage(kLostValues, QMessageBox::Ok);
        ASSERT_TRUE(CREATEDB(kTables));
        EXPECT_TRUE(user.done());
        expectUpgraded();
        setNetMarkerFile(previous);
    }
}

TEST_F(Upgrade, TwoWorkstationsStartingTogetherConvertEachTableOnce)
{
    test::Worker other({"createdb"});
    AcceptingUser user;
    EXPECT_TRUE(CREATEDB(kTables));
    const QStringList said = other.finish();
    EXPECT_TRUE(said.contains("CREATEDB 1")) << said.join("\n").toStdString();
    expectUpgraded();
}

} // namespace
} // namespace bora::data
