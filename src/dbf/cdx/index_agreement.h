// SPDX-License-Identifier: MIT
// Whether an index file still matches its table, as far as the two file headers tell.
#pragma once

#include "dbf/io/file.h"

#include <string>

namespace bora::dbf::cdx {

// Settles the index first (an update committed by a writer that stopped is copied home).
// True when the index opens, no table write that it follows was begun without being finished
// (a writer stopped in between), and the table holds the record count the index last saw.
// False also for a damaged or unreadable index, or one written before the count was kept.
bool indexAgreesWithTable(const std::string& indexPath, const std::string& tablePath,
                          const io::FileOpener& opener = io::posixOpener());

}  // namespace bora::dbf::cdx
