// SPDX-License-Identifier: MIT
// The names of this run's temporary view index files, and the removal of those of ended runs.
#pragma once

#include <string>
#include <string_view>

namespace bora::data {

// View index files live in the data folder (the current folder), which every workstation shares,
// so their names carry the run: character 127, "VIEW", the run's mark, "_", the work-area number
// and ".NTX" (for example "\x7FVIEW4711_3.NTX"). The mark is the process id, made unique among the
// runs on the folder by the run file "\x7FVIEW<mark>.RUN", which the run creates in the folder and
// holds locked until it ends: a mark whose run file is locked belongs to a live run, and the
// files of a mark whose run file is gone or unlocked were left by a run that ended.

// This run's view index file of a work area in the current folder. The first call in a folder
// takes the run's mark there (creating and locking its run file).
[[nodiscard]] std::string viewIndexFile(int areaNumber);

// Deletes this run's view index file of a work area, if the run has made any in the current
// folder.
void removeViewIndexFile(int areaNumber);

// Deletes every view index file of this run in the current folder and gives up its mark there
// (the run file goes too).
void removeRunViewFiles();

// Deletes, in folder, the view index files of runs that have ended and their run files, and view
// index files with names of no run; files of live runs stay. Whatever cannot be deleted stays.
void removeEndedRunViewFiles(const std::string& folder);

// True for the names of view index files and run files ("\x7FVIEW" and anything).
[[nodiscard]] bool isViewFileName(std::string_view name);

} // namespace bora::data
