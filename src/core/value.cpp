// SPDX-License-Identifier: MIT
#include "core/value.h"

namespace bora {

// Nil breaks out of the switch to 'U'; the return after it also answers 'U' for any value outside
// the listed types.
char Value::typeLetter() const
{
    switch (type()) {
    case Type::Text: return 'C';
    case Type::Number: return 'N';
    case Type::Date: return 'D';
    case Type::Logical: return 'L';
    case Type::Nil: break;
    }
    return 'U';
}

bool Value::isEmpty() const
{
    switch (type()) {
    case Type::Nil: return true;
    // A text of only blanks, tabs, CR and LF counts as empty, and so does "", because
    // find_first_not_of then returns npos.
    case Type::Text: return text().find_first_not_of(" \t\r\n") == std::string::npos;
    case Type::Number: return number() == 0.0;
    case Type::Date: return date().isEmpty();
    case Type::Logical: return !logical();
    }
    return true;
}

// Values of different types are never equal, so the number 1 and the text "1" differ.
bool operator==(const Value& a, const Value& b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Value::Type::Nil: return true;
    case Value::Type::Text: return a.text() == b.text();
    // Only the value is compared: a field number 5 of width 10 equals a computed 5.
    case Value::Type::Number: return a.number() == b.number();
    case Value::Type::Date: return a.date() == b.date();
    case Value::Type::Logical: return a.logical() == b.logical();
    }
    return false;
}

} // namespace bora
