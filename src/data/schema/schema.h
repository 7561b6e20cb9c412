// SPDX-License-Identifier: MIT
// Looking up the table list and naming the files of a table.
#pragma once

#include "data/schema/schema_tables.h"

#include <string>
#include <string_view>

namespace bora::data {

inline constexpr std::string_view kTableExtension = ".DBF";
inline constexpr std::string_view kMemoExtension = ".DBT";   // FPT memo blocks in spite of the name
inline constexpr std::string_view kIndexExtension = ".NTX";  // one-tag CDX file in spite of the name

// The table of that name (case-insensitive) among kTables and the user table; nullptr if none.
const TableSpec* findTable(std::string_view name);
// The index file of that name (case-insensitive), the user table's included; nullptr if none.
const IndexSpec* findIndex(std::string_view name);
// The field of that name (case-insensitive) in the table; nullptr if none.
const FieldSpec* findField(const TableSpec& table, std::string_view name);

// "CLIENTI" -> "CLIENTI.DBF", "CLIENTI.DBT", "CLIENTI.NTX".
std::string tableFileName(std::string_view table);
std::string memoFileName(std::string_view table);
std::string indexFileName(std::string_view index);

// The key text as the index stores it: the key expression without any "FIELD -> " prefix.
std::string storedKeyText(std::string_view keyExpression);

} // namespace bora::data
