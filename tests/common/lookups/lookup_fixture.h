// SPDX-License-Identifier: MIT
// A temporary data folder with the program's tables built from the schema, for the lookup tests.
#pragma once

#include "core/value.h"

#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bora::common::test {

// Field name and value of one record to append.
using Row = std::vector<std::pair<std::string_view, bora::Value>>;

// The data folder is the current folder while a test runs; every table opened by the test is
// closed at its end. Deleted records are hidden, as the program runs.
class LookupFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates table (and its index files) from the schema when missing and appends the rows.
    void fill(std::string_view table, const std::vector<Row>& rows);
    // Marks deleted the records of table whose field holds text (padded comparison ignored).
    void deleteWhere(std::string_view table, std::string_view field, std::string_view text);
    // Opens table shared in a new work area under alias with the index file controlling, as the
    // document windows open their lookup copies.
    void openAlias(std::string_view table, std::string_view index, std::string_view alias);
    // Opens every lookup alias: FORNITORI_, LISTFOR_, CLIENTI_, LISTCLI_, MAGAZZINO_, AGENTI_,
    // ORDICLI_ (by code); missing tables are created empty.
    void openAllAliases();
    // The small firm every lookup test reads (see lookup_fixture.cpp), with all aliases open.
    void fillSample();

    QTemporaryDir m_dir;
    std::filesystem::path m_previous;
};

// A text padded with blanks to width, as a code or name field holds it.
std::string padded(std::string_view text, std::size_t width);
// A record code as NEXTCODE writes it: right-aligned in 10 characters.
std::string code(int number);

} // namespace bora::common::test
