// SPDX-License-Identifier: MIT
// Fixture rows written into a table of the current data folder as another station would write them,
// and the rows a table holds read back as texts.
#pragma once

#include "core/value.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bora::data::test {

// Appends rows (field name -> value) to table through a workspace of its own, keeping the table's
// index files up to date; each row gets the next CODICE when the table has one. Fails the test
// when the table cannot be locked.
void putRows(std::string_view table, const std::vector<std::map<std::string, bora::Value>>& rows);

// Every visible record of table in record order, read through a workspace of its own, each field
// as text: texts right-trimmed (a code keeps its leading blanks), numbers as integers or with two
// decimals when they have any, dates dd/mm/yyyy (an empty date: ""), logicals "T" or "F".
std::vector<std::map<std::string, std::string>> readRows(std::string_view table);

} // namespace bora::data::test
