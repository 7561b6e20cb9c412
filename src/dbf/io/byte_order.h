// SPDX-License-Identifier: MIT
// Reading and writing on-disk integers in a fixed byte order, never by casting structs.
#pragma once

#include <cstdint>

namespace bora::dbf::io {

// Bytes 0x34 0x12 give 0x1234; the result fits in 16 bits before the cast.
inline std::uint16_t getU16le(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t getU32le(const unsigned char* p)
{
    // Each byte is widened to 32 bits before shifting, so a top byte of 0x80 or more never shifts
    // into a signed int's sign bit.
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
inline std::uint16_t getU16be(const unsigned char* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
inline std::uint32_t getU32be(const unsigned char* p)
{
    // Most significant byte first: 00 00 01 02 gives 0x0102.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

inline void putU16le(unsigned char* p, std::uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void putU32le(unsigned char* p, std::uint32_t v)
{
    // Byte i gets bits 8i to 8i+7, lowest first; the cast keeps only the low 8 bits.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
inline void putU16be(unsigned char* p, std::uint16_t v)
{
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}
inline void putU32be(unsigned char* p, std::uint32_t v)
{
    // Shifts of 24, 16, 8 and 0 put the most significant byte first.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

} // namespace bora::dbf::io
