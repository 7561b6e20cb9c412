// SPDX-License-Identifier: MIT
// Records of the program's own tables found by their key (they have no index: each is small and
// read in record order) and written under the table's file lock, so that two workstations saving
// the same key never make two records of it.
#pragma once

#include "core/value.h"
#include "dbf/workspace/work_area.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace bora::data {

// The values of one record, by field name.
using ExtensionValues = std::map<std::string, bora::Value, std::less<>>;

// Whether a record of the table has the key the caller looks for.
using RecordKey = std::function<bool(dbf::workspace::WorkArea&)>;

// The values of the last live record of table that has the key; none when the table or such a
// record is missing. The table is opened shared in a new work area and closed again; the current
// work area stays selected.
[[nodiscard]] std::optional<ExtensionValues> readKeyedRecord(std::string_view table, const RecordKey& key);

// Writes values into the record of table that has the key, or into a new one (only when
// addWhenMissing; otherwise nothing is written and the result is true), after the data
// folder's checks (false, with their message, when it is read-only or full). The key is looked
// for again under the table's file lock, which is held until the record is committed.
[[nodiscard]] bool saveKeyedRecord(std::string_view table, const RecordKey& key, const ExtensionValues& values,
                                   bool addWhenMissing = true);

// Key helpers: a text field equal to text once both lose their trailing blanks, compared without
// case; a numeric field equal to number.
[[nodiscard]] bool textIs(dbf::workspace::WorkArea& area, std::string_view field, std::string_view text);
[[nodiscard]] bool numberIs(dbf::workspace::WorkArea& area, std::string_view field, double number);

} // namespace bora::data
