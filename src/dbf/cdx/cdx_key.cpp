// SPDX-License-Identifier: MIT
// Key encodings of character, numeric, date and logical values.
#include "dbf/cdx/cdx_key.h"

#include "core/error.h"

#include <bit>
#include <cstring>

namespace bora::dbf::cdx {
namespace {

[[noreturn]] void throwKindMismatch(const Value& value, KeyKind kind)
{
    (void)kind;
    throwEngineArgument(std::string("key value of type ") + value.typeLetter() + " does not match the index key type");
}

}  // namespace

std::uint8_t padByte(KeyKind kind)
{
    return (kind == KeyKind::Character || kind == KeyKind::Logical) ? 0x20 : 0x00;
}

KeyKind keyKindOf(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Text: return KeyKind::Character;
    case Value::Type::Number: return KeyKind::Numeric;
    case Value::Type::Date: return KeyKind::Date;
    case Value::Type::Logical: return KeyKind::Logical;
    // Nil leaves the switch and throws below.
    case Value::Type::Nil: break;
    }
    throwKindMismatch(value, KeyKind::Character);
}

std::size_t naturalKeyLength(const Value& value)
{
    switch (keyKindOf(value)) {
    case KeyKind::Character: return value.text().size();
    case KeyKind::Numeric:
    case KeyKind::Date: return 8;
    case KeyKind::Logical: return 1;
    }
    return 0;
}

std::string numericKey(double value)
{
    // -0.0 == 0.0 holds, so this assignment turns -0.0 into +0.0 and both get the same key.
    if (value == 0.0)
        value = 0.0;  // -0.0 and +0.0 share one key
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    // Negatives are fully inverted, so a larger magnitude gives a smaller key. Non-negatives get
    // the sign bit set, so they sort above every negative. For example, 1.0 (0x3FF0000000000000)
    // becomes 0xBFF0000000000000, and -1.0 (0xBFF0000000000000) becomes 0x400FFFFFFFFFFFFF, which
    // is smaller.
    if (bits & (std::uint64_t{1} << 63))
        bits = ~bits;
    else
        bits |= std::uint64_t{1} << 63;
    std::string key(8, '\0');
    // The bytes are emitted most significant first, so byte order equals numeric order.
    for (int i = 0; i < 8; ++i)
        key[i] = static_cast<char>(bits >> (8 * (7 - i)));
    return key;
}

std::string dateKey(Date date)
{
    return numericKey(static_cast<double>(date.julianDay()));
}

std::string characterKey(std::string_view text, std::size_t keyLen)
{
    // substr clamps to keyLen, and resize pads a shorter text with blanks.
    std::string key(text.substr(0, keyLen));
    key.resize(keyLen, ' ');
    return key;
}

std::string encodeKey(const Value& value, KeyKind kind, std::size_t keyLen)
{
    // Nil is tested first so keyKindOf is never asked about it here.
    if (value.isNil() || keyKindOf(value) != kind)
        throwKindMismatch(value, kind);
    switch (kind) {
    case KeyKind::Character: return characterKey(value.text(), keyLen);
    case KeyKind::Numeric: return numericKey(value.number());
    case KeyKind::Date: return dateKey(value.date());
    case KeyKind::Logical: return value.logical() ? "T" : "F";
    }
    return {};
}

std::string searchKey(const Value& value, KeyKind kind, std::size_t keyLen)
{
    // A character search key is cut but not padded. "AB" with keyLen 10 stays "AB", and
    // compareEntry's length-aware comparison then makes it sort before every stored key that
    // starts with "AB".
    if (kind == KeyKind::Character && value.isText())
        return value.text().substr(0, keyLen);
    return encodeKey(value, kind, keyLen);
}

}  // namespace bora::dbf::cdx
