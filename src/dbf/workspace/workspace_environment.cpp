// SPDX-License-Identifier: MIT
// WorkspaceEnvironment: field handles are (area number, field position).
#include "dbf/workspace/workspace_environment.h"

#include "core/error.h"

namespace bora::dbf::workspace {

WorkArea& WorkspaceEnvironment::areaOf(int number)
{
    // Handles keep an area number, not a pointer, so a handle resolved before its area was closed
    // fails here with an argument error.
    if (WorkArea* area = m_workspace.area(number))
        return *area;
    throwEngineArgument("work area " + std::to_string(number) + " was closed");
}

std::optional<expr::FieldHandle> WorkspaceEnvironment::resolveField(std::string_view alias, std::string_view name)
{
    // An empty alias means the bound area; otherwise the lookup ignores case.
    WorkArea* area = alias.empty() ? m_workspace.area(m_bound) : m_workspace.area(alias);
    if (!area)
        return std::nullopt;
    const auto index = area->fieldIndex(name);
    if (!index)
        return std::nullopt;
    return expr::FieldHandle{area->number(), *index};
}

Value WorkspaceEnvironment::fieldValue(expr::FieldHandle field)
{
    return areaOf(field.area).fieldValue(field.field);
}

bool WorkspaceEnvironment::deleted()
{
    WorkArea& area = areaOf(m_bound);
    // At end of file the blank record never counts as deleted.
    return !area.eof() && area.deleted();
}

std::int64_t WorkspaceEnvironment::recno()
{
    return areaOf(m_bound).recno();
}

} // namespace bora::dbf::workspace
