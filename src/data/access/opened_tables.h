// SPDX-License-Identifier: MIT
// The tables one piece of work opens, each in a new work area with its indexes, closed again last
// first on every way out (also while an error unwinds).
#pragma once

#include "dbf/workspace/work_area.h"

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
    // order and moreIndexes after it; the new area becomes the current one.
    dbf::workspace::WorkArea& open(std::string_view table, std::string_view alias, std::string_view index,
                                   std::span<const std::string_view> moreIndexes = {});
    // Closes the table opened under alias now; nothing when it is not one of these.
    void close(std::string_view alias);

private:
    std::vector<std::string> m_aliases;
};

} // namespace bora::data
