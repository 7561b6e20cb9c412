// SPDX-License-Identifier: MIT
// The tables one piece of work opens, each in a new work area, closed again last first on every
// way out (also while an error unwinds).
#pragma once

#include "dbf/workspace/work_area.h"

#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bora::data {

class OpenedTables {
public:
    OpenedTables() = default;
    OpenedTables(const OpenedTables&) = delete;
    OpenedTables& operator=(const OpenedTables&) = delete;
    ~OpenedTables();

    // Opens table shared under alias (empty: the table's name) with index as its controlling
    // order (empty: none, record order) and moreIndexes after it; the new area becomes the
    // current one. An error names where names the caller.
    dbf::workspace::WorkArea& open(std::string_view table, std::string_view alias, std::string_view index,
                                   std::span<const std::string_view> moreIndexes = {},
                                   std::source_location where = std::source_location::current());
    // Opens table exclusively (read-only when readOnly) under alias (empty: the table's name),
    // without indexes, waiting while other workstations have it open; the new area becomes the
    // current one.
    dbf::workspace::WorkArea& openExclusive(std::string_view table, std::string_view alias = {},
                                            bool readOnly = false,
                                            std::source_location where = std::source_location::current());
    // Opens table exclusively under alias (empty: the table's name) with its index files, in one
    // attempt (see tryOpenExclusive): nullptr when another workstation has it open.
    dbf::workspace::WorkArea* tryOpenExclusive(std::string_view table, std::string_view alias,
                                               std::span<const std::string_view> indexes,
                                               std::source_location where = std::source_location::current());
    // Closes the table opened under alias now; nothing when it is not one of these.
    void close(std::string_view alias, std::source_location where = std::source_location::current());

private:
    dbf::workspace::WorkArea& add(std::string_view table, std::string_view alias, bool shared, bool readOnly,
                                  const std::source_location& where);

    std::vector<std::string> m_aliases;
};

} // namespace bora::data
