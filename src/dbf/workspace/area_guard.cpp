// SPDX-License-Identifier: MIT
// AreaGuard: the remembered number is always a valid area number, so reselecting cannot throw.
#include "dbf/workspace/area_guard.h"

#include "dbf/workspace/workspace.h"

namespace bora::dbf::workspace {

AreaGuard::AreaGuard(Workspace& workspace) : m_workspace(workspace), m_saved(workspace.currentNumber()) {}

AreaGuard::~AreaGuard()
{
    m_workspace.select(m_saved);
}

} // namespace bora::dbf::workspace
