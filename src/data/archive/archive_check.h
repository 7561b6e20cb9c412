// SPDX-License-Identifier: MIT
// The archive check of every start: missing tables created, indexes rebuilt when needed.
#pragma once

#include "data/schema/schema_types.h"

#include <cstdint>
#include <span>
#include <string>

namespace bora::data {

// Creates one empty table (and its memo file when the structure has memo fields) in the data
// folder after checking that the data folder is ready and has at least minimumFree bytes; when
// it is not, the check's message has been shown and the caller's operation is interrupted
// (bora::Interruption). driver: empty for the one table driver.
void DBGEN(std::string_view name, std::span<const FieldSpec> structure, std::string_view driver = {},
           std::int64_t minimumFree = 8192);

// Whether the table file carries the old dBASE III signature (first byte 131).
[[nodiscard]] bool ISDBT(std::string_view table);

// Whether the table lacks an expected field or has it with another type, length or decimals.
// Fields the table has beyond the expected ones, and their order, do not count.
[[nodiscard]] bool NEEDUPD(std::string_view table, std::span<const FieldSpec> structure);

// The archive check over tables (in order): first finishes a table replacement that a stopped run
// left half done; creates the missing tables, rebuilds tables in the old format or with another
// structure (MODITAB; a failed rebuild stops the check), and when force, a creation, a rebuild or
// a missing index file asks for it, runs the silent maintenance. The wait box shows "Verifica
// archivi in corso..." and "Aggiornamento archivi in corso..." while it works. Values that the
// rebuilds turned into 0 or cut are then told in one message, by table and field. The old tables
// kept by the rebuilds are removed once the check and the maintenance have both completed.
// True when the check completed; false when an error interrupted it (after its message).
[[nodiscard]] bool CREATEDB(std::span<const TableSpec> tables, bool force = false);

// The program's own tables (kExtensionTables), under the folder lock: each missing one is created
// and one with another structure rebuilt (MODITAB). They have no index, so nothing else is
// maintained. True when done; false when an error interrupted it (after its message).
[[nodiscard]] bool checkExtensionTables();

// The start-up entry of the check over the whole schema and the program's own tables: ends the
// program when it fails.
void AGGIORNADATABASE();

} // namespace bora::data
