// SPDX-License-Identifier: MIT
// Timed runs, by hand: a backup of a 400,000-record data folder against `zip -9` of the same
// files, and the upgrade of a 100,000-record table against one copy of it through the engine.
// Without arguments it works in a temporary folder and prints the times and the ratios. For
// whole-process timing of the backup alone (the snapshot copy, compression and read-back of ZIP):
//   archives_bench prepare DIR     fills DIR with the four 100,000-record tables, prints the files
//   archives_bench save DIR        ZIP of those files into DIR/BACKUP.zip
// e.g. farm-bench --vs "sh -c 'cd DIR && exec zip -9 -q -o REF.zip CLIENTI.DBF ...'" -- archives_bench save DIR
#include "data/access/current_workspace.h"
#include "data/access/table_access.h"
#include "data/archive/schema_upgrade.h"
#include "data/schema/schema.h"
#include "dbf/workspace/deleted_switch.h"
#include "utils/backup/zip_archive.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace bora;
namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

std::string code(long n)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%10ld", n);
    return buffer;
}

// A table of the schema with records that look like a firm's (names, towns, amounts, a memo).
void fill(const data::TableSpec& table, long records)
{
    auto& ws = data::workspace();
    std::vector<dbf::table::FieldDef> fields;
    for (const data::FieldSpec& f : table.fields)
        fields.push_back({std::string(f.name), data::typeLetter(f.type), f.length, f.decimals});
    ws.createTable(std::string(table.name), fields);
    auto& area = ws.open(std::string(table.name), {"", false, false});
    const char* towns[] = {"Milano", "Roma", "Torino", "Napoli", "Bologna", "Firenze", "Bari", "Verona"};
    for (long n = 1; n <= records; ++n) {
        area.append();
        for (int i = 0; i < area.fieldCount(); ++i) {
            const auto& f = area.field(i);
            if (f.name == "CODICE")
                area.putField(i, Value(code(n)));
            else if (f.type == 'C')
                area.putField(i, Value(std::string(towns[(n + i) % 8]) + " " + std::to_string(n * 7 % 100000)));
            else if (f.type == 'N')
                area.putField(i, Value(static_cast<double>(n % 97)));
            else if (f.type == 'M' && n % 10 == 0)
                area.putField(i, Value("Nota del record " + std::to_string(n) + ".\r\nSeconda riga."));
        }
    }
    area.commit();
    ws.close(area.number());
}

constexpr long kPerTable = 100000;
const char* const kBackupTables[] = {"CLIENTI", "FORNITORI", "MAGAZZINO", "FATTCLID"};

// The files of the backup bench, filled first when fillThem.
std::vector<std::string> backupFiles(bool fillThem)
{
    std::vector<std::string> files;
    for (const char* name : kBackupTables) {
        if (fillThem)
            fill(*data::findTable(name), kPerTable);
        files.push_back(data::tableFileName(name));
        if (stdfs::exists(data::memoFileName(name)))
            files.push_back(data::memoFileName(name));
    }
    return files;
}

void backupBench()
{
    const long perTable = kPerTable;
    const std::vector<std::string> files = backupFiles(true);
    std::string list;
    std::uintmax_t bytes = 0;
    for (const std::string& f : files) {
        list += " " + f;
        bytes += stdfs::file_size(f);
    }
    auto start = Clock::now();
    if (std::system(("zip -9 -q REFERENCE.zip" + list).c_str()) != 0)
        std::printf("zip -9 failed\n");
    const double zipTime = seconds(start);
    start = Clock::now();
    const bool saved = utils::ZIP("BACKUP.zip", files);
    const double ourTime = seconds(start);
    std::printf("backup of %ld records (%zu files, %.1f MB): zip -9 %.2f s, ZIP %.2f s%s, ratio %.2f (target <= 1.3)\n",
                perTable * 4, files.size(), bytes / 1e6, zipTime, ourTime, saved ? "" : " FAILED", ourTime / zipTime);
    std::printf("  archive sizes: zip -9 %.1f MB, ZIP %.1f MB\n", stdfs::file_size("REFERENCE.zip") / 1e6,
                stdfs::file_size("BACKUP.zip") / 1e6);
}

// One copy of the table through the engine: every record appended to a table of the same
// structure, every field read and stored.
double engineCopy(const std::string& table)
{
    auto& ws = data::workspace();
    const auto start = Clock::now();
    auto& old = ws.open(table, {"OLDCOPY", false, true});
    std::vector<dbf::table::FieldDef> fields;
    for (int i = 0; i < old.fieldCount(); ++i)
        fields.push_back(old.field(i));
    ws.createTable("COPIA", fields);
    auto& copy = ws.open("COPIA", {"", false, false});
    for (old.goTop(); !old.eof(); old.skip()) {
        copy.append();
        for (int i = 0; i < old.fieldCount(); ++i)
            copy.putField(i, old.fieldValue(i));
    }
    copy.commit();
    ws.close(copy.number());
    ws.close(old.number());
    return seconds(start);
}

void upgradeBench()
{
    // CLIENTI of an older version: every field one character narrower than today's.
    const data::TableSpec& clienti = *data::findTable("CLIENTI");
    std::vector<data::FieldSpec> older(clienti.fields.begin(), clienti.fields.end());
    for (data::FieldSpec& f : older)
        if (f.type == data::FieldType::Character && f.name != "CODICE")
            --f.length;
    const data::TableSpec oldTable{clienti.name, older, {}};
    fill(oldTable, 100000);
    const double copyTime = engineCopy("CLIENTI");
    const auto start = Clock::now();
    const bool rebuilt = data::MODITAB("CLIENTI", clienti.fields);
    const double upgradeTime = seconds(start);
    std::printf("upgrade of 100000 records: one engine copy %.2f s, MODITAB %.2f s%s, ratio %.2f (target <= 3)\n",
                copyTime, upgradeTime, rebuilt ? "" : " FAILED", upgradeTime / copyTime);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    dbf::workspace::setDeletedHidden(true);
    const std::string command = argc == 3 ? argv[1] : "";
    if (command == "prepare" || command == "save") {
        stdfs::create_directories(argv[2]);
        stdfs::current_path(argv[2]);
        const std::vector<std::string> files = backupFiles(command == "prepare");
        if (command == "prepare") {
            for (const std::string& f : files)
                std::printf("%s ", f.c_str());
            std::printf("\n");
            return 0;
        }
        return utils::ZIP("BACKUP.zip", files) ? 0 : 1;
    }
    QTemporaryDir backupFolder;
    stdfs::current_path(backupFolder.path().toStdString());
    backupBench();
    QTemporaryDir upgradeFolder;
    stdfs::current_path(upgradeFolder.path().toStdString());
    upgradeBench();
    stdfs::current_path("/");
    return 0;
}
