// SPDX-License-Identifier: MIT
// Get/set pairs over the variables that editors bind to their controls.
#include "kit/controls/control.h"

namespace bora::kit {

Binding bindTo(std::string& variable)
{
    // Each setter stores the type's empty value when v holds another kind: an empty text, 0, an
    // empty Date or false.
    return {[&variable] { return bora::Value(variable); },
            [&variable](const bora::Value& v) { variable = v.isText() ? v.text() : std::string(); }};
}

Binding bindTo(double& variable)
{
    return {[&variable] { return bora::Value(variable); },
            [&variable](const bora::Value& v) { variable = v.isNumber() ? v.number() : 0.0; }};
}

Binding bindTo(int& variable)
{
    // int() truncates toward zero: 3.9 is stored as 3 and -2.7 as -2.
    return {[&variable] { return bora::Value(variable); },
            [&variable](const bora::Value& v) { variable = v.isNumber() ? int(v.number()) : 0; }};
}

Binding bindTo(bora::Date& variable)
{
    return {[&variable] { return bora::Value(variable); },
            [&variable](const bora::Value& v) { variable = v.isDate() ? v.date() : bora::Date(); }};
}

Binding bindTo(bool& variable)
{
    return {[&variable] { return bora::Value(variable); },
            [&variable](const bora::Value& v) { variable = v.isLogical() && v.logical(); }};
}

} // namespace bora::kit
