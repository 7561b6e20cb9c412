// SPDX-License-Identifier: MIT
// Cell formatters of the master grids, one per way of showing a field: a module's column table
// names them with the field, as in amountCell<fields::PREZZO>.
#pragma once

#include "common/format/number_strings.h"
#include "dbf/workspace/work_area.h"
#include "kit/browse/browse_column.h"

#include <string_view>

namespace bora::app {

// A character field as stored.
template <const std::string_view& Field>
kit::BrowseCell textCell(dbf::workspace::WorkArea& area)
{
    const bora::Value v = area.fieldValue(Field);
    return {v.isText() ? v.text() : std::string()};
}

// An amount by ENSTR ("1.234,50").
template <const std::string_view& Field>
kit::BrowseCell amountCell(dbf::workspace::WorkArea& area)
{
    return {common::ENSTR(area.fieldValue(Field))};
}

// A percentage or a count shown blank when 0, by ZSTR.
template <const std::string_view& Field>
kit::BrowseCell blankZeroCell(dbf::workspace::WorkArea& area)
{
    return {common::ZSTR(area.fieldValue(Field))};
}

// A quantity by NSTR.
template <const std::string_view& Field>
kit::BrowseCell quantityCell(dbf::workspace::WorkArea& area)
{
    return {common::NSTR(area.fieldValue(Field))};
}

// A date as "dd/mm/yyyy", 8 blanks when empty.
template <const std::string_view& Field>
kit::BrowseCell dateCell(dbf::workspace::WorkArea& area)
{
    const bora::Value v = area.fieldValue(Field);
    return {v.isDate() && !v.date().isEmpty() ? v.date().toText() : std::string(8, ' ')};
}

} // namespace bora::app
