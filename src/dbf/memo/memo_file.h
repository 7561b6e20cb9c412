// SPDX-License-Identifier: MIT
// A table's memo file: FPT blocks (read and write) or dBASE III DBT blocks (read and append).
#pragma once

#include "dbf/io/file.h"
#include "dbf/table/dbf_header.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace bora::dbf::memo {

class MemoFile {
public:
    // Creates an empty memo file: FPT with block size 64 and next free block 8, or DBT with
    // next free block 1. Throws bora::Error.
    static std::unique_ptr<MemoFile> create(const io::FileOpener& opener, const std::string& path,
                                            table::MemoKind kind = table::MemoKind::Fpt);
    // Opens an existing memo file of kind (Fpt or Dbt) and checks its header (throwCorrupt).
    static std::unique_ptr<MemoFile> open(const io::FileOpener& opener, const std::string& path,
                                          table::MemoKind kind, bool readOnly);

    table::MemoKind kind() const { return m_kind; }
    const std::string& path() const { return m_file->path(); }
    std::uint32_t blockSize() const { return m_blockSize; }

    // The text of the memo at block (block 0: the empty text). A block before the first data
    // block, past the end of the file, a length running past the end, or a DBT memo without
    // terminator is damage: throwCorrupt with the file name and offset.
    std::string read(std::uint32_t block);

    // Stores text as the new value of a memo that was at oldBlock (0: none) and returns the
    // block the field must now hold (0 for the empty text). In exclusive use an FPT memo that
    // still fits in its old blocks is rewritten in place; otherwise (shared use, DBT, a longer
    // text) the text is appended and the old blocks are left to the next pack.
    // With shared true the allocation runs under the memo-file lock (waited for at most
    // lockTimeout) and the next-free pointer is re-read under it; a lock not obtained throws
    // bora::Error (gencode kLock, canDefault). REQUIRES: the caller holds the record.
    std::uint32_t write(std::uint32_t oldBlock, std::string_view text, bool shared);

    void sync() { m_file->sync(); }

private:
    MemoFile(std::unique_ptr<io::File> file, table::MemoKind kind);
    void readHeader();
    void writeNextFree();
    std::string readFpt(std::uint32_t block);
    std::string readDbt(std::uint32_t block);
    std::uint32_t blocksFor(std::size_t bytes) const;
    std::uint32_t fptBlockCount(std::uint32_t block);
    std::uint32_t append(std::string_view text);
    std::string imageOf(std::string_view text) const;

    std::unique_ptr<io::File> m_file;
    table::MemoKind m_kind;
    std::uint32_t m_blockSize = 0;
    std::uint32_t m_nextFree = 0;
};

} // namespace bora::dbf::memo
