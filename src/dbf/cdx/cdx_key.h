// SPDX-License-Identifier: MIT
// Index keys: the byte strings whose unsigned order is the order of the values they stand for.
#pragma once

#include "core/date.h"
#include "core/value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bora::dbf::cdx {

// What a tag's key expression yields; it decides the padding byte of compressed keys.
enum class KeyKind { Character, Numeric, Date, Logical };

// 0x20 for character and logical keys, 0x00 for numeric and date keys.
std::uint8_t padByte(KeyKind kind);

// The kind of a key value's type; throws bora::Error (argument) for nil.
KeyKind keyKindOf(const Value& value);

// Key length of a value's kind: text length for character keys, 8 for numbers and dates, 1 for logicals.
std::size_t naturalKeyLength(const Value& value);

// An 8-byte numeric key: the double big-endian, with the sign bit flipped for values >= 0 and
// every bit inverted for negative ones; -0.0 is stored as +0.0.
std::string numericKey(double value);

// An 8-byte date key: the Julian day number as a numeric key; the empty date is day 0.
std::string dateKey(Date date);

// A character key: the text cut or padded with blanks to the key length.
std::string characterKey(std::string_view text, std::size_t keyLen);

// The full stored key of a value for a tag of that kind and length.
// Throws bora::Error (argument) when the value's type does not match the kind.
std::string encodeKey(const Value& value, KeyKind kind, std::size_t keyLen);

// The key a seek or a scope compares with: texts are not padded (the comparison covers their
// length); numbers, dates and logicals give their full key.
std::string searchKey(const Value& value, KeyKind kind, std::size_t keyLen);

}  // namespace bora::dbf::cdx
