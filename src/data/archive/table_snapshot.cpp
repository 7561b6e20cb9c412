// SPDX-License-Identifier: MIT
// Copying a table and its memo file under shared locks that keep the writers out.
#include "data/archive/table_snapshot.h"

#include "core/ansi.h"
#include "data/access/busy_box.h"
#include "data/access/lock_wait.h"
#include "dbf/io/file.h"
#include "dbf/io/lock_layout.h"
#include "dbf/table/dbf_format.h"
#include "dbf/table/dbf_header.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

namespace bora::data {
namespace {

namespace stdfs = std::filesystem;
using dbf::io::File;
using dbf::io::LockKind;

constexpr std::size_t kChunk = std::size_t{1} << 20;

// Takes a shared lock on the range, silently for a while, then behind a busy box with text. The
// attempts come every millisecond: a station that writes without pause frees the table only for
// a moment between two writes, and the copy must find that moment; an attempt costs one call.
void holdShared(File& file, std::int64_t offset, std::int64_t length, const std::string& text)
{
    constexpr std::chrono::milliseconds kPace{1};
    const WaitClock::time_point start = waitNow();
    while (waitNow() - start < kSilentWait) {
        if (file.tryLock(offset, length, LockKind::Shared))
            return;
        waitSleep(kPace);
    }
    BusyBox box;
    box.show(text);
    while (!file.tryLock(offset, length, LockKind::Shared))
        pauseBetweenAttempts(kPace);
}

// Copies the first size bytes of source into a new file at destination, then the extra bytes.
void copyPrefix(File& source, std::uint64_t size, const std::string& destination, const std::string& extra = {})
{
    auto out = dbf::io::openPosixFile(destination, dbf::io::OpenMode::Create);
    std::vector<char> buffer(kChunk);
    std::uint64_t done = 0;
    while (done < size) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, size - done));
        const std::size_t got = source.readAt(done, buffer.data(), wanted);
        if (got == 0)
            break;
        out->writeAt(done, buffer.data(), got);
        done += got;
    }
    if (!extra.empty())
        out->writeAt(done, extra.data(), extra.size());
}

// The bytes of the table that hold its header and counted records.
std::uint64_t countedBytes(File& table)
{
    char first[32];
    table.readExact(0, first, sizeof first, "table header");
    const std::uint16_t headerLength = dbf::table::headerLengthOf(std::string_view(first, sizeof first), table.path());
    std::string header(headerLength, '\0');
    table.readExact(0, header.data(), header.size(), "table header");
    const dbf::table::DbfHeader parsed = dbf::table::DbfHeader::parse(header, table.path());
    return std::uint64_t{parsed.headerLength} + std::uint64_t{parsed.recordCount} * parsed.recordLength;
}

} // namespace

void copyTableSnapshot(const std::string& tableFile, const std::string& memoFile, const std::string& folder)
{
    auto table = dbf::io::openPosixFile(tableFile, dbf::io::OpenMode::ReadOnly);
    holdShared(*table, dbf::io::kShareByte, 1, "E' in corso un'operazione di sistema...");
    holdShared(*table, dbf::io::kFileLockStart, dbf::io::kFileLockLen, bora::ansi("Il sistema è momentaneamente occupato..."));
    std::unique_ptr<File> memo;
    if (!memoFile.empty()) {
        memo = dbf::io::openPosixFile(memoFile, dbf::io::OpenMode::ReadOnly);
        // Writers hold this byte only while they allocate blocks, under a record lock of theirs.
        Backoff backoff;
        while (!memo->tryLock(dbf::io::kMemoLockByte, 1, LockKind::Shared))
            waitSleep(backoff.next());
    }
    const std::uint64_t counted = countedBytes(*table);
    copyPrefix(*table, std::min(counted, table->size()), (stdfs::path(folder) / stdfs::path(tableFile).filename()).string(),
               std::string(1, static_cast<char>(dbf::table::kEndOfFile)));
    if (memo)
        copyPrefix(*memo, memo->size(), (stdfs::path(folder) / stdfs::path(memoFile).filename()).string());
}

} // namespace bora::data
