// SPDX-License-Identifier: MIT
// Looking up the table list and naming the files of a table.
#include "data/schema/schema.h"

#include <algorithm>

namespace bora::data {
namespace {

// Folds only a-z, so any other byte must match exactly; std::ranges::equal returns false when the
// lengths differ.
bool sameName(std::string_view a, std::string_view b)
{
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return upper(x) == upper(y); });
}

} // namespace

// kTables is searched first, then kUsersTable; the pointer refers to static constexpr data and
// never dangles.
const TableSpec* findTable(std::string_view name)
{
    for (const auto& table : kTables)
        if (sameName(table.name, name))
            return &table;
    return sameName(kUsersTable.name, name) ? &kUsersTable : nullptr;
}

const IndexSpec* findIndex(std::string_view name)
{
    for (const auto& index : kIndexes)
        if (sameName(index.name, name))
            return &index;
    // The user table's indexes are searched after kIndexes because kIndexes holds only the indexes
    // of kTables.
    for (const auto& index : kUsersTable.indexes)
        if (sameName(index.name, name))
            return &index;
    return nullptr;
}

const FieldSpec* findField(const TableSpec& table, std::string_view name)
{
    for (const auto& field : table.fields)
        if (sameName(field.name, name))
            return &field;
    return nullptr;
}

// Appends the extension as given and keeps the name's case: "clienti" gives "clienti.DBF".
std::string tableFileName(std::string_view table) { return std::string(table) + std::string(kTableExtension); }
std::string memoFileName(std::string_view table) { return std::string(table) + std::string(kMemoExtension); }
std::string indexFileName(std::string_view index) { return std::string(index) + std::string(kIndexExtension); }

// Matches the prefix exactly, spaces and case included: "FIELD -> cliente + UPPER( FIELD ->
// prodotto )" gives "cliente + UPPER( prodotto )", while "field->x" stays unchanged.
std::string storedKeyText(std::string_view keyExpression)
{
    constexpr std::string_view kPrefix = "FIELD -> ";
    std::string out;
    for (std::size_t i = 0; i < keyExpression.size();) {
        if (keyExpression.substr(i, kPrefix.size()) == kPrefix) {
            i += kPrefix.size();
        } else {
            out += keyExpression[i++];
        }
    }
    return out;
}

} // namespace bora::data
