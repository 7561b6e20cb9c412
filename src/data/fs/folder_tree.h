// SPDX-License-Identifier: MIT
// Copying and deleting whole folders, with the program's messages on failure.
#pragma once

#include <string>

namespace bora::data::fs {

// Copies every entry of source (read-only, hidden and folder entries included) into destination,
// folders recursively. With create, destination is made first. The destination gets the source's
// last-write time. On failure shows "Impossibile creare la cartella X.", "Impossibile impostare
// data e ora della cartella X." or "Impossibile copiare il file X." and returns false.
[[nodiscard]] bool COPYDIR(const std::string& source, const std::string& destination, bool create = true);

// Deletes every entry of folder (read-only, hidden, system and folder entries included), folders
// recursively, processing pending events after each file; with removeItself the folder goes too.
// On failure shows "Impossibile cancellare il file X." or "Impossibile cancellare la cartella X."
// and returns false.
[[nodiscard]] bool DELETEDIR(const std::string& folder, bool removeItself = true);

} // namespace bora::data::fs
