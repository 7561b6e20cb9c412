// SPDX-License-Identifier: MIT
// The one byte-range lock layout that every process using the data folder follows.
#pragma once

#include <cstdint>

namespace bora::dbf::io {

// All locks are open-file-description byte-range locks (fcntl F_OFD_SETLK), so every open()
// of a file is its own lock owner: two work areas of one process on the same table conflict
// exactly like two workstations, and closing one descriptor never drops another's locks.
// The locked bytes lie far beyond any data a table can hold (a DBF with 2^32-1 records of the
// longest record would still end below 2^48), so readers and writers of the data never meet
// them. Locks are advisory; every program of this system takes them.
//
// DBF table (offsets in the .DBF file):
//
//   OFFSET                         LENGTH        KIND       MEANING
//   kBase + 0 (kShareByte)         1             shared     the table is open shared (each opener)
//                                                exclusive  the table is open exclusively
//   kBase + 1 (kAppendByte)        1             exclusive  append lock (record count and EOF)
//   kBase + 1 + n (recordByte(n))  1             exclusive  record lock of record n (n >= 1)
//   kBase + 1 (kFileLockStart)     kFileLockLen  exclusive  file lock: covers the append byte and
//                                                           every record byte, so it succeeds only
//                                                           when nobody else holds any lock, and
//                                                           while it is held nobody else appends
//                                                           or locks a record
//   kStampByte (after the file     1             exclusive  held for the moment a writer moves the
//   lock's range)                                           table's state stamp on (header bytes 16..19)
//
// Share modes: a shared opening takes a shared lock on kShareByte and fails while somebody
// holds it exclusively; an exclusive opening takes it exclusively and fails while anybody
// holds it at all. The lock lives as long as the open file description.
//
// Memo file (.DBT, FPT layout): kBase + 0, 1 byte, exclusive, held while a writer allocates
// blocks and rewrites the header's next-free pointer.
//
// Index file (.NTX, CDX layout): kBase + 0, 1 byte; readers take it shared, a writer takes it
// exclusively for the whole update of the tree and the change counter.
//
// Record journal (".BJR", one per opening of a table): kBase + 0, 1 byte, exclusive, held by
// its owner for as long as it lives; a journal whose byte is free belongs to a stopped opening.
inline constexpr std::int64_t kBase = std::int64_t{1} << 48;
inline constexpr std::int64_t kShareByte = kBase;
inline constexpr std::int64_t kAppendByte = kBase + 1;
inline constexpr std::int64_t kFileLockStart = kBase + 1;
inline constexpr std::int64_t kFileLockLen = (std::int64_t{1} << 32) + 1;  // append byte + records 1..2^32-1
inline constexpr std::int64_t kStampByte = kFileLockStart + kFileLockLen;
inline constexpr std::int64_t kMemoLockByte = kBase;
inline constexpr std::int64_t kIndexLockByte = kBase;
inline constexpr std::int64_t kJournalLockByte = kBase;

// REQUIRES: 1 <= recno <= 2^32 - 1.
constexpr std::int64_t recordByte(std::uint32_t recno) { return kBase + 1 + std::int64_t{recno}; }

static_assert(recordByte(1) == kAppendByte + 1);
static_assert(recordByte(0xFFFFFFFFu) < kFileLockStart + kFileLockLen);
static_assert(kShareByte < kFileLockStart, "share byte stays outside the file lock");

} // namespace bora::dbf::io
