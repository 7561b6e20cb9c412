// SPDX-License-Identifier: MIT
// Date functions. Dates are written dd/mm/yyyy with the century, the system's one date format.
#include "dbf/expr/builtins/arguments.h"
#include "dbf/expr/builtins/builtins.h"

namespace bora::dbf::expr::builtins {

Value fnDate(Environment&, std::span<const Value>) { return Date::today(); }

// CTOD(text): "dd/mm/yyyy" or "dd/mm/yy" (two-digit years by the epoch rule); a text that is
// no valid date gives the empty date.
Value fnCtod(Environment&, std::span<const Value> args)
{
    return Date::fromText(textArg("CTOD", args, 0)).value_or(Date());
}

// DTOC(date): "dd/mm/yyyy", the empty date "  /  /    ".
Value fnDtoc(Environment&, std::span<const Value> args) { return dateArg("DTOC", args, 0).toText(); }

// DTOS(date): "yyyymmdd", the empty date eight blanks.
Value fnDtos(Environment&, std::span<const Value> args) { return dateArg("DTOS", args, 0).toDtos(); }

// YEAR, MONTH, DAY, DOW: 0 for the empty date; DOW counts from 1 for Sunday.
Value fnYear(Environment&, std::span<const Value> args) { return dateArg("YEAR", args, 0).year(); }
Value fnMonth(Environment&, std::span<const Value> args) { return dateArg("MONTH", args, 0).month(); }
Value fnDay(Environment&, std::span<const Value> args) { return dateArg("DAY", args, 0).day(); }
Value fnDow(Environment&, std::span<const Value> args) { return dateArg("DOW", args, 0).dayOfWeek(); }

} // namespace bora::dbf::expr::builtins
