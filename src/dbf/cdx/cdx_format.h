// SPDX-License-Identifier: MIT
// Byte layout of the compact compound index files (.NTX on disk) and the helpers that read and write it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace bora::dbf::cdx {

// The file is an array of 512-byte pages; every pointer is a byte offset from the start of the
// file. A file of ours holds exactly one tag:
//
//   OFFSET  SIZE  DESCRIPTION
//   0x0000  1024  file header: the header of the tag directory (options 0xE0, key length 10)
//   0x0400   512  tag directory: one root leaf, key = tag name, record number = 0x0600
//   0x0600  1024  the tag header
//   0x0A00   ...  the tag's nodes (the root among them), free pages
//
// Tag header (also the file header), 1024 bytes:
//
//   OFFSET  SIZE  DESCRIPTION
//     0      4    root node offset, LE
//     4      4    free-page list head, LE (file header only; 0 or 0xFFFFFFFF = empty)
//     8      4    update counter, BE (file header only)
//    12      2    key length, LE (10 for the directory, at most 240)
//    14      1    options: 0x01 unique, 0x08 has FOR, 0x20 compact, 0x40 compound, 0x80 directory
//    15      1    signature, 0x01
//    16    478    reserved, zeros
//   494      8    collation name, zeros = machine order
//   502      2    order, LE: 0 ascending, 1 descending
//   504      2    start of the FOR text in the pool, LE
//   506      2    FOR text length including its NUL, LE (1 = no FOR)
//   508      2    start of the key text in the pool, LE
//   510      2    key text length including its NUL, LE
//   512    512    pool: key text, NUL, FOR text, NUL, zeros
//
// Node, common 12 bytes:
//
//   OFFSET  SIZE  DESCRIPTION
//     0      2    attributes, LE: bit 0x01 root, bit 0x02 leaf (bit 0x04 unknown, ignored)
//     2      2    number of keys, LE
//     4      4    left sibling, LE, 0xFFFFFFFF = none
//     8      4    right sibling, LE, 0xFFFFFFFF = none
//
// Interior node, from byte 12: entries of key_len + 8 bytes: key, record number BE, child BE;
// each entry holds the largest (key, record) of its child's subtree.
//
// Leaf node, from byte 12:
//
//   OFFSET  SIZE  DESCRIPTION
//    12      2    free bytes between the entry array and the key area, LE
//    14      4    record-number mask, LE
//    18      1    duplicate-count mask
//    19      1    trailing-count mask
//    20      1    record-number bits
//    21      1    duplicate-count bits
//    22      1    trailing-count bits
//    23      1    bytes per packed entry
//    24     ...   packed entries (LE integers: record | dup << rb | trail << (rb + db))
//   ...     ...   key slices, packed backwards from byte 511

inline constexpr std::size_t kPageSize = 512;
inline constexpr std::size_t kHeaderSize = 1024;
inline constexpr std::uint32_t kNone = 0xFFFFFFFFu;   // no sibling

// Header fields.
inline constexpr std::size_t kHdrRoot = 0;
inline constexpr std::size_t kHdrFreeList = 4;
inline constexpr std::size_t kHdrCounter = 8;
inline constexpr std::size_t kHdrKeyLen = 12;
inline constexpr std::size_t kHdrOptions = 14;
inline constexpr std::size_t kHdrSignature = 15;
inline constexpr std::size_t kHdrCollation = 494;
inline constexpr std::size_t kHdrOrder = 502;
inline constexpr std::size_t kHdrForStart = 504;
inline constexpr std::size_t kHdrForLen = 506;
inline constexpr std::size_t kHdrKeyStart = 508;
inline constexpr std::size_t kHdrKeyExprLen = 510;
inline constexpr std::size_t kHdrPool = 512;

// Fields of this engine in the reserved bytes of the FILE header (zeros in files of other
// writers, which therefore read as "nothing pending, nothing recorded"):
inline constexpr std::size_t kHdrJournal = 32;     // u32 LE: a committed change journal to roll forward, 0 = none
inline constexpr std::size_t kHdrTreeEnd = 36;     // u32 LE: end of the tree's pages, 0 = the file size
inline constexpr std::size_t kHdrPending = 40;     // u32 LE: table writes begun and not yet reflected in the tree
inline constexpr std::size_t kHdrTableStamp = 44;  // u32 LE: records the table held at the last write of the tree
inline constexpr std::size_t kHdrReplaced = 48;    // u32 LE: kReplacedMark once a rebuilt file has taken the name
inline constexpr std::size_t kHdrWatchEnd = 52;    // a reader re-checks [kHdrFreeList, kHdrWatchEnd) per operation
inline constexpr std::size_t kHdrTableState = 52;  // u32 LE: the table's state stamp this tree reflects (0 = unknown)
inline constexpr std::size_t kHdrPacked = 56;      // u32 LE: kPackedMark once the table was packed after the tree was built
inline constexpr std::uint32_t kReplacedMark = 0x4C504552u;  // "REPL" little-endian
inline constexpr std::uint32_t kPackedMark = 0x4B434150u;    // "PACK" little-endian
inline constexpr std::size_t kPoolSize = kHeaderSize - kHdrPool;

inline constexpr std::uint8_t kOptUnique = 0x01;
inline constexpr std::uint8_t kOptFor = 0x08;
inline constexpr std::uint8_t kOptCompact = 0x20;
inline constexpr std::uint8_t kOptCompound = 0x40;
inline constexpr std::uint8_t kOptDirectory = 0x80;
inline constexpr std::uint8_t kSignature = 0x01;

// File layout of a one-tag file.
inline constexpr std::uint32_t kDirRootOffset = 0x400;
inline constexpr std::uint32_t kTagHeaderOffset = 0x600;
inline constexpr std::uint32_t kFirstNodeOffset = 0xA00;
inline constexpr std::uint16_t kDirKeyLen = 10;

// Node fields.
inline constexpr std::size_t kNodeAttr = 0;
inline constexpr std::size_t kNodeCount = 2;
inline constexpr std::size_t kNodeLeft = 4;
inline constexpr std::size_t kNodeRight = 8;
inline constexpr std::size_t kNodeHeaderSize = 12;
inline constexpr std::uint16_t kAttrRoot = 0x01;
inline constexpr std::uint16_t kAttrLeaf = 0x02;

inline constexpr std::size_t kInteriorSpace = kPageSize - kNodeHeaderSize;  // 500 bytes of entries

inline constexpr std::size_t kLeafFree = 12;
inline constexpr std::size_t kLeafRecMask = 14;
inline constexpr std::size_t kLeafDupMask = 18;
inline constexpr std::size_t kLeafTrailMask = 19;
inline constexpr std::size_t kLeafRecBits = 20;
inline constexpr std::size_t kLeafDupBits = 21;
inline constexpr std::size_t kLeafTrailBits = 22;
inline constexpr std::size_t kLeafEntryBytes = 23;
inline constexpr std::size_t kLeafHeaderSize = 24;
inline constexpr std::size_t kLeafSpace = kPageSize - kLeafHeaderSize;  // 488 bytes of entries and keys

inline constexpr std::size_t kMaxKeyLen = 240;
inline constexpr std::size_t kMaxTreeDepth = 32;  // deeper means a loop in the child pointers

static_assert(kHdrPool + kPoolSize == kHeaderSize);
static_assert(kHdrKeyExprLen + 2 == kHdrPool);
static_assert(kHdrCollation + 8 == kHdrOrder);
static_assert(kTagHeaderOffset + kHeaderSize == kFirstNodeOffset);
static_assert(kDirRootOffset + kPageSize == kTagHeaderOffset);
static_assert(kInteriorSpace == 500);
static_assert(kLeafSpace == 488);
static_assert(kInteriorSpace / (kMaxKeyLen + 8) >= 2, "an interior node holds at least two entries");

// An offset, pointer or flag as the damage messages write it: "0x" and upper-case hex digits.
inline std::string hexText(std::uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

// Explicit byte access; on-disk values are never read by casting a struct.
inline std::uint16_t getU16le(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::uint32_t getU32le(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
inline std::uint32_t getU32be(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}
inline void putU16le(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
inline void putU32le(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}
inline void putU32be(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * (3 - i)));
}

}  // namespace bora::dbf::cdx
