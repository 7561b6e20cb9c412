// SPDX-License-Identifier: MIT
// The header of a DBF file as data: version, counts, lengths, code page and field list.
#pragma once

#include "core/date.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bora::dbf::table {

// One field of a table structure.
struct FieldDef {
    std::string name;  // upper case, at most 10 characters
    char type = 'C';   // C N D L M
    int length = 0;
    int decimals = 0;
    int offset = 0;    // position inside the record (the deletion flag is at 0); set by the header

    friend bool operator==(const FieldDef&, const FieldDef&) = default;
};

enum class MemoKind { None, Fpt, Dbt };

struct DbfHeader {
    unsigned char version = 0;
    int updateYear = 0;  // four digits
    int updateMonth = 0;
    int updateDay = 0;
    std::uint32_t recordCount = 0;
    std::uint16_t headerLength = 0;
    std::uint16_t recordLength = 0;
    std::uint32_t stamp = 0;  // the table's state stamp (see dbf_format.h)
    unsigned char flags = 0;
    unsigned char codePage = 0;
    std::vector<FieldDef> fields;

    MemoKind memoKind() const;
    bool hasMemoFields() const;
    std::uint64_t recordOffset(std::uint32_t recno) const
    {
        return headerLength + std::uint64_t{recno - 1} * recordLength;
    }
    // Position of the field named name (any case), or nullopt.
    std::optional<int> fieldIndex(std::string_view name) const;

    // The header of a new empty table with these fields (0xF5 with memo fields, else 0x03),
    // Windows-1252 code page, today's date. Validates names, types, lengths and decimals and
    // throws bora::Error (gencode kArgument) naming the bad field.
    static DbfHeader forStructure(std::vector<FieldDef> fields, Date today);

    // Parses header bytes: the first 32 bytes, then the full header of headerLength bytes.
    // Throws through throwCorrupt (with fileName) on a header that cannot be right: unknown
    // version, lengths that disagree with the field list, no terminator, bad field types.
    static DbfHeader parse(std::string_view bytes, const std::string& fileName);

    // The 32 + 32n + 1 header bytes.
    std::string serialize() const;
};

// Reads the fixed part of the header and returns headerLength (corrupt when it is too short).
std::uint16_t headerLengthOf(std::string_view first32, const std::string& fileName);

// The date bytes 1..3 of the header for a day.
void putUpdateDate(unsigned char* three, Date day);

} // namespace bora::dbf::table
