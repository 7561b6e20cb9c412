// SPDX-License-Identifier: MIT
// The deleted-records switch, one atomic flag for the whole process.
#include "dbf/workspace/deleted_switch.h"

#include <atomic>

namespace bora::dbf::workspace {
namespace {
std::atomic<bool> g_deletedHidden{false};
} // namespace

void setDeletedHidden(bool hidden)
{
    g_deletedHidden.store(hidden, std::memory_order_relaxed);
}

bool deletedHidden()
{
    return g_deletedHidden.load(std::memory_order_relaxed);
}

} // namespace bora::dbf::workspace
