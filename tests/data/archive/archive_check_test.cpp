// SPDX-License-Identifier: MIT
// The archive check and the maintenance on temporary data folders.
#include "data/archive/archive_check.h"

#include "core/error_handling.h"
#include "data/access/current_workspace.h"
#include "data/access/data_folder.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/archive/maintenance.h"
#include "data/schema/schema.h"
#include "kit/messages/popmsg.h"
#include "support/scripted_user.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

namespace bora::data {
namespace {

namespace stdfs = std::filesystem;
using ArchiveCheck = test::DataFolder;

// Maps each file name in the folder to its last write time; two equal snapshots mean that no file
// was added, removed or rewritten.
std::map<std::string, stdfs::file_time_type> snapshot(const std::string& folder)
{
    std::map<std::string, stdfs::file_time_type> files;
    for (const auto& entry : stdfs::directory_iterator(folder))
        files[entry.path().filename().string()] = entry.last_write_time();
    return files;
}

// Returns the first byte of the file, or EOF if the file is empty or cannot be opened.
int firstByte(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return in.get();
}

// Adds records with the given names to CLIENTI and deletes the first one.
void addCustomers(std::initializer_list<const char*> names)
{
    // saveRecord(true) gives each new record the next code, so the names get codes 1, 2, 3 in
    // turn; record 1 is then deleted but stays in the file.
    DBOPEN(true, {}, std::string(tables::CLIENTI));
    for (const char* name : names)
        ASSERT_TRUE(saveRecord(true, [&](auto& a) { a.putField(fields::CLIENTE, bora::Value(std::string(name))); }));
    auto& area = workspace().currentArea();
    area.goTo(1);
    DBDEL();
    DBCLOSE();
}

TEST_F(ArchiveCheck, EmptyFolderGetsEveryTableAndIndexAndSecondRunChangesNothing)
{
    bora::test::ScriptedUser silent;
    ASSERT_TRUE(CREATEDB(kTables));
    std::size_t indexFiles = 0;
    for (const TableSpec& table : kTables) {
        SCOPED_TRACE(std::string(table.name));
        // The first byte of the table file depends on whether the table has memo fields, and a
        // memo file exists only in that case.
        EXPECT_EQ(firstByte(tableFileName(table.name)), table.hasMemoFields() ? 0xF5 : 0x03);
        EXPECT_EQ(stdfs::exists(memoFileName(table.name)), table.hasMemoFields());
        EXPECT_FALSE(NEEDUPD(table.name, table.fields));
        for (const IndexSpec& index : table.indexes) {
            EXPECT_TRUE(stdfs::exists(indexFileName(index.name))) << index.name;
            ++indexFiles;
        }
    }
    // These counts fix the size of the schema: 23 tables and 24 index files; USERS is not created
    // by the check.
    EXPECT_EQ(indexFiles, 24u);
    EXPECT_EQ(std::size(kTables), 23u);
    EXPECT_FALSE(stdfs::exists(tableFileName(tables::USERS)));
    EXPECT_EQ(kit::waitBox(), nullptr);

    // The second run must leave the write time of every file unchanged.
    const auto before = snapshot(path());
    ASSERT_TRUE(CREATEDB(kTables));
    EXPECT_EQ(snapshot(path()), before);
}

TEST_F(ArchiveCheck, MissingIndexPacksEveryTableAndRebuildsEveryIndex)
{
    bora::test::ScriptedUser silent;
    ASSERT_TRUE(CREATEDB(kTables));
    addCustomers({"ROSSI", "BIANCHI", "VERDI"});
    // After one index file is removed, the next check rebuilds every index, as the new write time
    // of ORDICLI2 shows, and packs every table.
    stdfs::remove(indexFileName(indexes::VETTORI));
    const auto ordicli = stdfs::last_write_time(indexFileName(indexes::ORDICLI2));

    ASSERT_TRUE(CREATEDB(kTables));
    EXPECT_TRUE(stdfs::exists(indexFileName(indexes::VETTORI)));
    EXPECT_NE(stdfs::last_write_time(indexFileName(indexes::ORDICLI2)), ordicli);

    DBOPEN(true, {}, std::string(tables::CLIENTI));
    ORDADD(std::string(indexes::CLIENTI));
    auto& area = workspace().currentArea();
    // The pack dropped the deleted ROSSI, and BIANCHI keeps code 2 from when it was added.
    EXPECT_EQ(area.recordCount(), 2u); // the deleted record is gone
    area.goTop();
    EXPECT_EQ(area.fieldValue(fields::CLIENTE).text().substr(0, 7), "BIANCHI");
    EXPECT_EQ(area.fieldValue(fields::CODICE).text(), "         2"); // codes unchanged
    EXPECT_EQ(TOTREC(), 2.0);
    // ISDUP finds a prefix and ignores case; ROSSI is gone with the pack.
    EXPECT_TRUE(ISDUP("verdi"));
    EXPECT_TRUE(ISDUP("VER"));
    EXPECT_FALSE(ISDUP("ROSSI"));
}

// An index file that exists but no longer matches its table is rebuilt like a missing one: a
// writer stopped between its table write and the index update leaves its mark in the index
// header (bytes 40-43), and a table changed behind the index's back has another record count
// than the one the index last saw (bytes 44-47).
TEST_F(ArchiveCheck, IndexBehindItsTableIsRebuilt)
{
    struct Case {
        const char* name;
        // field is the offset in the index header where one byte is overwritten.
        std::size_t field;
        const char* added[2];
        const char* deleted;  // record 1 when addCustomers deletes it (the folder is shared by the cases)
        const char* kept;
    };
    // The folder carries over between cases. After the first case only VERDI is left, so the
    // second adds GIALLI and NERI after it, and addCustomers then deletes record 1, which is
    // VERDI.
    const Case cases[] = {{"table write not finished", 40, {"ROSSI", "VERDI"}, "ROSSI", "VERDI"},
                          {"another record count", 44, {"GIALLI", "NERI"}, "VERDI", "NERI"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t field = c.field;
        bora::test::ScriptedUser silent;
        ASSERT_TRUE(CREATEDB(kTables));
        addCustomers({c.added[0], c.added[1]});
        const std::string index = indexFileName(indexes::CLIENTI);
        {
            std::fstream file(index, std::ios::binary | std::ios::in | std::ios::out);
            file.seekp(static_cast<std::streamoff>(field));
            file.put('\x07');
        }
        // The rebuilt index must get a new write time, and a further check must leave every file
        // alone.
        const auto damaged = stdfs::last_write_time(index);
        ASSERT_TRUE(CREATEDB(kTables));
        EXPECT_NE(stdfs::last_write_time(index), damaged);
        const auto rebuilt = snapshot(path());
        ASSERT_TRUE(CREATEDB(kTables));
        EXPECT_EQ(snapshot(path()), rebuilt);  // once rebuilt, the index agrees
        DBOPEN(true, {}, std::string(tables::CLIENTI));
        ORDADD(std::string(indexes::CLIENTI));
        EXPECT_TRUE(ISDUP(c.kept));
        EXPECT_FALSE(ISDUP(c.deleted));
        DBCLOSE();
    }
}

TEST_F(ArchiveCheck, BuildFileOfAStoppedRunIsRemovedAndARecentOneKept)
{
    bora::test::ScriptedUser silent;
    ASSERT_TRUE(CREATEDB(kTables));
    // Two build files whose suffixes follow the index name; only the one made five minutes old is
    // removed.
    const std::string stopped = indexFileName(indexes::CLIENTI) + ".~4242-0badf00d";
    const std::string recent = indexFileName(indexes::CLIENTI) + ".~4243-0badf00d";
    { std::ofstream(stopped) << "half an index"; }
    { std::ofstream(recent) << "half an index"; }
    stdfs::last_write_time(stopped, stdfs::file_time_type::clock::now() - std::chrono::minutes(5));
    ASSERT_TRUE(CREATEDB(kTables));
    EXPECT_FALSE(stdfs::exists(stopped));
    EXPECT_TRUE(stdfs::exists(recent)) << "a build of another station may not hold its lock yet";
}

TEST_F(ArchiveCheck, DamagedTableStopsTheCheckWithItsMessage)
{
    {
        bora::test::ScriptedUser silent;
        ASSERT_TRUE(CREATEDB(kTables));
    }
    {
        // Overwrites two bytes of the header length at offset 8, so AGENTI.DBF can no longer be
        // read as a table.
        std::fstream f(tableFileName(tables::AGENTI), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(8); // header length
        f.put('\x01').put('\x00');
    }
    bora::test::ScriptedUser user;
    user.expectMessage("Il file AGENTI.DBF risulta corrotto.", QMessageBox::Ok);
    // CREATEDB shows the corruption message, returns false, closes its wait box and leaves no
    // current area.
    EXPECT_FALSE(CREATEDB(kTables));
    EXPECT_TRUE(user.done());
    EXPECT_EQ(kit::waitBox(), nullptr);
    EXPECT_EQ(workspace().current(), nullptr);

    bool ended = false;
    // Installs a handler so that AGGIORNADATABASE, which ends the program after the same message,
    // sets ended instead; the previous handler is put back afterwards.
    const bora::ProgramEnd previous = bora::setProgramEnd([&] { ended = true; });
    user.expectMessage("Il file AGENTI.DBF risulta corrotto.", QMessageBox::Ok);
    AGGIORNADATABASE();
    bora::setProgramEnd(previous);
    EXPECT_TRUE(ended);
}

TEST_F(ArchiveCheck, TableLackingFieldsIsRebuiltWithThemEmptyAndItsValuesKept)
{
    // VETTORI is created with only two fields, fewer than its schema lists.
    const FieldSpec narrower[] = {{fields::CODICE, FieldType::Character, 10, 0}, {fields::VETTORE, FieldType::Character, 30, 0}};
    DBGEN(tables::VETTORI, narrower);
    DBOPEN(true, {}, std::string(tables::VETTORI));
    // saveRecord(true) gives Corriere Espresso code 1.
    ASSERT_TRUE(saveRecord(true, [](auto& a) { a.putField(fields::VETTORE, bora::Value("Corriere Espresso")); }));
    DBCLOSE();
    EXPECT_TRUE(NEEDUPD(tables::VETTORI, findTable(tables::VETTORI)->fields));

    bora::test::ScriptedUser silent;
    // The check rebuilds VETTORI with the schema's fields. Values are kept, VETTORE is padded to
    // 35 characters (17 letters and 18 spaces), and the new RAGSOC1 is empty.
    ASSERT_TRUE(CREATEDB(kTables));
    EXPECT_FALSE(NEEDUPD(tables::VETTORI, findTable(tables::VETTORI)->fields));
    DBOPEN(true, {}, std::string(tables::VETTORI));
    auto& area = workspace().currentArea();
    area.goTop();
    EXPECT_EQ(area.fieldValue(fields::CODICE).text(), "         1");
    EXPECT_EQ(area.fieldValue(fields::VETTORE).text(), "Corriere Espresso" + std::string(18, ' '));
    EXPECT_EQ(area.fieldValue(fields::RAGSOC1).text(), std::string(35, ' '));
    DBCLOSE();

    // An extra field that the schema does not list needs no update.
    std::vector<FieldSpec> wider(narrower, narrower + 1);
    EXPECT_FALSE(NEEDUPD(tables::VETTORI, wider));
}

TEST_F(ArchiveCheck, MaintenanceFromTheMenuAsksFirst)
{
    {
        bora::test::ScriptedUser silent;
        ASSERT_TRUE(CREATEDB(kTables));
    }
    addCustomers({"ROSSI", "BIANCHI"});
    const auto before = snapshot(path());
    bora::test::ScriptedUser user;
    const QString question = "La manutenzione potrebbe\nrichiedere del tempo.\nConfermi l'operazione?";
    // With Cancel, every file time stays the same; with Ok, the maintenance runs and packs CLIENTI
    // down to its one live record.
    user.expectMessage(question, QMessageBox::Cancel);
    MANUTENZIONE();
    EXPECT_EQ(snapshot(path()), before);

    user.expectMessage(question, QMessageBox::Ok);
    MANUTENZIONE();
    EXPECT_TRUE(user.done());
    DBOPEN(true, {}, std::string(tables::CLIENTI));
    EXPECT_EQ(workspace().currentArea().recordCount(), 1u);
}

} // namespace
} // namespace bora::data
