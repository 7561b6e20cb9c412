// SPDX-License-Identifier: MIT
// The table list: layouts checked field by field, names, and index keys that name real fields.
#include "data/schema/schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace bora::data {
namespace {

// One expected field; the type is given as its DBF letter.
struct Row {
    const char* name;
    char type;
    int length;
    int decimals;
};

// Fields are compared by position, so the same fields in another order, or one field more or
// fewer, fail the check.
void expectLayout(std::string_view tableName, const std::vector<Row>& rows)
{
    SCOPED_TRACE(std::string(tableName));
    const TableSpec* table = findTable(tableName);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->fields.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const FieldSpec& f = table->fields[i];
        EXPECT_EQ(f.name, rows[i].name);
        // typeLetter maps the schema's FieldType to the one-letter DBF type, such as 'C' or 'N'.
        EXPECT_EQ(typeLetter(f.type), rows[i].type);
        EXPECT_EQ(f.length, rows[i].length);
        EXPECT_EQ(f.decimals, rows[i].decimals);
    }
}

// Layouts copied by hand from the table descriptions, one per kind of table.
TEST(Schema, LayoutsFieldByField)
{
    expectLayout("LISTCLI", {{"CODICE", 'C', 10, 0}, {"CLIENTE", 'C', 10, 0}, {"PRODOTTO", 'C', 35, 0},
                             {"DESCRIZ", 'M', 10, 0}, {"UNITA", 'C', 2, 0}, {"PREZZO", 'N', 11, 2},
                             {"SCONTO", 'N', 2, 0}, {"ALIQIVA", 'N', 2, 0}, {"SERVIZIO", 'L', 1, 0}});
    expectLayout("MAGAZZINO", {{"CODICE", 'C', 10, 0}, {"TIPO", 'C', 1, 0}, {"PRODOTTO", 'C', 35, 0},
                               {"DESCRIZ", 'M', 10, 0}, {"UNITA", 'C', 2, 0}, {"PREZZO", 'N', 11, 2},
                               {"ALIQIVA", 'N', 2, 0}, {"GIACENZA", 'N', 5, 0}, {"SCORTA", 'N', 5, 0},
                               {"AGGGIA", 'D', 8, 0}});
    expectLayout("DDTCLI", {{"CODICE", 'C', 10, 0},    {"NUMERO", 'N', 5, 0},     {"DATA", 'D', 8, 0},
                            {"CLIENTE", 'C', 35, 0},   {"RAGSOC1", 'C', 35, 0},   {"RAGSOC2", 'C', 35, 0},
                            {"RAGSOC3", 'C', 35, 0},   {"TITOLO", 'C', 20, 0},    {"INDIRIZZO", 'C', 35, 0},
                            {"CITTA", 'C', 30, 0},     {"CAP", 'C', 5, 0},        {"PROVINCIA", 'C', 2, 0},
                            {"PARTIVA", 'C', 11, 0},   {"CODFISC", 'C', 16, 0},   {"REFERENTE", 'C', 35, 0},
                            {"PAGAMENTO", 'C', 35, 0}, {"ALIQIVA", 'N', 2, 0},    {"TRASPORTO", 'C', 15, 0},
                            {"VETTORE", 'C', 35, 0},   {"COLLI", 'N', 2, 0},      {"PESO", 'C', 10, 0},
                            {"DATARIT", 'D', 8, 0},    {"ORARIT", 'C', 5, 0},     {"NOTE", 'M', 10, 0}});
    expectLayout("FATTFOR", {{"CODICE", 'C', 10, 0}, {"NUMERO", 'N', 10, 0}, {"DATA", 'D', 8, 0},
                             {"FORNITORE", 'C', 35, 0}, {"PAGAMENTO", 'C', 35, 0}, {"ALIQIVA", 'N', 2, 0},
                             {"ACCOMP", 'L', 1, 0}, {"PAGATO", 'L', 1, 0}, {"DATAPAG", 'D', 8, 0},
                             {"NOTE", 'M', 10, 0}});
    expectLayout("FATTCLID", {{"CODICE", 'C', 10, 0}, {"FATTURA", 'C', 10, 0}, {"QUANTITA", 'N', 5, 0},
                              {"PRODOTTO", 'C', 35, 0}, {"DESCRIZ", 'M', 10, 0}, {"UNITA", 'C', 2, 0},
                              {"PREZZO", 'N', 11, 2}, {"SCONTO", 'N', 2, 0}, {"ALIQIVA", 'N', 2, 0},
                              {"AGENTE", 'C', 35, 0}, {"ORDDETT", 'C', 10, 0}});
    expectLayout("ORDICLID", {{"CODICE", 'C', 10, 0}, {"ORDINE", 'C', 10, 0}, {"QUANTITA", 'N', 5, 0},
                              {"PRODOTTO", 'C', 35, 0}, {"DESCRIZ", 'M', 10, 0}, {"UNITA", 'C', 2, 0},
                              {"PREZZO", 'N', 11, 2}, {"SCONTO", 'N', 2, 0}, {"ALIQIVA", 'N', 2, 0},
                              {"DDT", 'L', 1, 0}, {"FATTURA", 'L', 1, 0}});
    expectLayout("PRIMANOTA", {{"CODICE", 'C', 10, 0}, {"DATA", 'D', 8, 0}, {"CONTO", 'C', 7, 0},
                               {"DESCRIZ", 'C', 35, 0}, {"IMPONIB", 'N', 11, 2}, {"ALIQIVA", 'N', 2, 0},
                               {"NOTE", 'M', 10, 0}});
    expectLayout("PARAMETRI", {{"MITTENTE", 'C', 60, 0}, {"ALIQIVA", 'N', 2, 0}});
    expectLayout("USERS", {{"USERID", 'C', 20, 0}, {"PASSWD", 'C', 20, 0}, {"LEVEL", 'N', 1, 0}});
}

TEST(Schema, TablesInArchiveOrderWithRecordCodeFirst)
{
    // The exact order of kTables, position by position.
    constexpr std::string_view kOrder[] = {
        "FORNITORI", "LISTFOR", "CLIENTI",  "LISTCLI",  "AGENTI",  "MAGAZZINO", "ORDIFOR",  "ORDIFORD",
        "DDTFOR",    "DDTFORD", "FATTFOR",  "FATTFORD", "ORDICLI", "ORDICLID",  "DDTCLI",   "DDTCLID",
        "FATTCLI",   "FATTCLID", "NOTECLI", "NOTECLID", "PRIMANOTA", "VETTORI", "PARAMETRI",
    };
    // Adding or removing a table without updating this list fails here.
    ASSERT_EQ(kTableCount, std::size(kOrder));
    for (std::size_t i = 0; i < kTableCount; ++i) {
        const TableSpec& t = kTables[i];
        SCOPED_TRACE(std::string(t.name));
        EXPECT_EQ(t.name, kOrder[i]);
        // PARAMETRI is the single table without a leading CODICE field, memo fields or indexes.
        const bool parameters = t.name == tables::PARAMETRI;
        // Every table but the parameters begins with its record code and has a memo file.
        EXPECT_EQ(t.fields.front().name == fields::CODICE, !parameters);
        if (!parameters) {
            EXPECT_EQ(t.fields.front().type, FieldType::Character);
            EXPECT_EQ(t.fields.front().length, 10);
        }
        EXPECT_EQ(t.hasMemoFields(), !parameters);
        EXPECT_EQ(t.indexes.empty(), parameters);
    }
    // USERS is kept outside kTables, yet findTable still finds it and returns the address of
    // kUsersTable.
    EXPECT_EQ(findTable(tables::USERS), &kUsersTable);
    // Lookup ignores case: "clienti" finds the third table, CLIENTI. "CLIENTE" is only a field
    // name, so it finds nothing.
    EXPECT_EQ(findTable("clienti"), &kTables[2]);
    EXPECT_EQ(findTable("CLIENTE"), nullptr);
}

TEST(Schema, NamesAreUpperCaseAndUnique)
{
    // Non-empty and made only of A to Z and 0 to 9, so lower case and underscores fail.
    const auto isUpperName = [](std::string_view n) {
        return !n.empty() && std::ranges::all_of(n, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
    };
    std::set<std::string_view> tableNames;
    std::vector<const TableSpec*> all;
    for (const auto& t : kTables)
        all.push_back(&t);
    all.push_back(&kUsersTable);
    for (const TableSpec* t : all) {
        SCOPED_TRACE(std::string(t->name));
        EXPECT_TRUE(isUpperName(t->name));
        // insert().second is false on a repeat; this set spans every table, USERS included.
        EXPECT_TRUE(tableNames.insert(t->name).second);
        // Field names only need to be unique within one table, so this set is fresh for each
        // table.
        std::set<std::string_view> fieldNames;
        for (const auto& f : t->fields) {
            SCOPED_TRACE(std::string(f.name));
            EXPECT_TRUE(isUpperName(f.name));
            EXPECT_LE(f.name.size(), 10u);  // a DBF field name holds at most 10 characters
            EXPECT_TRUE(fieldNames.insert(f.name).second);
            EXPECT_GT(f.length, 0);
            // For example, length 11 allows up to 9 decimals, while length 1 or 2 allows none,
            // since max(length - 1, 1) is then 1.
            EXPECT_LT(f.decimals, std::max(f.length - 1, 1));
        }
    }
    std::set<std::string_view> indexNames;
    // Index names must be unique across kIndexes; the USERS indexes are not added to this set.
    for (const auto& i : kIndexes)
        EXPECT_TRUE(indexNames.insert(i.name).second) << i.name;
}

// The field names a key expression reads: every "FIELD -> name", upper-cased.
std::vector<std::string> keyFields(std::string_view key)
{
    constexpr std::string_view kPrefix = "FIELD -> ";
    std::vector<std::string> names;
    // Each search restarts one character past the previous match, so "STR( YEAR( FIELD -> data ),
    // 4 ) + STR( FIELD -> numero )" yields DATA and then NUMERO.
    for (auto at = key.find(kPrefix); at != std::string_view::npos; at = key.find(kPrefix, at + 1)) {
        std::string name;
        // The name runs while characters are letters, digits or '_' and stops at the first blank
        // or parenthesis; a prefix followed by no such character pushes an empty name.
        for (auto i = at + kPrefix.size(); i < key.size() && (std::isalnum(static_cast<unsigned char>(key[i])) || key[i] == '_'); ++i)
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(key[i])));
        names.push_back(name);
    }
    return names;
}

TEST(Schema, EveryIndexKeyNamesFieldsOfItsTable)
{
    // The expected count of indexes in kIndexes; the USERS indexes are appended next so their keys
    // are checked too.
    ASSERT_EQ(kIndexes.size(), 24u);
    std::vector<IndexSpec> all(kIndexes.begin(), kIndexes.end());
    all.insert(all.end(), kUsersTable.indexes.begin(), kUsersTable.indexes.end());
    for (const auto& index : all) {
        SCOPED_TRACE(std::string(index.name));
        const TableSpec* table = findTable(index.table);
        ASSERT_NE(table, nullptr);
        // The index must also appear in the list of its own table, not only in kIndexes.
        EXPECT_TRUE(std::ranges::any_of(table->indexes, [&](const IndexSpec& i) { return i.name == index.name; }));
        EXPECT_EQ(index.tagName(), index.name);
        EXPECT_EQ(index.condition, "!DELETED()");
        const auto names = keyFields(index.key);
        // Every key must read at least one field, and each field it reads must exist in the
        // index's table.
        EXPECT_FALSE(names.empty());
        for (const auto& n : names)
            EXPECT_NE(findField(*table, n), nullptr) << n;
    }
}

TEST(Schema, IndexKeysAsWritten)
{
    // Keys are stored as written, with lower-case field names behind "FIELD -> ".
    const std::pair<std::string_view, std::string_view> kCases[] = {
        {"FORNITORI", "UPPER( FIELD -> fornitore )"},
        {"LISTCLI", "FIELD -> cliente + UPPER( FIELD -> prodotto )"},
        {"MAGAZZINO", "FIELD -> tipo + UPPER( FIELD -> prodotto )"},
        {"FATTCLI", "STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )"},
        {"ORDICLI2", "FIELD -> codice"},
        {"ORDICLID2", "FIELD -> codice"},
        {"DDTFOR", "FIELD -> data"},
        {"NOTECLID", "FIELD -> nota"},
        {"USERS", "FIELD -> userid"},
    };
    for (const auto& [name, key] : kCases) {
        SCOPED_TRACE(std::string(name));
        const IndexSpec* index = findIndex(name);
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(index->key, key);
    }
    // findIndex returns the entry itself, not a copy, so pointers compare equal.
    for (const auto& index : kIndexes)
        EXPECT_EQ(findIndex(index.name), &index);
    // Lookup ignores case and also reaches the USERS index, which is outside kIndexes; an unknown
    // name gives nullptr.
    EXPECT_EQ(findIndex("users"), &kUsersTable.indexes[0]);
    EXPECT_EQ(findIndex("ORDICLI3"), nullptr);
    const TableSpec* orders = findTable("ORDICLI");
    ASSERT_EQ(orders->indexes.size(), 2u);
    EXPECT_EQ(orders->indexes[0].name, "ORDICLI");  // the first index is the controlling order
    EXPECT_EQ(orders->indexes[1].name, "ORDICLI2");
    EXPECT_EQ(findIndex("ORDICLI2")->table, "ORDICLI");
}

TEST(Schema, StoredKeyTextAndFileNames)
{
    // storedKeyText removes every "FIELD -> " prefix and leaves the rest of the expression
    // unchanged.
    EXPECT_EQ(storedKeyText("STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )"),
              "STR( YEAR( data ), 4 ) + STR( numero )");
    EXPECT_EQ(storedKeyText("UPPER( FIELD -> cliente )"), "UPPER( cliente )");
    // File names are the table or index name plus .DBF for the table, .DBT for its memo and .NTX
    // for an index.
    EXPECT_EQ(tableFileName(tables::CLIENTI), "CLIENTI.DBF");
    EXPECT_EQ(memoFileName(tables::CLIENTI), "CLIENTI.DBT");
    EXPECT_EQ(indexFileName(indexes::ORDICLID2), "ORDICLID2.NTX");
}

} // namespace
} // namespace bora::data
