// SPDX-License-Identifier: MIT
// Values that test fixtures put into records the way the program writes them.
#pragma once

#include "core/date.h"
#include "core/value.h"

#include <cstdio>
#include <string>

namespace bora::test {

// The CODICE of the n-th record of a table, as NEXTCODE gives it: n right-aligned in 10
// characters.
inline std::string code(long n)
{
    char text[24];
    std::snprintf(text, sizeof text, "%10ld", n);
    return text;
}

// A date field's value.
inline bora::Value day(int d, int m, int y)
{
    return bora::Value(*bora::Date::fromYmd(y, m, d));
}

} // namespace bora::test
