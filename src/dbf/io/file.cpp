// SPDX-License-Identifier: MIT
// The parts of File common to every implementation: bounded lock waits and exact reads.
#include "dbf/io/file.h"

#include "core/error.h"

#include <thread>

namespace bora::dbf::io {

bool File::waitLock(std::int64_t offset, std::int64_t length, LockKind kind, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (tryLock(offset, length, kind))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void File::readExact(std::uint64_t offset, void* buffer, std::size_t size, const char* what)
{
    if (readAt(offset, buffer, size) != size)
        throwCorrupt(path(), offset, std::string(what) + " ends before its " + std::to_string(size) + " bytes");
}

} // namespace bora::dbf::io
