// SPDX-License-Identifier: MIT
// The scope of one index operation: the index lock held, cached pages checked against the counter.
#pragma once

#include "dbf/cdx/cdx_index.h"

namespace bora::dbf::cdx {

// Readers take the index lock shared and writers exclusively (on shared files only). Sessions
// nest: an operation built from others locks once. A write session writes its pages, the tag
// root and the counter before it unlocks, so a reader never meets a half-updated tree.
class CdxIndex::Session {
public:
    Session(CdxIndex& index, bool write);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    // Ends a write session successfully: writes what changed, then unlocks.
    void commit();

private:
    CdxIndex& m_index;
    bool m_outer;
    bool m_locked = false;
    bool m_done = false;
};

}  // namespace bora::dbf::cdx
