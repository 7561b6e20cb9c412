// SPDX-License-Identifier: MIT
// Conversion of a field value from an old table structure into the field of the new one.
#pragma once

#include "core/value.h"
#include "dbf/table/dbf_header.h"

#include <string>
#include <string_view>

namespace bora::data {

// The text with Italian number punctuation made plain: when it holds a comma, every '.' goes
// and every ',' becomes '.' ("1.234,50" -> "1234.50"); otherwise it is returned unchanged.
[[nodiscard]] std::string ADJNUM(std::string_view text);

// What became of one value: the value to store, and whether the conversion turned it into 0 or
// cut its text because it did not fit the new field.
struct ConvertedValue {
    Value value;
    bool lost = false;
};

// value (as read from a field of oldField's type) converted for newField by the first matching
// row of the conversion table (type letters C, M, N, D, L). Numbers are rounded half away from
// zero to the new decimals and become 0 when they do not fit the new width; texts for a
// character field are cut to its width. The result always fits newField.
[[nodiscard]] ConvertedValue convertValue(const Value& value, const dbf::table::FieldDef& oldField,
                                          const dbf::table::FieldDef& newField);

// The converted value alone (see convertValue).
[[nodiscard]] Value CONVDATO(const Value& value, const dbf::table::FieldDef& oldField,
                             const dbf::table::FieldDef& newField);

} // namespace bora::data
