// SPDX-License-Identifier: MIT
// Remembers the current work area and selects it again when the scope ends.
#pragma once

namespace bora::dbf::workspace {

class Workspace;

// Selects the remembered area on every way out of the scope, also when an exception passes:
//     AreaGuard guard(ws);
//     ws.select(ws.lowestFreeArea());  ... open, work, close ...
class AreaGuard {
public:
    explicit AreaGuard(Workspace& workspace);
    ~AreaGuard();
    AreaGuard(const AreaGuard&) = delete;
    AreaGuard& operator=(const AreaGuard&) = delete;

private:
    Workspace& m_workspace;
    int m_saved;
};

} // namespace bora::dbf::workspace
