// SPDX-License-Identifier: MIT
// Opening and closing the tables of one piece of work.
#include "data/access/opened_tables.h"

#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"

#include <algorithm>

namespace bora::data {

OpenedTables::~OpenedTables()
{
    for (auto it = m_aliases.rbegin(); it != m_aliases.rend(); ++it) {
        try {
            DBCLOSE(*it);
        } catch (...) {
            // The error that unwinds is the one reported; a close error after it tells nothing new.
        }
    }
}

dbf::workspace::WorkArea& OpenedTables::open(std::string_view table, std::string_view alias, std::string_view index,
                                             std::span<const std::string_view> moreIndexes)
{
    const std::string name(table);
    const std::string opened = alias.empty() ? name : std::string(alias);
    DBOPEN(true, "", name, opened, true, false);
    m_aliases.push_back(opened);
    ORDADD(std::string(index));
    for (std::string_view more : moreIndexes)
        ORDADD(std::string(more));
    return workspace().currentArea();
}

void OpenedTables::close(std::string_view alias)
{
    const auto it = std::find(m_aliases.begin(), m_aliases.end(), alias);
    if (it == m_aliases.end())
        return;
    const std::string closing = *it;
    m_aliases.erase(it);
    DBCLOSE(closing);
}

} // namespace bora::data
