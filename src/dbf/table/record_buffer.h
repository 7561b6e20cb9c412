// SPDX-License-Identifier: MIT
// One record's bytes and the conversions between field bytes and Values.
#pragma once

#include "core/value.h"
#include "dbf/table/dbf_header.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bora::dbf::table {

// Where a decoding error is reported: the file and the file offset of the record.
struct RecordSite {
    const std::string* fileName = nullptr;
    std::uint64_t offset = 0;
};

// The image of one record (deletion flag + fields) of a table with a known structure.
class RecordBuffer {
public:
    RecordBuffer() = default;
    explicit RecordBuffer(std::size_t length) : m_bytes(length, ' ') {}

    void blank() { m_bytes.assign(m_bytes.size(), ' '); }
    std::string& bytes() { return m_bytes; }
    const std::string& bytes() const { return m_bytes; }

    bool isDeleted() const { return !m_bytes.empty() && m_bytes[0] == '*'; }
    void setDeleted(bool deleted) { m_bytes[0] = deleted ? '*' : ' '; }

    std::string_view raw(const FieldDef& field) const
    {
        return std::string_view(m_bytes).substr(static_cast<std::size_t>(field.offset), static_cast<std::size_t>(field.length));
    }
    // REQUIRES: bytes of exactly the field's width, the field inside the record; anything else
    // is refused (bora::Error, gencode kArgument) and the record is left as it was.
    void setRaw(const FieldDef& field, std::string_view bytes);

private:
    std::string m_bytes;
};

// Value of a C, N, D or L field: text as stored (padded), a number carrying the field's width
// and decimals (blank is 0), a date (blank is the empty date), a logical (blank or '?' false).
// A value that cannot be read (letters in a number, month 13, a logical 'X') is a damaged
// record: throwCorrupt at site. REQUIRES: field.type is not 'M'.
Value decodeField(const FieldDef& field, std::string_view raw, const RecordSite& site);

// The bytes of a C, N, D or L field for value. Text is padded or cut to the width; numbers are
// right-aligned with the field's decimals, rounded half away from zero. A value of the wrong
// type, or a number that does not fit, throws bora::Error (gencode kArgument). A nil
// value gives the blank field. REQUIRES: field.type is not 'M'.
std::string encodeField(const FieldDef& field, const Value& value);

// Block number of a memo field: 0 when blank (or all NUL), else the decimal number.
// Anything else is a damaged record (throwCorrupt at site).
std::uint32_t decodeMemoBlock(const FieldDef& field, std::string_view raw, const RecordSite& site);
// The 10 bytes of a memo field: blanks for block 0, else the right-aligned number.
std::string encodeMemoBlock(std::uint32_t block);

// The number written with decimals places, rounded half away from zero on its shortest
// decimal form ("2.675" gives "2.68"), with no padding; "-0" never appears.
std::string formatNumber(double value, int decimals);

} // namespace bora::dbf::table
