// SPDX-License-Identifier: MIT
// CHKDATA: whether a document date fits between the dates of its neighbours in the document list.
#include "common/lookups/date_sequence.h"

#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"
#include "dbf/workspace/workspace.h"

namespace bora::common {

bool dateFitsNeighbours(bora::Date date, std::optional<bora::Date> previous, std::optional<bora::Date> next)
{
    const bora::Date lower = previous.value_or(date);
    const bora::Date upper = next.value_or(date);
    return lower <= date && date <= upper;
}

bool CHKDATA(bool isNew, bora::Date date)
{
    dbf::workspace::WorkArea& area = data::workspace().currentArea();
    const std::uint32_t current = area.recno();
    std::optional<bora::Date> previous;
    std::optional<bora::Date> next;

    if (isNew) {
        area.goBottom();
        if (!area.eof())
            previous = area.fieldValue(data::fields::DATA).date();
    } else {
        area.skip(-1);
        // skip(-1) from the first record stays on it with bof(): there is no record before.
        if (!area.bof() && !area.eof())
            previous = area.fieldValue(data::fields::DATA).date();
        area.goTo(current);
        area.skip(1);
        if (!area.eof())
            next = area.fieldValue(data::fields::DATA).date();
    }
    area.goTo(current);
    return dateFitsNeighbours(date, previous, next);
}

} // namespace bora::common
