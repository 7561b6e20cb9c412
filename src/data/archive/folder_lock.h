// SPDX-License-Identifier: MIT
// One archive check or restore at a time in a data folder.
#pragma once

namespace bora::data {

// Held by the archive check and by a restore while they create, rebuild or replace tables:
// workstations started together would otherwise create or rebuild the same table at once, and a
// start during a restore would clear the restore's folder. The lock is on the data folder itself
// (the current folder), so it needs no file of its own; waiting keeps the user interface alive.
// A process must not take it twice.
class FolderLock {
public:
    FolderLock();
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

} // namespace bora::data
