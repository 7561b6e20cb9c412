// SPDX-License-Identifier: MIT
// Parsing, validating and writing DBF headers.
#include "dbf/table/dbf_header.h"

#include "core/error.h"
#include "dbf/io/byte_order.h"
#include "dbf/table/dbf_format.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace bora::dbf::table {
namespace {

using io::getU16le;
using io::getU32le;

// Marked noreturn so callers can use it in a switch default or an if without any code after it.
// Every message starts with the field's name.
[[noreturn]] void badField(const FieldDef& field, const std::string& why)
{
    throwEngineArgument("field " + field.name + ": " + why, "create");
}

bool validName(const std::string& name)
{
    // Allows 1 to 10 characters with a letter first. The casts to unsigned char keep negative
    // chars from being passed to the <cctype> functions.
    if (name.empty() || name.size() > kMaxFieldName || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Works in place: the caller's FieldDef comes back upper-cased. For D, L and M, the length and
// decimals are forced to their fixed values whatever the caller gave.
void validate(FieldDef& field)
{
    if (!validName(field.name))
        badField(field, "invalid name");
    std::transform(field.name.begin(), field.name.end(), field.name.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    field.type = static_cast<char>(std::toupper(static_cast<unsigned char>(field.type)));
    switch (field.type) {
    case 'C':
        if (field.length < 1 || field.length > kMaxCharLength || field.decimals != 0)
            badField(field, "character length must be 1.." + std::to_string(kMaxCharLength));
        break;
    case 'N':
        // Numeric decimals must leave room for the point and at least one digit: length 5 takes up
        // to 3 decimals, and 4 is refused. Decimals of 0 are allowed at any length.
        if (field.length < 1 || field.length > kMaxNumericLength || field.decimals < 0
            || (field.decimals > 0 && field.decimals > field.length - 2))
            badField(field, "numeric length or decimals out of range");
        break;
    case 'D': field.length = kDateLength; field.decimals = 0; break;
    case 'L': field.length = 1; field.decimals = 0; break;
    case 'M': field.length = kMemoLength; field.decimals = 0; break;
    default: badField(field, std::string("unknown type '") + field.type + "'");
    }
}

// Fields from the descriptor slots; the list ends at the first slot starting with 0x0D.
std::vector<FieldDef> parseFields(std::string_view bytes, std::uint16_t headerLength, const std::string& fileName)
{
    std::vector<FieldDef> fields;
    // Starts at 1 because byte 0 of a record is the deletion flag. Offsets come from summing
    // lengths, and the stored displacement bytes are not read.
    int offset = 1;
    std::size_t pos = dbfheader::kSize;
    for (;; pos += dbffield::kSize) {
        // parse has already checked that bytes holds headerLength bytes, so slot[0] is readable
        // once pos < headerLength. With a header length of 65, the slot at 64 must hold 0x0D.
        if (pos >= headerLength)
            throwCorrupt(fileName, pos, "DBF header has no field terminator within its " +
                                            std::to_string(headerLength) + " bytes");
        const auto* slot = reinterpret_cast<const unsigned char*>(bytes.data() + pos);
        if (slot[0] == kHeaderTerminator)
            break;
        // The whole 32-byte slot must fit before any byte past slot[0] is read.
        if (pos + dbffield::kSize > headerLength)
            throwCorrupt(fileName, pos, "DBF field descriptor runs past the header length");
        FieldDef field;
        const char* name = reinterpret_cast<const char*>(slot + dbffield::kName);
        // strnlen stops after 11 bytes, so a name field with no NUL cannot run into the type byte.
        field.name.assign(name, strnlen(name, dbffield::kNameSize));
        field.type = static_cast<char>(std::toupper(slot[dbffield::kType]));
        if (field.type == 'F')
            field.type = 'N';
        field.length = slot[dbffield::kLength];
        field.decimals = slot[dbffield::kDecimals];
        field.offset = offset;
        // Fixed-width types must carry their fixed length; C and N only need a length above 0.
        const bool lengthOk = field.length > 0 && (field.type != 'D' || field.length == kDateLength)
                              && (field.type != 'L' || field.length == 1)
                              && (field.type != 'M' || field.length == kMemoLength);
        if (std::string_view("CNDLM").find(field.type) == std::string_view::npos || field.name.empty() || !lengthOk)
            throwCorrupt(fileName, pos, "DBF field descriptor " + std::to_string(fields.size() + 1) +
                                            " has type '" + std::string(1, field.type) + "' length " +
                                            std::to_string(field.length));
        offset += field.length;
        fields.push_back(std::move(field));
    }
    return fields;
}

} // namespace

MemoKind DbfHeader::memoKind() const
{
    if (version == kVersionFptMemo)
        return MemoKind::Fpt;
    if (version == kVersionDbtMemo)
        return MemoKind::Dbt;
    return MemoKind::None;
}

bool DbfHeader::hasMemoFields() const
{
    return std::any_of(fields.begin(), fields.end(), [](const FieldDef& f) { return f.type == 'M'; });
}

// Linear search; it returns the first match, compared without regard to case.
std::optional<int> DbfHeader::fieldIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string& have = fields[i].name;
        if (have.size() == name.size()
            && std::equal(have.begin(), have.end(), name.begin(), [](char a, char b) {
                   // Field names are ASCII: folded here without the locale's case tables.
                   const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
                   return upper(a) == upper(b);
               }))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

DbfHeader DbfHeader::forStructure(std::vector<FieldDef> fields, Date today)
{
    DbfHeader header;
    // The field count is checked before the loop, so an empty structure never reaches
    // recordLength.
    if (fields.empty() || fields.size() > 255)
        badField(FieldDef{"(structure)"}, "a table has 1..255 fields");
    std::size_t recordLength = 1;
    for (FieldDef& field : fields) {
        // Validation upper-cases the names before the duplicate scan below, so "name" and "NAME"
        // collide.
        validate(field);
        field.offset = static_cast<int>(recordLength);
        recordLength += static_cast<std::size_t>(field.length);
    }
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (fields[i].name == fields[j].name)
                badField(fields[i], "duplicate name");
    // The 65535 limit also keeps the uint16_t cast of recordLength below from wrapping.
    if (recordLength > kMaxRecordLength)
        badField(fields.back(), "record longer than 65535 bytes");
    header.fields = std::move(fields);
    // New tables with memo fields always get FPT (0xF5); a DBT table is never created here.
    header.version = header.hasMemoFields() ? kVersionFptMemo : kVersionNoMemo;
    header.updateYear = today.year();
    header.updateMonth = today.month();
    header.updateDay = today.day();
    // 32 + 32n + 1 bytes. Three fields give 32 + 96 + 1 = 129.
    header.headerLength = static_cast<std::uint16_t>(dbfheader::kSize + dbffield::kSize * header.fields.size() + 1);
    header.recordLength = static_cast<std::uint16_t>(recordLength);
    header.codePage = kCodePageWindows1252;
    return header;
}

std::uint16_t headerLengthOf(std::string_view first32, const std::string& fileName)
{
    if (first32.size() < dbfheader::kSize)
        throwCorrupt(fileName, 0, "DBF header is shorter than 32 bytes");
    const auto* p = reinterpret_cast<const unsigned char*>(first32.data());
    const std::uint16_t length = getU16le(p + dbfheader::kHeaderLength);
    // The smallest valid header is 65 bytes: the fixed part, one descriptor and the 0x0D
    // terminator.
    if (length < dbfheader::kSize + dbffield::kSize + 1)
        throwCorrupt(fileName, dbfheader::kHeaderLength, "DBF header length " + std::to_string(length) + " is too small");
    return length;
}

DbfHeader DbfHeader::parse(std::string_view bytes, const std::string& fileName)
{
    DbfHeader header;
    header.headerLength = headerLengthOf(bytes, fileName);
    if (bytes.size() < header.headerLength)
        throwCorrupt(fileName, bytes.size(), "DBF header is cut short");
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    header.version = p[dbfheader::kVersion];
    if (header.version != kVersionNoMemo && header.version != kVersionDbtMemo && header.version != kVersionFptMemo)
        throwCorrupt(fileName, 0, "DBF version byte " + std::to_string(header.version) + " is not supported");
    const int yy = p[dbfheader::kUpdateYear];
    // Bytes of 100 or more read as 1900 plus the byte, so 124 gives 2024. Below 80 gives 2000 plus
    // the byte (5 gives 2005), and 80 to 99 gives 1900 plus the byte (95 gives 1995). The
    // two-digit years written by putUpdateDate and serialize therefore read back in this century.
    header.updateYear = yy >= 100 ? 1900 + yy : (yy < 80 ? 2000 + yy : 1900 + yy);
    header.updateMonth = p[dbfheader::kUpdateMonth];
    header.updateDay = p[dbfheader::kUpdateDay];
    header.recordCount = getU32le(p + dbfheader::kRecordCount);
    header.stamp = getU32le(p + dbfheader::kStamp);
    header.recordLength = getU16le(p + dbfheader::kRecordLength);
    header.flags = p[dbfheader::kFlags];
    header.codePage = p[dbfheader::kCodePage];
    header.fields = parseFields(bytes, header.headerLength, fileName);
    // A header whose terminator sits right after the fixed part yields no fields; it is rejected
    // together with a mismatched record length, which must equal 1 plus the sum of the field
    // lengths.
    const int expected = header.fields.empty() ? 1 : header.fields.back().offset + header.fields.back().length;
    if (header.fields.empty() || expected != header.recordLength)
        throwCorrupt(fileName, dbfheader::kRecordLength, "DBF record length " + std::to_string(header.recordLength) +
                                                             " disagrees with its fields (" + std::to_string(expected) + ")");
    // Only one direction is an error: a 0x83 or 0xF5 table without memo fields is still accepted.
    if (header.memoKind() == MemoKind::None && header.hasMemoFields())
        throwCorrupt(fileName, 0, "DBF has memo fields but its version byte names no memo file");
    return header;
}

void putUpdateDate(unsigned char* three, Date day)
{
    // Only the year modulo 100 fits in the byte; parse maps it back to four digits.
    three[0] = static_cast<unsigned char>(day.year() % 100);
    three[1] = static_cast<unsigned char>(day.month());
    three[2] = static_cast<unsigned char>(day.day());
}

std::string DbfHeader::serialize() const
{
    // The size comes from the field list, not from headerLength. The zero fill provides the NUL
    // padding of the names and every reserved byte.
    std::string bytes(dbfheader::kSize + dbffield::kSize * fields.size() + 1, '\0');
    auto* p = reinterpret_cast<unsigned char*>(bytes.data());
    p[dbfheader::kVersion] = version;
    p[dbfheader::kUpdateYear] = static_cast<unsigned char>(updateYear % 100);
    p[dbfheader::kUpdateMonth] = static_cast<unsigned char>(updateMonth);
    p[dbfheader::kUpdateDay] = static_cast<unsigned char>(updateDay);
    io::putU32le(p + dbfheader::kRecordCount, recordCount);
    io::putU32le(p + dbfheader::kStamp, stamp);
    io::putU16le(p + dbfheader::kHeaderLength, headerLength);
    io::putU16le(p + dbfheader::kRecordLength, recordLength);
    p[dbfheader::kFlags] = flags;
    p[dbfheader::kCodePage] = codePage;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        unsigned char* slot = p + dbfheader::kSize + i * dbffield::kSize;
        std::copy(fields[i].name.begin(), fields[i].name.end(), slot + dbffield::kName);
        slot[dbffield::kType] = static_cast<unsigned char>(fields[i].type);
        io::putU32le(slot + dbffield::kDisplacement, static_cast<std::uint32_t>(fields[i].offset));
        slot[dbffield::kLength] = static_cast<unsigned char>(fields[i].length);
        slot[dbffield::kDecimals] = static_cast<unsigned char>(fields[i].decimals);
    }
    // The terminator goes in the last byte, right after the last descriptor.
    p[bytes.size() - 1] = kHeaderTerminator;
    return bytes;
}

} // namespace bora::dbf::table
