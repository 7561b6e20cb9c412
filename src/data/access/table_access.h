// SPDX-License-Identifier: MIT
// Opening, closing, locking, appending and deleting through which every part reaches the tables.
#pragma once

#include "data/access/view_files.h"
#include "dbf/workspace/work_area.h"

#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace bora::data {

// Every operation here takes its caller's place in the program (a default argument) and marks
// its run with it (bora::ProgramCallSite), so that an error report names the routine that issued
// the operation.

// Opens table (a bare name is looked up in the current folder, ".DBF" added) in the lowest free
// work area (newArea) or the current one, under alias (empty: the table name), shared or
// exclusive, read-only or not, and selects it. While another workstation's mode refuses the
// opening, the wait box "E' in corso un'operazione di sistema..." (shared) or "Spegnere tutti i
// terminali..." (exclusive, title "Attenzione") stays and the opening is retried, with the user
// interface kept alive, until it succeeds. driver: empty for the one table driver.
// Other failures (missing or damaged file) throw bora::Error for the caller's recovery.
void DBOPEN(bool newArea, std::string_view driver, const std::string& table, const std::string& alias = {},
            bool shared = true, bool readOnly = false, std::source_location where = std::source_location::current());

// Opens table exclusively in the lowest free work area under alias (empty: the table name) and
// selects it, in one attempt: false, with nothing opened, when another workstation has the table
// open. For work that is done only while no other workstation uses a table and is left for later
// otherwise. Other failures throw bora::Error as DBOPEN's do.
[[nodiscard]] bool tryOpenExclusive(const std::string& table, const std::string& alias = {},
                                    std::source_location where = std::source_location::current());

// Closes the table of alias (empty: the current area) if open and deletes the area's temporary
// view index; the current work area stays selected.
void DBCLOSE(const std::string& alias = {}, std::source_location where = std::source_location::current());

// Closes every table and index, selects work area 1 and deletes this run's temporary view index
// files in the data folder (see view_files.h); other runs' files stay.
void CLOSEALL();

// Returns once the current area holds a lock on its current record (record true) or on the
// whole table (record false). After 3 seconds of silent attempts it shows "Il sistema è
// momentaneamente occupato..." until the lock is obtained.
void DBLOCK(bool record, std::source_location where = std::source_location::current());

// Appends a blank record to the current table and leaves it current, locked, with the table's
// file lock held (the caller's final unlock frees it). Waits like DBLOCK.
void DBAPP(std::source_location where = std::source_location::current());

// Marks the current record deleted and makes the following one current (end of table if none);
// nothing at the end of the table. Takes the file lock and releases every lock afterwards.
void DBDEL(bool commit = true, std::source_location where = std::source_location::current());

// Asks "Confermi la cancellazione?" and deletes the current record with DBDEL when confirmed and
// the data folder is writable. At the end of the table it only beeps. True when deleted.
[[nodiscard]] bool DELREC();

// The code for the new record of the current table: the CODICE of the physically last record
// with a code, deleted records included (a code is given again only after a pack), plus 1, right-aligned in 10 characters ("         1" for the first). With lock, taken
// under the file lock, which stays held with the current record locked; without, every lock is
// released afterwards.
[[nodiscard]] std::string NEXTCODE(bool lock = true, std::source_location where = std::source_location::current());

// "ALIAS" and the 3-digit number of the lowest free work area ("ALIAS005").
[[nodiscard]] std::string GETNEWALIAS();

// A temporary file name without extension: character 127, the date as yyyymmdd and the
// hundredths of a second since midnight; two calls never give the same name.
[[nodiscard]] std::string GETNEWFNAME();

// Brings back the current record of area, found deleted under the table's file lock: clears its
// mark and keeps its CODICE, unless a live record holds that code (a table written while codes of
// deleted records were still given again), when it receives NEXTCODE(). REQUIRES: the file lock.
void restoreDeletedRecord(dbf::workspace::WorkArea& area);

// What a save runs when it finds the record it changes deleted meanwhile, under the table's file
// lock: the checks an add of that record runs; false refuses the save (the check has said why).
using RestoreCheck = std::function<bool(dbf::workspace::WorkArea&)>;

// Shown when a save finds its record deleted by another workstation and may not bring it back.
inline constexpr std::string_view kDeletedMeanwhile = "Record cancellato da un'altra postazione: modifiche non salvate.";

// The write protocol of the editors: checks the data folder (ISPROTECTED, ISFULL; on failure the
// message has been shown and false is returned); appends with DBAPP and stores NEXTCODE() in
// CODICE (withCode) for a new record, or locks the current one. An existing record found deleted
// under the lock is never quietly recalled: without restorable the save is refused with
// kDeletedMeanwhile; with it, restorable runs under the file lock and, when it agrees, the record
// comes back through restoreDeletedRecord. Then runs assign on the area; commits, re-reads the
// record and releases all locks.
[[nodiscard]] bool saveRecord(bool isNew, const std::function<void(dbf::workspace::WorkArea&)>& assign,
                              bool withCode = true, const RestoreCheck& restorable = {},
                              std::source_location where = std::source_location::current());

} // namespace bora::data
