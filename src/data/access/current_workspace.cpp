// SPDX-License-Identifier: MIT
// The process-wide workspace and its temporary replacement.
#include "data/access/current_workspace.h"

#include "data/access/orders.h"

namespace bora::data {
namespace {

dbf::workspace::Workspace* g_replacement = nullptr;

} // namespace

dbf::workspace::Workspace& workspace()
{
    static dbf::workspace::Workspace processWide;
    return g_replacement ? *g_replacement : processWide;
}

WorkspaceScope::WorkspaceScope(dbf::workspace::Workspace& replacement) : m_previous(g_replacement)
{
    g_replacement = &replacement;
}

WorkspaceScope::~WorkspaceScope()
{
    // The index orders of the replacement must not outlive it.
    dropAllOrders();
    g_replacement = m_previous;
}

} // namespace bora::data
