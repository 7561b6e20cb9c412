// SPDX-License-Identifier: MIT
// Byte layout of a DBF table file (dBASE III 0x03/0x83 and FoxPro 2.x 0xF5) and its constants.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bora::dbf::table {

// File header (32 bytes at offset 0), all integers little-endian:
//
//   OFFSET SIZE DESCRIPTION
//   0      1    version byte: 0x03 no memo, 0x83 dBASE III with DBT memo, 0xF5 FoxPro with FPT memo
//   1      3    last update: year, month, day as binary bytes (year written modulo 100)
//   4      4    record count
//   8      2    header length = file offset of record 1
//   10     2    record length, deletion flag included
//   12     4    reserved (zero)
//   16     4    state stamp of this engine, LE: changes with every write and pack of the table, so
//                that an index file can tell which state of its table it reflects (other
//                readers ignore these reserved bytes; 0 in tables no write of ours has touched)
//   20     8    reserved (zero)
//   28     1    table flags (0x01 structural index; we write 0)
//   29     1    code-page mark (0x03 = Windows-1252)
//   30     2    reserved (zero)
//   32     32*n field descriptors, then 0x0D; the header length may leave more bytes after it
//
// Field descriptor (32 bytes):
//
//   OFFSET SIZE DESCRIPTION
//   0      11   name, ASCII upper case, NUL padded (byte 10 always NUL)
//   11     1    type letter C N D L M (F read as N)
//   12     4    displacement of the field in the record (FoxPro writes it; readers sum lengths)
//   16     1    length
//   17     1    decimals
//   18     14   reserved / unknown (zero when we write)
//
// Records follow the header: byte 0 is the deletion flag (' ' live, '*' deleted), then the
// fields in descriptor order. One 0x1A byte follows the last record; readers tolerate its
// absence.
namespace dbfheader {
inline constexpr std::size_t kVersion = 0;
inline constexpr std::size_t kUpdateYear = 1;
inline constexpr std::size_t kUpdateMonth = 2;
inline constexpr std::size_t kUpdateDay = 3;
inline constexpr std::size_t kRecordCount = 4;
inline constexpr std::size_t kHeaderLength = 8;
inline constexpr std::size_t kRecordLength = 10;
inline constexpr std::size_t kStamp = 16;
inline constexpr std::size_t kFlags = 28;
inline constexpr std::size_t kCodePage = 29;
inline constexpr std::size_t kSize = 32;
} // namespace dbfheader

namespace dbffield {
inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kNameSize = 11;
inline constexpr std::size_t kType = 11;
inline constexpr std::size_t kDisplacement = 12;
inline constexpr std::size_t kLength = 16;
inline constexpr std::size_t kDecimals = 17;
inline constexpr std::size_t kSize = 32;
} // namespace dbffield

inline constexpr unsigned char kVersionNoMemo = 0x03;   // dBASE III / FoxPro table without memo
inline constexpr unsigned char kVersionDbtMemo = 0x83;  // dBASE III table with a DBT memo file
inline constexpr unsigned char kVersionFptMemo = 0xF5;  // FoxPro 2.x table with an FPT memo file
inline constexpr unsigned char kCodePageWindows1252 = 0x03;
inline constexpr unsigned char kHeaderTerminator = 0x0D;
inline constexpr unsigned char kEndOfFile = 0x1A;
inline constexpr char kLiveFlag = ' ';
inline constexpr char kDeletedFlag = '*';

inline constexpr std::size_t kMaxFieldName = 10;
inline constexpr int kMaxCharLength = 254;
inline constexpr int kMaxNumericLength = 20;
inline constexpr int kDateLength = 8;
inline constexpr int kMemoLength = 10;  // ASCII block number, right-aligned
inline constexpr std::size_t kMaxRecordLength = 65535;

static_assert(dbfheader::kCodePage + 3 == dbfheader::kSize);
static_assert(dbffield::kDecimals < dbffield::kSize);
static_assert(dbfheader::kRecordLength + 2 <= dbfheader::kFlags);

} // namespace bora::dbf::table
