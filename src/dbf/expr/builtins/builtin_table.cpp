// SPDX-License-Identifier: MIT
// Every name an expression can call without the program registering it. Keep the rows sorted.
#include "dbf/expr/builtins/builtin_table.h"

#include <array>

namespace bora::dbf::expr::builtins {
namespace {

// Rows must stay in ascending name order with no repeated name, because the registry finds names
// by bisection and a misplaced row would make lookups miss. The two numbers are the fewest and
// most arguments a call may pass; for example, STR accepts 1 to 3. TRIM and RTRIM share fnRtrim.
constexpr std::array kBuiltins{
    BuiltinRow{"ABS", 1, 1, &fnAbs},
    BuiltinRow{"ALLTRIM", 1, 1, &fnAlltrim},
    BuiltinRow{"AT", 2, 2, &fnAt},
    BuiltinRow{"CTOD", 1, 1, &fnCtod},
    BuiltinRow{"DATE", 0, 0, &fnDate},
    BuiltinRow{"DAY", 1, 1, &fnDay},
    BuiltinRow{"DELETED", 0, 0, &fnDeleted},
    BuiltinRow{"DOW", 1, 1, &fnDow},
    BuiltinRow{"DTOC", 1, 1, &fnDtoc},
    BuiltinRow{"DTOS", 1, 1, &fnDtos},
    BuiltinRow{"EMPTY", 1, 1, &fnEmpty},
    BuiltinRow{"IIF", 3, 3, &fnIif},
    BuiltinRow{"INT", 1, 1, &fnInt},
    BuiltinRow{"LEFT", 2, 2, &fnLeft},
    BuiltinRow{"LEN", 1, 1, &fnLen},
    BuiltinRow{"LOWER", 1, 1, &fnLower},
    BuiltinRow{"LTRIM", 1, 1, &fnLtrim},
    BuiltinRow{"MONTH", 1, 1, &fnMonth},
    BuiltinRow{"PADL", 2, 3, &fnPadl},
    BuiltinRow{"PADR", 2, 3, &fnPadr},
    BuiltinRow{"RECNO", 0, 0, &fnRecno},
    BuiltinRow{"REPLICATE", 2, 2, &fnReplicate},
    BuiltinRow{"RIGHT", 2, 2, &fnRight},
    BuiltinRow{"ROUND", 2, 2, &fnRound},
    BuiltinRow{"RTRIM", 1, 1, &fnRtrim},
    BuiltinRow{"SPACE", 1, 1, &fnSpace},
    BuiltinRow{"STR", 1, 3, &fnStr},
    BuiltinRow{"STRZERO", 1, 3, &fnStrzero},
    BuiltinRow{"SUBSTR", 2, 3, &fnSubstr},
    BuiltinRow{"TRIM", 1, 1, &fnRtrim},
    BuiltinRow{"UPPER", 1, 1, &fnUpper},
    BuiltinRow{"VAL", 1, 1, &fnVal},
    BuiltinRow{"YEAR", 1, 1, &fnYear},
};

} // namespace

// The span refers to the static constexpr array, so it stays valid for the whole run.
std::span<const BuiltinRow> builtinTable() { return kBuiltins; }

} // namespace bora::dbf::expr::builtins
