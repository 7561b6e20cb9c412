// SPDX-License-Identifier: MIT
// Byte layouts of the memo files: FPT (FoxPro, our .DBT files) and dBASE III DBT.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bora::dbf::memo {

// FPT file header (512 bytes at offset 0), integers big-endian:
//
//   OFFSET SIZE DESCRIPTION
//   0      4    next free block number (where the next appended memo goes)
//   4      2    unused (0)
//   6      2    block size in bytes
//   8      504  unused (0)
//
// Block b starts at b * block size; blocks overlapping the header are never used. A memo
// starts on a block boundary:
//
//   OFFSET SIZE DESCRIPTION
//   0      4    block type: 1 = text (0 picture, 2 object)
//   4      4    data length n
//   8      n    data, no terminator; the rest of the last block is padding
namespace fpt {
inline constexpr std::size_t kNextFree = 0;
inline constexpr std::size_t kBlockSize = 6;
inline constexpr std::size_t kHeaderSize = 512;
inline constexpr std::size_t kBlockType = 0;
inline constexpr std::size_t kDataLength = 4;
inline constexpr std::size_t kBlockHeaderSize = 8;
inline constexpr std::uint32_t kTypeText = 1;
inline constexpr std::uint16_t kDefaultBlockSize = 64;
static_assert(kBlockSize + 2 <= kHeaderSize);
static_assert(kDataLength + 4 == kBlockHeaderSize);
} // namespace fpt

// dBASE III DBT file (version byte 0x83 tables), integers little-endian:
//
//   OFFSET SIZE DESCRIPTION
//   0      4    next available block number
//   4      12   reserved
//   16     1    version (0x03 or 0x00)
//   17     495  unused
//
// Blocks are 512 bytes; block 0 is the header. A memo's text starts at block * 512 and ends
// at the first 0x1A (writers put two: 0x1A 0x1A).
namespace dbt {
inline constexpr std::size_t kNextFree = 0;
inline constexpr std::size_t kBlockSize = 512;
inline constexpr std::size_t kHeaderSize = 512;
inline constexpr char kTerminator = 0x1A;
static_assert(kHeaderSize == kBlockSize);
} // namespace dbt

// Longest memo we accept when reading; a larger length field is damage.
inline constexpr std::uint32_t kMaxMemoLength = 64u * 1024 * 1024;

} // namespace bora::dbf::memo
