// SPDX-License-Identifier: MIT
// Field encodings of DBF records: character, numeric, date, logical and memo references.
#include "dbf/table/record_buffer.h"

#include "core/blanks.h"
#include "core/error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace bora::dbf::table {
namespace {

[[noreturn]] void badValue(const FieldDef& field, const std::string& why)
{
    throwEngineArgument("field " + field.name + ": " + why, "replace");
}

// The reported position is the record's file offset plus the field's offset within the record, so
// it points at the field's first byte; with no file name an empty one is passed.
[[noreturn]] void badRecord(const FieldDef& field, std::string_view raw, const RecordSite& site)
{
    throwCorrupt(site.fileName ? *site.fileName : std::string(), site.offset + static_cast<std::uint64_t>(field.offset),
                 "field " + field.name + " holds '" + std::string(raw) + "', not a valid " + field.type + " value");
}

bool isBlank(std::string_view raw)
{
    return std::all_of(raw.begin(), raw.end(), [](char c) { return c == ' ' || c == '\0'; });
}

// [-]digits[.digits] or [-].digits; nothing else.
bool isNumberText(std::string_view text)
{
    // Traces: "-12.5", "-.5" and "1." pass; "-" and "." fail for lack of a digit; "1.2.3" fails at
    // the second point; blanks, a later sign or an exponent letter fail too.
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

Value decodeNumber(const FieldDef& field, std::string_view raw, const RecordSite& site)
{
    // isBlank also accepts NUL bytes, so an all-NUL field reads as zero as well.
    if (isBlank(raw))
        return Value::fieldNumber(0.0, field.length, field.decimals);
    const std::string_view text = trimBlanks(raw);
    if (!isNumberText(text))
        badRecord(field, raw, site);
    double value = 0;
    // isNumberText has already limited the text to a leading minus, digits and one point, all of
    // which from_chars reads as a decimal number.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return Value::fieldNumber(value, field.length, field.decimals);
}

Value decodeDate(const FieldDef& field, std::string_view raw, const RecordSite& site)
{
    if (isBlank(raw))
        return Date();
    const auto date = Date::fromDtos(raw);
    if (!date)
        badRecord(field, raw, site);
    return *date;
}

Value decodeLogical(const FieldDef& field, std::string_view raw, const RecordSite& site)
{
    // Only the first byte decides; the rest of the field is not looked at.
    switch (raw[0]) {
    case 'T': case 't': case 'Y': case 'y': return true;
    case 'F': case 'f': case 'N': case 'n': case ' ': case '?': case '\0': return false;
    default: badRecord(field, raw, site);
    }
}

// Rounds the decimal digits of text ("-123.4567") to decimals places, half away from zero.
std::string roundDecimalText(std::string text, int decimals)
{
    // The sign is taken off so rounding works on the magnitude, which makes ties go away from zero
    // for negatives too: "-2.5" with 0 decimals rounds 2.5 up to 3 and gives "-3".
    const bool negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    auto point = digits.find('.');
    if (point == std::string::npos) {
        point = digits.size();
        digits += '.';
    }
    // decimals + 1 zeros make sure the digit right after the kept ones exists: "5" became "5." and
    // with 2 decimals becomes "5.000", so the deciding digit at index 4 is '0'.
    digits.append(static_cast<std::size_t>(decimals) + 1, '0');
    const bool roundUp = digits[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
    std::string kept = digits.substr(0, point) + digits.substr(point + 1, static_cast<std::size_t>(decimals));
    if (roundUp) {
        // The carry turns trailing 9s into 0 and raises the first other digit; if every digit was
        // 9 a leading 1 is added, so "9.995" with 2 decimals gives kept "999", then "1000", and
        // the result "10.00".
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i)
            kept[static_cast<std::size_t>(i)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<std::size_t>(i)];
    }
    std::string whole = kept.substr(0, kept.size() - static_cast<std::size_t>(decimals));
    // Leading zeros are stripped but one character is kept, so "007" becomes "7" and "000" becomes
    // "0"; an empty whole part is set to "0" below.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    if (whole.empty())
        whole = "0";
    std::string result = whole;
    if (decimals > 0)
        result += "." + kept.substr(kept.size() - static_cast<std::size_t>(decimals));
    // A result of zeros only gets no sign: "-0.001" with 2 decimals gives "0.00".
    const bool zero = std::all_of(result.begin(), result.end(), [](char c) { return c == '0' || c == '.'; });
    return (negative && !zero) ? "-" + result : result;
}

} // namespace

// The one place where field bytes enter a record: anything but exactly the field's width would
// shift the fields after it and run into the next record on disk.
void RecordBuffer::setRaw(const FieldDef& field, std::string_view bytes)
{
    const auto offset = static_cast<std::size_t>(field.offset);
    const auto length = static_cast<std::size_t>(field.length);
    // Byte 0 holds the deletion flag, so no field may start there; the end test uses the buffer's
    // own length.
    if (bytes.size() != length || offset == 0 || offset + length > m_bytes.size())
        throwEngineArgument("field " + field.name + ": " + std::to_string(bytes.size()) + " bytes for a field of " +
                                std::to_string(length) + " at offset " + std::to_string(offset) + " of a record of " +
                                std::to_string(m_bytes.size()),
                            "replace");
    m_bytes.replace(static_cast<std::size_t>(field.offset), static_cast<std::size_t>(field.length), bytes);
}

std::string formatNumber(double value, int decimals)
{
    char buffer[64];
    // Fixed notation of the shortest text that reads back as value: what the user typed.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // A value whose fixed text does not fit the 64-byte buffer, a very large magnitude, fails here
    // and comes back as 64 asterisks instead of an exception.
    if (result.ec != std::errc())
        return std::string(64, '*');
    return roundDecimalText(std::string(buffer, result.ptr), decimals);
}

Value decodeField(const FieldDef& field, std::string_view raw, const RecordSite& site)
{
    switch (field.type) {
    case 'N': return decodeNumber(field, raw, site);
    case 'D': return decodeDate(field, raw, site);
    case 'L': return decodeLogical(field, raw, site);
    default: return std::string(raw);
    }
}

std::string encodeField(const FieldDef& field, const Value& value)
{
    const auto width = static_cast<std::size_t>(field.length);
    // The nil test comes before the type switch, so a nil value gives blanks for every field type,
    // memo fields included.
    if (value.isNil())
        return std::string(width, ' ');
    switch (field.type) {
    case 'C':
        if (!value.isText())
            badValue(field, "a character field takes text");
        // Padding before cutting handles both cases: "abc" in 5 becomes "abc  ", "abcdefg" in 5
        // becomes "abcde".
        return (value.text() + std::string(width, ' ')).substr(0, width);
    case 'N': {
        if (!value.isNumber() || !std::isfinite(value.number()))
            badValue(field, "a numeric field takes a finite number");
        const std::string text = formatNumber(value.number(), field.decimals);
        if (text.size() > width)
            badValue(field, "the number " + text + " does not fit in " + std::to_string(width) + " characters");
        return std::string(width - text.size(), ' ') + text;
    }
    case 'D':
        if (!value.isDate())
            badValue(field, "a date field takes a date");
        // Years above 9999 would need a fifth digit in the stored date text, so they are refused.
        if (value.date().year() > 9999)
            badValue(field, "the date " + value.date().toText() + " is after 31/12/9999");
        return value.date().toDtos();
    case 'L':
        if (!value.isLogical())
            badValue(field, "a logical field takes a logical");
        return value.logical() ? "T" : "F";
    default:
        badValue(field, "memo fields are written through the memo file");
    }
}

std::uint32_t decodeMemoBlock(const FieldDef& field, std::string_view raw, const RecordSite& site)
{
    if (isBlank(raw))
        return 0;
    const std::string_view text = trimBlanks(raw);
    std::uint32_t block = 0;
    // from_chars for an unsigned type takes no minus sign, and a number beyond the 32-bit range
    // sets an error code; both, like trailing characters, count as a damaged record.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), block);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        badRecord(field, raw, site);
    return block;
}

std::string encodeMemoBlock(std::uint32_t block)
{
    if (block == 0)
        return std::string(10, ' ');
    std::string digits = std::to_string(block);
    // A uint32 has at most 10 decimal digits, so the padding count never goes below zero:
    // 4294967295 fills the field exactly.
    return std::string(10 - digits.size(), ' ') + digits;
}

} // namespace bora::dbf::table
