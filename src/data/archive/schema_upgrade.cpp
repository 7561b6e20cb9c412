// SPDX-License-Identifier: MIT
// MODITAB: the copy into "TEMPDBF_" and the switch that puts it in the old table's place.
#include "data/archive/schema_upgrade.h"

#include "core/ansi.h"
#include "core/error_handling.h"
#include "data/user/user_interface.h"
#include "data/access/current_workspace.h"
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/access/opened_tables.h"
#include "data/archive/value_conversion.h"
#include "data/fs/file_switch.h"
#include "data/fs/file_system.h"
#include "data/schema/schema.h"
#include "dbf/table/dbf_format.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace bora::data {
namespace {

namespace stdfs = std::filesystem;
using dbf::table::FieldDef;
using dbf::workspace::WorkArea;

// Every rebuild builds its new table under this one name, and removeTemporary deletes that table
// again after a switch or a failed rebuild.
constexpr std::string_view kTemporary = kUpgradeTable;

// A function-local static, so that netMarkerFile and setNetMarkerFile read and replace one and the
// same name.
std::string& markerFile()
{
    // The machine-wide settings folder of the program's maker stands for the marker's folder.
    static std::string file = "/etc/vask/NET";
    return file;
}

FieldDef fieldDef(const FieldSpec& spec)
{
    return {std::string(spec.name), typeLetter(spec.type), spec.length, spec.decimals};
}

// A text shorter than prefix gives a shorter substring and so never matches; an empty prefix
// matches any text.
bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// For each expected field, the first old field (in the old order) whose name begins with its name.
std::vector<std::optional<int>> mapFields(WorkArea& old, std::span<const FieldSpec> structure)
{
    // One entry per expected field, in structure's order; an empty entry means no old field begins
    // with that name, and the new field keeps what append gave it. Example: wanted "COD" with old
    // fields NOME, CODICE, CODICE2 maps to index 1.
    std::vector<std::optional<int>> mapped;
    for (const FieldSpec& wanted : structure) {
        std::optional<int> found;
        for (int i = 0; i < old.fieldCount() && !found; ++i)
            if (startsWith(old.field(i).name, wanted.name))
                found = i;
        mapped.push_back(found);
    }
    return mapped;
}

// Copies every visible record of old into fresh, converting each mapped field.
void copyRecords(WorkArea& old, WorkArea& fresh, std::string_view table, std::span<const FieldSpec> structure,
                 UpgradeLosses& losses)
{
    // Worked out once per table, not once per record.
    const std::vector<std::optional<int>> mapped = mapFields(old, structure);
    std::vector<FieldDef> newFields;
    for (const FieldSpec& spec : structure)
        newFields.push_back(fieldDef(spec));
    // Looked up only at the first loss, so a table that loses nothing adds no entry and
    // losses.empty() stays true.
    std::map<std::string, UpgradeLosses::Count>* counts = nullptr;
    for (old.goTop(); !old.eof(); old.skip()) {
        // Each old record gets a new one, even when no field is mapped.
        fresh.append();
        for (std::size_t i = 0; i < mapped.size(); ++i) {
            if (!mapped[i])
                continue;
            const ConvertedValue converted = convertValue(old.fieldValue(*mapped[i]), old.field(*mapped[i]), newFields[i]);
            if (converted.lost) {
                if (!counts)
                    counts = &losses.byTable[std::string(table)];
                auto& count = (*counts)[newFields[i].name];
                // A lost text value counts as cut; any other lost value counts as zeroed.
                ++(converted.value.isText() ? count.cut : count.zeroed);
            }
            // The new table was created from structure, so position i in structure is field i of
            // the new table.
            fresh.putField(static_cast<int>(i), converted.value);
        }
    }
    fresh.commit();
}

// For example, verb "rinominare" with table CLIENTI gives "Impossibile rinominare il file
// TEMPDBF_<ext> in CLIENTI<ext>."
std::string failure(const char* verb, std::string_view extension, std::string_view table)
{
    return std::string("Impossibile ") + verb + " il file " + std::string(kTemporary) + std::string(extension) + " in " +
           std::string(table) + std::string(extension) + ".";
}

std::string backupPath(const std::string& file)
{
    return (stdfs::path(kUpgradeBackupFolder) / file).string();
}

// The steps that put the new pair in place of the old one, the old pair kept aside first.
fs::FileSwitch replacement(std::string_view table, bool copying)
{
    const std::string dbf = tableFileName(table);
    const std::string dbt = memoFileName(table);
    const std::string newDbf = tableFileName(kTemporary);
    const std::string newDbt = memoFileName(kTemporary);
    // The switch's journal lives in kUpgradeBackupFolder, where MODITAB, dropUpgradeBackups and
    // the start-up resume look for a pending switch.
    fs::FileSwitch steps{std::string(kUpgradeBackupFolder), std::string(table)};
    steps.keep(dbf, backupPath(dbf), "Impossibile copiare il file " + dbf + " in " + backupPath(dbf) + ".");
    steps.keep(dbt, backupPath(dbt), "Impossibile copiare il file " + dbt + " in " + backupPath(dbt) + ".");
    const char* verb = copying ? "copiare" : "rinominare";
    // When the new table has no memo file, the old memo is removed rather than left beside the new
    // table.
    if (!fs::fileExists(newDbt))
        steps.remove(dbt, "Impossibile cancellare il file " + dbt + ".");
    else if (copying)
        steps.copy(newDbt, dbt, failure(verb, kMemoExtension, table));
    else
        steps.move(newDbt, dbt, failure(verb, kMemoExtension, table));
    // The table file goes in last, after its memo file.
    if (copying)
        steps.copy(newDbf, dbf, failure(verb, kTableExtension, table));
    else
        steps.move(newDbf, dbf, failure(verb, kTableExtension, table));
    return steps;
}

std::string lossJournal()
{
    return (stdfs::path(kUpgradeBackupFolder) / kUpgradeLossJournal).string();
}

// The counts of every rebuilt table so far, this table's replaced by found, written whole before
// the table is switched: a run stopped after the switch has told the next start what it lost,
// and a run stopped before it counts the same values again when the next start rebuilds.
bool recordLosses(std::string_view table, const UpgradeLosses& found)
{
    // The table's own earlier counts, from a stopped run, are erased first so that they are
    // replaced and not added twice.
    UpgradeLosses all = UpgradeLosses::recorded();
    all.byTable.erase(std::string(table));
    all.add(found);
    std::error_code ec;
    // A failure here is not checked on its own; it shows up as the stream failing to flush.
    stdfs::create_directories(std::string(kUpgradeBackupFolder), ec);
    const std::string journal = lossJournal();
    const std::string part = journal + ".PART";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        for (const auto& [name, fields] : all.byTable)
            for (const auto& [field, count] : fields)
                out << name << '\t' << field << '\t' << count.zeroed << '\t' << count.cut << '\n';
        if (!out.flush())
            return false;
    }
    // The rename swaps in the journal only once the part is on disk, so a stop leaves either the
    // old journal or the new one whole; syncing the folder makes the rename itself last.
    return fs::syncToDisk(part) && std::rename(part.c_str(), journal.c_str()) == 0 &&
           fs::syncToDisk(std::string(kUpgradeBackupFolder));
}

void removeTemporary()
{
    (void)fs::DELETEFILE(tableFileName(kTemporary));
    (void)fs::DELETEFILE(memoFileName(kTemporary));
}

void showMessage(const std::string& text)
{
    user().message(text);
}

bool rebuild(std::string_view table, std::span<const FieldSpec> structure, UpgradeLosses& losses)
{
    OpenedTables opened;
    WorkArea& old = opened.openExclusive(table, "OLD", true);
    // Checked again now that the table is held exclusively, because another workstation may have
    // rebuilt it meanwhile. A table in the old memo format is rebuilt even when its fields match.
    if (old.table().header().version != dbf::table::kVersionDbtMemo && !structureDiffers(old, structure))
        return true;
    // When there is too little space, DBGEN interrupts, and MODITAB's recoverInto turns that into
    // false.
    DBGEN(kTemporary, structure);
    {
        // The inner scope closes the new table before the switch copies or moves its files.
        OpenedTables copy;
        copyRecords(old, copy.openExclusive(kTemporary, "NEW"), table, structure, losses);
    }
    if (!recordLosses(table, losses)) {
        showMessage("Impossibile scrivere il file " + lossJournal() + ".");
        return false;
    }
    // Copy mode is used only when the marker file exists.
    fs::FileSwitch steps = replacement(table, fs::fileExists(netMarkerFile()));
    if (!steps.run()) {
        showMessage(steps.failedMessage());
        return false;
    }
    // After moves the temporary names are already gone; after copies they remain and are deleted
    // here.
    removeTemporary();
    return true;
}

} // namespace

const std::string& netMarkerFile()
{
    return markerFile();
}

std::string setNetMarkerFile(std::string file)
{
    // std::exchange returns the previous name.
    return std::exchange(markerFile(), std::move(file));
}

void UpgradeLosses::add(const UpgradeLosses& other)
{
    // Counts are summed; a table or field seen for the first time starts from zero.
    for (const auto& [table, fields] : other.byTable)
        for (const auto& [field, count] : fields) {
            Count& mine = byTable[table][field];
            mine.zeroed += count.zeroed;
            mine.cut += count.cut;
        }
}

UpgradeLosses UpgradeLosses::recorded()
{
    UpgradeLosses losses;
    // With no journal the stream fails at once and the result is empty.
    std::ifstream in(lossJournal(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string table, field;
        Count count;
        // A line missing either name or either number is skipped.
        if (std::getline(fields, table, '\t') && std::getline(fields, field, '\t') && fields >> count.zeroed >> count.cut)
            losses.byTable[table][field] = count;
    }
    return losses;
}

std::string UpgradeLosses::message() const
{
    if (empty())
        return {};
    std::string text = "Alcuni valori non entravano nei campi della nuova struttura:;";
    // For example, zeroed 1 and cut 2 on CLIENTI, NOME give ";CLIENTI, campo NOME: 1 valore
    // azzerato, 2 valori troncati".
    const auto part = [](long n, const char* one, const char* many) {
        return std::to_string(n) + (n == 1 ? one : many);
    };
    for (const auto& [table, fields] : byTable)
        for (const auto& [field, count] : fields) {
            text += ";" + table + ", campo " + field + ": ";
            if (count.zeroed)
                text += part(count.zeroed, " valore azzerato", " valori azzerati") + (count.cut ? ", " : "");
            if (count.cut)
                text += part(count.cut, " valore troncato", " valori troncati");
        }
    return text + ".";
}

bool structureDiffers(WorkArea& area, std::span<const FieldSpec> structure)
{
    for (const FieldSpec& wanted : structure) {
        // Fields are looked up with fieldIndex, unlike the prefix match of mapFields, which feeds
        // the copy.
        const std::optional<int> index = area.fieldIndex(wanted.name);
        if (!index)
            return true;
        const FieldDef& have = area.field(*index);
        if (have.type != typeLetter(wanted.type) || have.length != wanted.length || have.decimals != wanted.decimals)
            return true;
    }
    return false;
}

bool MODITAB(std::string_view table, std::span<const FieldSpec> structure, UpgradeLosses* losses)
{
    dbf::workspace::AreaGuard guard(workspace());
    UpgradeLosses found;
    // An interruption inside the rebuild (DBGEN's, or an opening's) makes the result false.
    const bool rebuilt = bora::recoverInto(false, [&] { return rebuild(table, structure, found); });
    // While a switch is pending, its temporary files may still be needed to finish it at the next
    // start, so they are kept.
    if (!rebuilt && !fs::switchPending(std::string(kUpgradeBackupFolder)))
        removeTemporary();
    // Losses reach the caller only when the rebuild succeeded; the journal may still hold a failed
    // table's counts.
    if (rebuilt && losses)
        losses->add(found);
    return rebuilt;
}

void dropUpgradeBackups()
{
    std::error_code ec;
    // While a switch is pending, the folder holds its journal and the old files it needs, so it
    // stays.
    if (!fs::switchPending(std::string(kUpgradeBackupFolder)))
        stdfs::remove_all(std::string(kUpgradeBackupFolder), ec);
}

} // namespace bora::data
