// SPDX-License-Identifier: MIT
// The share byte of the lock layout taken exclusively, with the wait of an exclusive opening.
#include "data/archive/table_hold.h"

#include "core/error.h"
#include "data/access/busy_box.h"
#include "data/access/lock_wait.h"
#include "dbf/io/lock_layout.h"

namespace bora::data {
namespace {

using dbf::io::LockKind;

// Write access is what an exclusive lock needs; a file that is read-only on disk is held with a
// shared lock instead, which still keeps out every exclusive opening.
std::unique_ptr<dbf::io::File> openForHolding(const std::string& tableFile, LockKind& kind)
{
    kind = LockKind::Exclusive;
    try {
        return dbf::io::openPosixFile(tableFile, dbf::io::OpenMode::ReadWrite);
    } catch (const Error& e) {
        if (e.info().osCode != oscode::kAccessDenied && e.info().osCode != oscode::kWriteProtected)
            throw;
    }
    kind = LockKind::Shared;
    return dbf::io::openPosixFile(tableFile, dbf::io::OpenMode::ReadOnly);
}

} // namespace

void ExclusiveTables::hold(const std::string& tableFile)
{
    LockKind kind;
    auto file = openForHolding(tableFile, kind);
    if (!file->tryLock(dbf::io::kShareByte, 1, kind)) {
        BusyBox box;
        box.show("Spegnere tutti i terminali...", "Attenzione");
        Backoff backoff;
        while (!file->tryLock(dbf::io::kShareByte, 1, kind))
            pauseBetweenAttempts(backoff.next());
    }
    m_files.push_back(std::move(file));
}

} // namespace bora::data
