// SPDX-License-Identifier: MIT
// The workspace that the table operations of the program work on.
#pragma once

#include "dbf/workspace/workspace.h"

namespace bora::data {

// The workspace of this workstation: one for the whole process, unless a WorkspaceScope has put
// another in its place.
dbf::workspace::Workspace& workspace();

// Puts another workspace in place of the process-wide one while alive; tests use it to stand
// for a second workstation in the same process. Its index orders are dropped at the end.
class WorkspaceScope {
public:
    explicit WorkspaceScope(dbf::workspace::Workspace& replacement);
    ~WorkspaceScope();
    WorkspaceScope(const WorkspaceScope&) = delete;
    WorkspaceScope& operator=(const WorkspaceScope&) = delete;

private:
    dbf::workspace::Workspace* m_previous;
};

} // namespace bora::data
