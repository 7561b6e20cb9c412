// SPDX-License-Identifier: MIT
// What the business lookups share: the open lookup aliases, seek keys and short-lived tables.
#pragma once

#include "core/value.h"
#include "dbf/workspace/work_area.h"

#include <optional>
#include <string>
#include <string_view>

namespace bora::common::lookup {

// The aliases that the calling windows open for the lookups, each with its index controlling.
inline constexpr std::string_view kFornitoriAlias = "FORNITORI_";
inline constexpr std::string_view kListforAlias = "LISTFOR_";
inline constexpr std::string_view kClientiAlias = "CLIENTI_";
inline constexpr std::string_view kListcliAlias = "LISTCLI_";
inline constexpr std::string_view kMagazzinoAlias = "MAGAZZINO_";
inline constexpr std::string_view kAgentiAlias = "AGENTI_";
inline constexpr std::string_view kOrdicliAlias = "ORDICLI_";

// The product-type letters of MAGAZZINO's TIPO.
inline constexpr std::string_view kProduct = "P";
inline constexpr std::string_view kService = "S";

// The work area open under alias in the program's workspace. An alias that is not open is a
// programming error: throws bora::Error for the error handler.
dbf::workspace::WorkArea& requireArea(std::string_view alias);

// True for an empty (or blank) text: no name, no code.
bool isBlank(std::string_view text);
// True for an empty product name or a header entry of a product choice list ("--- ...").
bool isNoProduct(std::string_view product);

// The text without trailing blanks.
std::string trimRight(std::string_view text);

// The text upper-cased as the index keys upper-case it.
std::string upperKey(std::string_view text);

// Positions the area on the first entry of its controlling index whose key begins with key
// (compared over the length of key); true when there is one, else the area is at end of file.
[[nodiscard]] bool seekKey(dbf::workspace::WorkArea& area, std::string_view key);

// Restricts the controlling index of the area to the entries whose key begins with key (top
// and bottom scope) and goes to the first of them.
void restrictToKey(dbf::workspace::WorkArea& area, std::string_view key);

// Seeks key in the area of alias and returns the field's value there; nil when the key is not
// found (textOf and the others turn it into the empty value). The current work area is selected again afterwards; the record
// position of the alias moves.
bora::Value seekField(std::string_view alias, std::string_view key, std::string_view field);
// The same, with nullopt when the key is not found.
std::optional<bora::Value> findField(std::string_view alias, std::string_view key, std::string_view field);
// Whether key is found in the area of alias.
bool seekFound(std::string_view alias, std::string_view key);

// Text, number, date and logical of a value, with the empty value for nil or another type.
std::string textOf(const bora::Value& value);
double numberOf(const bora::Value& value);
bora::Date dateOf(const bora::Value& value);
bool logicalOf(const bora::Value& value);

// A table opened shared in the lowest free work area under alias (empty: a fresh one from
// GETNEWALIAS), optionally with one index file controlling, and closed again (with its locks)
// when the object goes. The current
// work area is remembered at construction and selected again at destruction, also when an
// exception passes; while the object lives the table's area is current.
class TemporaryTable {
public:
    TemporaryTable(std::string_view table, std::string_view index = {}, std::string_view alias = {});
    ~TemporaryTable();
    TemporaryTable(const TemporaryTable&) = delete;
    TemporaryTable& operator=(const TemporaryTable&) = delete;

    dbf::workspace::WorkArea& area();
    // Closes now (writing the record buffer), so that errors of the close reach the caller.
    void close();

private:
    int m_previousArea;
    std::string m_alias;
    bool m_open = false;
};

} // namespace bora::common::lookup
