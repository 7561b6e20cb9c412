// SPDX-License-Identifier: MIT
// The workspace as expressions see it: fields of work areas, bound to one area.
#pragma once

#include "dbf/expr/environment.h"
#include "dbf/workspace/workspace.h"

namespace bora::dbf::workspace {

// Resolves bare names and "FIELD -> name" in the bound area and "ALIAS -> name" in the area
// with that alias; DELETED() and RECNO() are those of the bound area's current record.
class WorkspaceEnvironment final : public expr::Environment {
public:
    WorkspaceEnvironment(Workspace& workspace, int boundArea) : m_workspace(workspace), m_bound(boundArea) {}

    std::optional<expr::FieldHandle> resolveField(std::string_view alias, std::string_view name) override;
    Value fieldValue(expr::FieldHandle field) override;
    bool deleted() override;
    std::int64_t recno() override;

private:
    WorkArea& areaOf(int number);

    Workspace& m_workspace;
    int m_bound;
};

} // namespace bora::dbf::workspace
