// SPDX-License-Identifier: MIT
// Functions about the current record, and the type-neutral EMPTY and IIF.
#include "dbf/expr/builtins/builtins.h"
#include "dbf/expr/operators.h"

namespace bora::dbf::expr::builtins {

Value fnDeleted(Environment& env, std::span<const Value>) { return env.deleted(); }

Value fnRecno(Environment& env, std::span<const Value>) { return static_cast<double>(env.recno()); }

// EMPTY(value): a text of blanks, zero, the empty date, .F. or Nil.
Value fnEmpty(Environment&, std::span<const Value> args) { return args[0].isEmpty(); }

// The eager form, for a caller holding evaluated arguments; compiled expressions evaluate
// only the chosen branch.
Value fnIif(Environment&, std::span<const Value> args)
{
    return requireLogical(args[0], "IIF") ? args[1] : args[2];
}

} // namespace bora::dbf::expr::builtins
