// SPDX-License-Identifier: MIT
// File on a POSIX descriptor with open-file-description byte-range locks.
#pragma once

#include "dbf/io/file.h"

namespace bora::dbf::io {

class PosixFile final : public File {
public:
    // Throws bora::Error (gencode kOpen or kCreate) when the file cannot be opened.
    PosixFile(std::string path, OpenMode mode);
    ~PosixFile() override;
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    const std::string& path() const override { return m_path; }
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t size) override;
    void writeAt(std::uint64_t offset, const void* data, std::size_t size) override;
    std::uint64_t size() override;
    void truncate(std::uint64_t size) override;
    void sync() override;
    bool tryLock(std::int64_t offset, std::int64_t length, LockKind kind) override;
    void unlock(std::int64_t offset, std::int64_t length) override;
    bool isLockedByOther(std::int64_t offset, std::int64_t length, LockKind kind) override;

private:
    std::string m_path;
    int m_fd = -1;
};

} // namespace bora::dbf::io
