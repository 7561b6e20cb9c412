// SPDX-License-Identifier: MIT
// The one value type of fields and expressions: text, number, date, logical or nil.
#pragma once

#include "core/date.h"

#include <string>
#include <variant>

namespace bora {

// A number, with the width and decimals of the numeric field it was read from when it was
// read from one (the formatting functions size their pictures from them); -1 when computed.
struct Number {
    double value = 0.0;
    int width = -1;
    int decimals = -1;

    bool hasField() const { return width >= 0; }
};

struct Nil {
    friend bool operator==(Nil, Nil) { return true; }
};

class Value {
public:
    // The xBase type letter: 'C' text, 'N' number, 'D' date, 'L' logical, 'U' nil.
    enum class Type { Nil, Text, Number, Date, Logical };

    Value() = default;
    Value(std::string text) : m_data(std::move(text)) {}
    Value(const char* text) : m_data(std::string(text)) {}
    Value(double number) : m_data(Number{number}) {}
    Value(int number) : m_data(Number{static_cast<double>(number)}) {}
    Value(Number number) : m_data(number) {}
    Value(Date date) : m_data(date) {}
    Value(bool logical) : m_data(logical) {}

    static Value fieldNumber(double number, int width, int decimals) { return Number{number, width, decimals}; }

    Type type() const { return static_cast<Type>(m_data.index()); }
    char typeLetter() const;
    bool isNil() const { return type() == Type::Nil; }
    bool isText() const { return type() == Type::Text; }
    bool isNumber() const { return type() == Type::Number; }
    bool isDate() const { return type() == Type::Date; }
    bool isLogical() const { return type() == Type::Logical; }

    // REQUIRES: the value has that type (std::bad_variant_access otherwise).
    const std::string& text() const { return std::get<std::string>(m_data); }
    double number() const { return std::get<Number>(m_data).value; }
    const Number& numberInfo() const { return std::get<Number>(m_data); }
    Date date() const { return std::get<Date>(m_data); }
    bool logical() const { return std::get<bool>(m_data); }

    // The xBase EMPTY(): nil, a text of blanks only, zero, the empty date, false.
    bool isEmpty() const;

    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<Nil, std::string, Number, Date, bool> m_data;
};

} // namespace bora
