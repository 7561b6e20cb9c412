// SPDX-License-Identifier: MIT
// Descriptors of tables, fields and index files as plain constant data.
#pragma once

#include <span>
#include <string_view>

namespace bora::data {

// The field types of the tables, valued as their type letters ("C", "N", "D", "L", "M").
enum class FieldType : char {
    Character = 'C',
    Numeric = 'N',
    Date = 'D',
    Logical = 'L',
    Memo = 'M',
};

constexpr char typeLetter(FieldType type) { return static_cast<char>(type); }

struct FieldSpec {
    std::string_view name;
    FieldType type;
    int length;    // numeric: includes sign and decimal point; memo: 10 (the block reference)
    int decimals;
};

// One index file holding one tag that bears the file's name.
struct IndexSpec {
    std::string_view name;       // the file name without extension, and the tag's name
    std::string_view table;
    std::string_view key;        // key expression as the program writes it, "FIELD -> " included
    std::string_view condition;  // "!DELETED()" for every index

    constexpr std::string_view tagName() const { return name; }
};

struct TableSpec {
    std::string_view name;
    std::span<const FieldSpec> fields;    // on-disk order
    std::span<const IndexSpec> indexes;   // in the order a table is opened with them

    constexpr bool hasMemoFields() const
    {
        for (const auto& f : fields)
            if (f.type == FieldType::Memo)
                return true;
        return false;
    }
};

} // namespace bora::data
