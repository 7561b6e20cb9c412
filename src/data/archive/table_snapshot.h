// SPDX-License-Identifier: MIT
// A copy of one table, with its memo file, as it stands between two writes of the workstations.
#pragma once

#include <string>

namespace bora::data {

// Copies tableFile (and memoFile, unless empty) into folder under the same names, while no
// workstation writes the table: the table's share byte is held shared (as a shared opening does,
// so no exclusive maintenance runs; "E' in corso un'operazione di sistema..." while one does) and
// the whole range of its file lock shared, so that nobody appends or writes a record while readers
// go on (silently for 3 seconds, then "Il sistema è momentaneamente occupato..." until the
// writers are done); the memo's lock byte is held shared too. Only this one table is held, and
// nothing else is waited for while it is, so a workstation that holds one table while it waits for
// another is never waited for in a circle. The table is copied up to the records its header
// counts (a record a stopped writer left uncounted stays out), with one end-of-file mark after
// them. Throws bora::Error when a file cannot be read or written.
void copyTableSnapshot(const std::string& tableFile, const std::string& memoFile, const std::string& folder);

} // namespace bora::data
