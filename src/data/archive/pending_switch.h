// SPDX-License-Identifier: MIT
// Finishing, at the start of the archive check, the file switches a stopped run left half done.
#pragma once

#include <string_view>

namespace bora::data {

// Where a restore extracts an archive, checks it and switches its files in from (a folder of the
// data folder, removed once the restore is done).
inline constexpr std::string_view kRestoreFolder = "RIPRISTINO";

// What a start tells after it finished, or undid, the switch of a restore that had stopped (UTF-8).
inline constexpr std::string_view kRestoreFinished = "Il ripristino interrotto è stato completato.";
inline constexpr std::string_view kRestoreUndone = "Il ripristino interrotto è stato annullato: i dati sono quelli di prima.";

// Finishes the table replacement of an upgrade and the file replacement of a restore that a
// stopped run (killed workstation, power cut) left half done. A restore's replacement that fails
// again is undone instead (the failing step's message first). The person is told how a restore's
// replacement ended. True when none is left pending; false after the message of the step that
// failed again (an upgrade's, or the undo of a restore's).
[[nodiscard]] bool resumePendingSwitches();

} // namespace bora::data
