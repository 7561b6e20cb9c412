// SPDX-License-Identifier: MIT
// The clean-up of temporary files that earlier runs of the program left behind.
#pragma once

#include <string>

namespace bora::app::startup {

// Every temporary name of a run begins with this character (DEL, code 127).
inline constexpr char kTempPrefix = '\x7F';

// The system's folder for temporary files: $TMPDIR when set, else "/tmp".
[[nodiscard]] std::string temporaryFolder();

// Deletes the regular files of dataFolder whose names begin with kTempPrefix, hidden and system
// files excepted, and of the view index files only those that ended runs left (see
// data::removeEndedRunViewFiles); then, in tempFolder, empties every entry whose name begins with kTempPrefix of
// its files (stopping at the first file that cannot be deleted) and removes it, unless a live run
// holds it (WorkFolder); a file in progress that its note names (a temporary name) goes with it.
// An entry that is a file is not a folder and is left alone. Whatever cannot be deleted stays, silently.
void cleanupTemporaryFiles(const std::string& dataFolder, const std::string& tempFolder);

} // namespace bora::app::startup
