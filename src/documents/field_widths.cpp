// SPDX-License-Identifier: MIT
// Refusing values a record cannot hold, and withdrawing a record whose write broke off.
#include "documents/field_widths.h"

#include <cmath>
#include <cstdio>

namespace bora::documents {

// Only numbers bound for existing 'N' fields are checked, and every other value passes. With a
// length of 8 and 2 decimals, -12345.678 formats as "-12345.68", which is nine characters, so the
// values do not fit.
bool fitFields(dbf::workspace::WorkArea& area, const std::vector<std::pair<std::string_view, bora::Value>>& values)
{
    for (const auto& [name, value] : values) {
        const auto index = area.fieldIndex(name);
        if (!index || !value.isNumber())
            continue;
        const auto& field = area.field(*index);
        if (field.type != 'N')
            continue;
        char text[64];
        const int length = std::snprintf(text, sizeof text, "%.*f", field.decimals, value.number());
        if (!std::isfinite(value.number()) || length < 0 || length > field.length)
            return false;
    }
    return true;
}

void withdrawRecord(dbf::workspace::WorkArea& area) noexcept
{
    try {
        if (!area.eof() && !area.deleted())
            area.deleteRecord();
    } catch (...) {
    }
}

} // namespace bora::documents
