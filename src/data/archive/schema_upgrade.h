// SPDX-License-Identifier: MIT
// Rebuilding a table of an older structure into the expected one, with its values converted.
#pragma once

#include "data/schema/schema_types.h"
#include "dbf/workspace/work_area.h"

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace bora::data {

// Where an upgrade keeps the old table and memo file of each rebuilt table (a folder of the
// data folder) until the whole archive check has passed, with the journal of a replacement in
// progress.
inline constexpr std::string_view kUpgradeBackupFolder = "ARCHIVI_PRECEDENTI";

// The journal of an upgrade's lost values, in kUpgradeBackupFolder: one line per table and field.
inline constexpr std::string_view kUpgradeLossJournal = "VALORI_PERSI.TXT";

// The name of the table an upgrade builds before it replaces the old one.
inline constexpr std::string_view kUpgradeTable = "TEMPDBF_";

// Marker file whose presence makes rebuilds copy the new files over the old ones instead of
// renaming them (for data folders on file systems where renaming over a file is unreliable).
[[nodiscard]] const std::string& netMarkerFile();
// Points the marker at another file (tests); returns the previous name.
std::string setNetMarkerFile(std::string file);

// Values that a rebuild turned into 0 (numbers) or cut (texts) because they did not fit the new
// field, counted by table and field.
struct UpgradeLosses {
    struct Count {
        long zeroed = 0;
        long cut = 0;
    };
    std::map<std::string, std::map<std::string, Count>> byTable;  // table -> field -> count

    bool empty() const { return byTable.empty(); }
    void add(const UpgradeLosses& other);
    // What the rebuilds of the current upgrade recorded in its journal, the runs stopped
    // before this one included (empty when there is no upgrade in progress).
    static UpgradeLosses recorded();
    // The message for the user, one line per table and field ("" when nothing was lost).
    std::string message() const;
};

// Whether the table open in area lacks a field of structure or has it with another type, length
// or decimals (its other fields and their order do not count).
[[nodiscard]] bool structureDiffers(dbf::workspace::WorkArea& area, std::span<const FieldSpec> structure);

// Rebuilds table in structure: the old table is opened exclusively (waiting behind "Spegnere
// tutti i terminali..." while another workstation has it), "TEMPDBF_" is created with the new
// structure, every visible record is copied with each expected field fed by the first old field
// whose name begins with the expected name (converted by CONVDATO), and the new table and memo
// file replace the old ones in one switch that keeps the old pair in kUpgradeBackupFolder. A
// table that, once held exclusively, no longer needs the rebuild (another workstation did it)
// is left as it is. Values turned into 0 or cut are added to losses when given, and recorded in
// the upgrade's journal (kUpgradeLossJournal) before the switch, so that a start after a stopped
// run can tell them all.
// False after the message when the rebuild fails (the old files are then still in place, or the
// switch finishes at the next start).
[[nodiscard]] bool MODITAB(std::string_view table, std::span<const FieldSpec> structure,
                           UpgradeLosses* losses = nullptr);

// Removes the kept old tables, with the journal of lost values, once the archive check has passed
// and the person has been told what was lost.
void dropUpgradeBackups();

} // namespace bora::data
