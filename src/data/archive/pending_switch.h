// SPDX-License-Identifier: MIT
// Finishing, at the start of the archive check, the file switches a stopped run left half done.
#pragma once

#include <string_view>

namespace bora::data {

// Where a restore extracts an archive, checks it and switches its files in from (a folder of the
// data folder, removed once the restore is done).
inline constexpr std::string_view kRestoreFolder = "RIPRISTINO";

// Finishes the table replacement of an upgrade and the file replacement of a restore that a
// stopped run (killed workstation, power cut) left half done. True when there was none or both
// are finished now; false after the message of the step that failed again.
[[nodiscard]] bool resumePendingSwitches();

} // namespace bora::data
