// SPDX-License-Identifier: MIT
// Whether an index file still matches its table, as far as the two file headers tell.
#pragma once

#include "dbf/io/file.h"

#include <string>

namespace bora::dbf::cdx {

// Settles the index first (an update committed by a writer that stopped is copied home).
// True when the index opens (it carries no mark of a pack it was not rebuilt after), no table
// write that it follows was begun without being finished (a writer stopped in between), and the
// table holds the record count and the state stamp the index last saw: a write made without
// this index open moved the table's stamp past it. False also for a damaged or unreadable index.
bool indexAgreesWithTable(const std::string& indexPath, const std::string& tablePath,
                          const io::FileOpener& opener = io::posixOpener());

}  // namespace bora::dbf::cdx
