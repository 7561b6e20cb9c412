// SPDX-License-Identifier: MIT
// Index files of the open tables: adding them, counting keys, looking for duplicates.
#pragma once

#include "dbf/cdx/order_set.h"
#include "dbf/workspace/work_area.h"

#include <source_location>
#include <string>

namespace bora::data {

// The index orders of an open work area of workspace(), owned by the area and made on first
// use; they live as long as the table is open in the area, whichever order is controlling.
dbf::cdx::OrderSet& orderSet(dbf::workspace::WorkArea& area);

// Adds an index file to the current table; ".NTX" is appended when the name after the last
// folder separator has no point. The file name is used in upper case.
void ORDADD(const std::string& indexFile, std::source_location where = std::source_location::current());

// The number of visible records in the current scope: the key count of the first index (main
// order) or of the controlling one, within the scopes of the controlling order. Without an index,
// the count of the visible records.
[[nodiscard]] double TOTREC(bool mainOrder = true, std::source_location where = std::source_location::current());

// Whether the first index of the current table holds key (upper-cased; a shorter key matches an
// entry that begins with it). Scopes, order and record are left as they were.
[[nodiscard]] bool ISDUP(const std::string& key, std::source_location where = std::source_location::current());

} // namespace bora::data
