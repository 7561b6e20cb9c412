// SPDX-License-Identifier: MIT
// ZIP and UNZIP: the data folder's files into a ZIP archive and back.
#pragma once

#include <string>
#include <vector>

namespace bora::utils {

// Compresses files (names of the data folder) into archive, deflate level 9, entries under their
// bare names. The archive is a consistent copy while other workstations go on working: each table
// is copied with its memo file into a work folder of the run while no workstation writes it (one
// table at a time, see data::copyTableSnapshot), the copies are compressed there, and the archive is
// read back (every file whole, every table's header counting the records it holds) before it
// takes the place of archive. Messages: "Disco non pronto." when the data folder cannot be reached, "Impossibile
// trovare il file X." when a listed file is missing (nothing is written), and "Si è verificato un
// errore durante la compressione dei file." ("del file" for one file) when writing fails. An
// archive of the same name is replaced only once the new one is complete: a failed save leaves
// it as it was. archive is a path in the file system's encoding. True on success.
[[nodiscard]] bool ZIP(const std::string& archive, const std::vector<std::string>& files);

// Restores archive into the data folder:
// - "Disco non pronto." or "Impossibile trovare il file X." as ZIP does;
// - an archive that cannot be read, or with an entry that is not a plain file name (a folder, an
//   absolute path, "..", a link, two entries of one name) is refused whole;
// - an entry that is not a table or memo file (".DBF", ".DBT"; the program's own files, such as a
//   restore's journal, a lock file, the upgrade's "TEMPDBF_" or a temporary name, among them) is
//   refused whole with "Il file X dell'archivio non è un file di dati.";
// - when the data folder has less free space than the entries declare, "Spazio su disco
//   insufficiente." and nothing is written; an entry that declares more than its own header says
//   it holds (a table's counted records, a memo file's used blocks, with the slack a stopped
//   writer can leave) is refused before anything is written; no entry is written beyond the size
//   it declares;
// - every table of the schema present in the data folder is first opened exclusively (waiting
//   behind "Spegnere tutti i terminali..." while other workstations have it open);
// - the entries are extracted into a folder of their own under their upper-case names, every
//   table among them must open, and only then do they replace the data folder's files, in one
//   switch that keeps the replaced files aside; the index files of the replaced tables go with
//   their old tables. A step of the switch that fails shows its message and the switch is undone;
//   a run stopped in the middle is finished (or, failing that, undone) at the next start.
// Any other failure shows "Si è verificato un errore durante la decompressione dei file." (after
// the failing step's message, if any) and leaves the data folder as it was. True on success.
[[nodiscard]] bool UNZIP(const std::string& archive);

} // namespace bora::utils
