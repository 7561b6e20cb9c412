// SPDX-License-Identifier: MIT
// Operator semantics follow the xBase rules with non-exact text comparison.
#include "dbf/expr/operators.h"

#include "core/error.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace bora::dbf::expr {
namespace {

// <0, 0, >0. Non-exact: equal when the left begins with the whole right text.
int compareText(const std::string& a, const std::string& b, bool exact)
{
    // The common prefix is compared byte-wise; memcmp compares as unsigned char, so bytes above
    // 127 sort after ASCII. When the prefixes are equal, length decides. For "AB" against "ABC"
    // the result is -1. For "ABC" against "AB" it is 0 when not exact and 1 when exact. An empty
    // right text therefore equals any left text under =.
    const std::size_t common = std::min(a.size(), b.size());
    const int c = common ? std::memcmp(a.data(), b.data(), common) : 0;
    if (c != 0 || a.size() == b.size())
        return c;
    if (a.size() < b.size())
        return -1;
    return exact ? 1 : 0;
}

// Uses only <, which also orders bool: false before true.
template <typename T>
int order(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

// REQUIRES: both values of one type that is not Nil.
int compareSameType(const Value& a, const Value& b, bool exact)
{
    switch (a.type()) {
    case Value::Type::Text: return compareText(a.text(), b.text(), exact);
    case Value::Type::Number: return order(a.number(), b.number());
    case Value::Type::Date: return order(a.date().julianDay(), b.date().julianDay());
    case Value::Type::Logical: return order(a.logical(), b.logical());
    case Value::Type::Nil: break;
    }
    // Reached only for Nil, which compare() excludes before calling.
    return 0;
}

Value compare(Op op, const Value& a, const Value& b)
{
    const bool equalFamily = op == Op::Equal || op == Op::ExactEqual || op == Op::NotEqual;
    // Nil takes part only in =, == and !=. Nil = Nil gives .T., Nil = 1 gives .F., and Nil != 1
    // gives .T. Nil < x falls through to the type check below and throws.
    if (equalFamily && (a.isNil() || b.isNil())) {
        const bool same = a.isNil() && b.isNil();
        return op == Op::NotEqual ? !same : same;
    }
    if (a.type() != b.type() || a.isNil())
        throwTypeMismatch(opName(op), a, &b);
    // Only == compares texts exactly. With =, != and the orderings, "ABC" = "AB" is .T., "ABC" !=
    // "AB" is .F. and "ABC" > "AB" is .F.
    const int c = compareSameType(a, b, op == Op::ExactEqual);
    switch (op) {
    case Op::Equal:
    case Op::ExactEqual: return c == 0;
    case Op::NotEqual: return c != 0;
    case Op::Less: return c < 0;
    case Op::LessEqual: return c <= 0;
    case Op::Greater: return c > 0;
    // GreaterEqual.
    default: return c >= 0;
    }
}

// "AB  " - "CD" gives "ABCD  ": the blanks that pad the left move behind the right.
std::string subtractText(const std::string& a, const std::string& b)
{
    // For "AB  ", kept is 2, so "AB" + "CD" + two blanks gives "ABCD  ". For an all-blank left
    // text, kept is 0 and every blank moves behind the right text.
    const std::size_t kept = a.find_last_not_of(' ') + 1; // npos + 1 == 0 for all blanks
    std::string out = a.substr(0, kept);
    out += b;
    out.append(a.size() - kept, ' ');
    return out;
}

Value addValues(const Value& a, const Value& b)
{
    if (a.isNumber() && b.isNumber())
        return a.number() + b.number();
    if (a.isText() && b.isText())
        return a.text() + b.text();
    if (a.isDate() && b.isNumber())
        return a.date().addDays(b.number());
    if (a.isNumber() && b.isDate())
        return b.date().addDays(a.number());
    throwTypeMismatch("+", a, &b);
}

Value subtractValues(const Value& a, const Value& b)
{
    if (a.isNumber() && b.isNumber())
        return a.number() - b.number();
    if (a.isText() && b.isText())
        return subtractText(a.text(), b.text());
    if (a.isDate() && b.isNumber())
        return a.date().addDays(-b.number());
    // The difference of two dates is a plain day count. For example, day 2460010 minus day 2460000
    // gives 10.
    if (a.isDate() && b.isDate())
        return static_cast<double>(a.date().julianDay() - b.date().julianDay());
    throwTypeMismatch("-", a, &b);
}

Value arithmetic(Op op, const Value& a, const Value& b)
{
    if (!a.isNumber() || !b.isNumber())
        throwTypeMismatch(opName(op), a, &b);
    const double x = a.number();
    const double y = b.number();
    if (op == Op::Multiply)
        return x * y;
    // Division or remainder by zero yields 0 rather than an infinity or NaN, so 5/0 and 5%0 are
    // both 0. fmod keeps the sign of the left operand: -7 % 3 gives -1.
    if (y == 0.0)
        return 0.0;
    return op == Op::Divide ? x / y : std::fmod(x, y);
}

} // namespace

void throwTypeMismatch(std::string_view where, const Value& left, const Value* right)
{
    ErrorInfo info;
    info.subsystem = "EXPR";
    info.genCode = gencode::kArgument;
    // Builds a message such as "argument error: + of type C and N" from the operator and the type
    // letters. The error carries no operation; Expression::evaluate adds the expression text
    // later.
    info.description = "argument error: " + std::string(where) + " of type " + left.typeLetter();
    if (right)
        info.description += std::string(" and ") + right->typeLetter();
    throw Error(std::move(info));
}

bool requireLogical(const Value& value, std::string_view where)
{
    if (!value.isLogical())
        throwTypeMismatch(where, value);
    return value.logical();
}

Value applyBinary(Op op, const Value& left, const Value& right)
{
    switch (op) {
    case Op::Add: return addValues(left, right);
    case Op::Subtract: return subtractValues(left, right);
    case Op::Multiply:
    case Op::Divide:
    case Op::Modulo: return arithmetic(op, left, right);
    case Op::Contains:
        if (!left.isText() || !right.isText())
            throwTypeMismatch("$", left, &right);
        // "B" $ "ABC" is .T. An empty left text is .F. even though every text contains it.
        return !left.text().empty() && right.text().find(left.text()) != std::string::npos;
    default: return compare(op, left, right);
    }
}

Value applyUnary(Op op, const Value& operand)
{
    if (op == Op::Not)
        return !requireLogical(operand, ".NOT.");
    if (!operand.isNumber())
        throwTypeMismatch(opName(op), operand);
    // The sign does not change the width a field number is written in.
    const Number& n = operand.numberInfo();
    // The width and decimals of the operand are kept: negating a field value written with width 5
    // and 2 decimals still carries width 5. Unary plus returns the same number and layout.
    return Number{op == Op::Negate ? -n.value : n.value, n.width, n.decimals};
}

} // namespace bora::dbf::expr
