// SPDX-License-Identifier: MIT
// The lookups that condition texts call, made known to the expression engine.
#include "common/lookups/expression_functions.h"

#include "common/lookups/master_lookups.h"
#include "common/lookups/product_lookups.h"
#include "common/lookups/row_search.h"
#include "common/lookups/lookup_support.h"
#include "common/validation/due_date.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"
#include "dbf/workspace/workspace.h"
#include "dbf/expr/registry.h"

#include <span>
#include <string>

namespace bora::common {

using bora::Value;
using dbf::expr::Environment;

namespace {

// A text argument; an omitted one (nil) is the empty text. Any other type is a wrong argument.
std::string textArgument(std::string_view function, std::span<const Value> args, std::size_t index)
{
    // An index past the end covers arguments left out below the registered maximum: INDETT called
    // with two arguments reads its third and fourth as empty texts.
    if (index >= args.size() || args[index].isNil())
        return {};
    // Numbers, dates and logicals are refused here, not converted to text.
    if (!args[index].isText())
        dbf::expr::throwArgumentError(function, "a text argument is expected");
    return args[index].text();
}

Value indett(Environment&, std::span<const Value> args)
{
    return Value(INDETT(textArgument("INDETT", args, 0), textArgument("INDETT", args, 1),
                        textArgument("INDETT", args, 2), textArgument("INDETT", args, 3)));
}

Value halistcli(Environment&, std::span<const Value> args)
{
    return Value(HALISTCLI(textArgument("HALISTCLI", args, 0), textArgument("HALISTCLI", args, 1)));
}

Value halistfor(Environment&, std::span<const Value> args)
{
    return Value(HALISTFOR(textArgument("HALISTFOR", args, 0), textArgument("HALISTFOR", args, 1)));
}

Value clieordc(Environment&, std::span<const Value> args)
{
    return Value(CLIEORDC(textArgument("CLIEORDC", args, 0)));
}

Value tipomaga(Environment&, std::span<const Value> args)
{
    return Value(TIPOMAGA(textArgument("TIPOMAGA", args, 0)));
}

// SCADENZA takes no arguments; its registered range of 0 to 0 refuses any.
Value scadenza(Environment&, std::span<const Value>)
{
    return Value(SCADENZA());
}

// One registry entry: the function's name, its inclusive range of argument counts, and the handler
// that computes its value.
struct FunctionRow {
    std::string_view name;
    int minArgs;
    int maxArgs;
    Value (*function)(Environment&, std::span<const Value>);
};

// Sorted by name.
constexpr FunctionRow kLookupFunctions[] = {
    {"CLIEORDC", 1, 1, clieordc},
    {"HALISTCLI", 2, 2, halistcli},
    {"HALISTFOR", 2, 2, halistfor},
    {"INDETT", 2, 4, indett},
    {"SCADENZA", 0, 0, scadenza},
    {"TIPOMAGA", 1, 1, tipomaga},
};

} // namespace

// Reads the current area when the function is called, so the result follows whichever record is
// current as the condition is evaluated.
bora::Date SCADENZA()
{
    dbf::workspace::WorkArea& area = data::workspace().currentArea();
    // At end of file no field is read, and the default Date (the empty date) is returned.
    if (area.eof())
        return {};
    // A PAGAMENTO that is not text is passed as an empty text, and a DATA that is not a date as
    // the empty date.
    return dueDate(lookup::textOf(area.fieldValue(data::fields::PAGAMENTO)),
                   lookup::dateOf(area.fieldValue(data::fields::DATA)));
}

void registerLookupFunctions()
{
    // Each name is registered with its own minimum and maximum argument counts, so the engine
    // checks the count before the handler runs.
    for (const FunctionRow& row : kLookupFunctions)
        dbf::expr::registerFunction(row.name, row.minArgs, row.maxArgs, row.function);
}

} // namespace bora::common
