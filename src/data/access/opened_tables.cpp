// SPDX-License-Identifier: MIT
// Opening and closing the tables of one piece of work.
#include "data/access/opened_tables.h"

#include "core/call_site.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"

#include <algorithm>

namespace bora::data {

OpenedTables::~OpenedTables()
{
    // Aliases are closed in the reverse order of opening.
    for (auto it = m_aliases.rbegin(); it != m_aliases.rend(); ++it) {
        try {
            DBCLOSE(*it);
        } catch (...) {
            // The error that unwinds is the one reported; a close error after it tells nothing new.
        }
    }
}

dbf::workspace::WorkArea& OpenedTables::add(std::string_view table, std::string_view alias, bool shared,
                                            bool readOnly, const std::source_location& where)
{
    const std::string name(table);
    // An empty alias opens the table under its own name.
    const std::string opened = alias.empty() ? name : std::string(alias);
    // The alias is recorded only after DBOPEN returns, so an open that throws is never closed by
    // the destructor.
    DBOPEN(true, "", name, opened, shared, readOnly, where);
    m_aliases.push_back(opened);
    // The area returned is the current one, which the new opening has just become.
    return workspace().currentArea();
}

dbf::workspace::WorkArea& OpenedTables::open(std::string_view table, std::string_view alias, std::string_view index,
                                             std::span<const std::string_view> moreIndexes, std::source_location where)
{
    // The caller stays the place an error names, through the opening and its indexes.
    const bora::ProgramCallSite site(where);
    // These are shared, writable openings.
    dbf::workspace::WorkArea& area = add(table, alias, true, false, where);
    // The index named first is added before moreIndexes, in their order.
    if (!index.empty())
        ORDADD(std::string(index));
    for (std::string_view more : moreIndexes)
        ORDADD(std::string(more));
    return area;
}

dbf::workspace::WorkArea& OpenedTables::openExclusive(std::string_view table, std::string_view alias, bool readOnly,
                                                      std::source_location where)
{
    return add(table, alias, false, readOnly, where);
}

dbf::workspace::WorkArea* OpenedTables::tryOpenExclusive(std::string_view table, std::string_view alias,
                                                         std::span<const std::string_view> indexes,
                                                         std::source_location where)
{
    const bora::ProgramCallSite site(where);
    const std::string name(table);
    const std::string opened = alias.empty() ? name : std::string(alias);
    // A single attempt: when it fails, nothing is recorded and the caller gets nullptr.
    if (!data::tryOpenExclusive(name, opened, where))
        return nullptr;
    // The alias is recorded before the indexes are added, so an ORDADD that throws still leaves
    // the table to be closed by the destructor.
    m_aliases.push_back(opened);
    for (std::string_view index : indexes)
        ORDADD(std::string(index));
    return &workspace().currentArea();
}

void OpenedTables::close(std::string_view alias, std::source_location where)
{
    // Only the first matching alias is closed; an alias not opened here is ignored.
    const auto it = std::find(m_aliases.begin(), m_aliases.end(), alias);
    if (it == m_aliases.end())
        return;
    // The name is copied and erased before DBCLOSE, so a close that throws is not tried again by
    // the destructor; the copy is needed because erase invalidates it.
    const std::string closing = *it;
    m_aliases.erase(it);
    DBCLOSE(closing, where);
}

} // namespace bora::data
