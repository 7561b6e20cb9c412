// SPDX-License-Identifier: MIT
// The process-wide workspace and its temporary replacement.
#include "data/access/current_workspace.h"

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
    g_replacement = m_previous;
}

} // namespace bora::data
