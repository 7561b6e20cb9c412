// SPDX-License-Identifier: MIT
// Looks functions up by name: the sorted built-in table, then the program's registrations.
#include "dbf/expr/registry.h"

#include "core/error.h"
#include "dbf/expr/builtins/builtin_table.h"
#include "dbf/expr/text_case.h"

#include <algorithm>
#include <list>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace bora::dbf::expr {
namespace {

// Returns an upper-cased copy through the same byte mapping UPPER() uses, so registration and
// lookup treat "left", "Left" and "LEFT" as one name.
std::string upperName(std::string_view name)
{
    std::string s(name);
    upperAnsiInPlace(s);
    return s;
}

// FunctionInfo entries for the built-ins, in table order, made once.
const std::vector<FunctionInfo>& builtinInfos()
{
    // Built on the first call only; entry i comes from row i of builtinTable(), and findBuiltin
    // depends on that by reusing a row's position as the entry's index.
    static const std::vector<FunctionInfo> infos = [] {
        std::vector<FunctionInfo> v;
        for (const auto& row : builtins::builtinTable())
            v.push_back({row.name, row.minArgs, row.maxArgs, row.function, true});
        return v;
    }();
    return infos;
}

const FunctionInfo* findBuiltin(std::string_view upper)
{
    const auto table = builtins::builtinTable();
    // Binary search, so builtinTable() must be sorted by name in byte order; lower_bound yields
    // the first row not below upper, and the equality test below rejects a mere prefix such as
    // "LEF" landing on "LEFT".
    const auto it = std::lower_bound(table.begin(), table.end(), upper,
                                     [](const builtins::BuiltinRow& row, std::string_view n) { return row.name < n; });
    if (it == table.end() || it->name != upper)
        return nullptr;
    // The same position indexes the static infos vector, so the pointer stays valid for the life
    // of the process.
    return &builtinInfos()[static_cast<std::size_t>(it - table.begin())];
}

// Program functions. Entries are never freed: a compiled expression keeps pointing at the
// entry it was compiled with, also after the name is registered again.
struct ProgramFunctions {
    std::mutex mutex;
    // A list, because elements never move on push_back: FunctionInfo::name is a string_view into
    // these strings.
    std::list<std::string> names;
    std::list<FunctionInfo> entries;
    // Holds only the latest entry per name; entries replaced here stay alive in `entries`.
    std::map<std::string, const FunctionInfo*, std::less<>> byName;
};

ProgramFunctions& programFunctions()
{
    static ProgramFunctions functions;
    return functions;
}

} // namespace

void registerFunction(std::string_view name, int minArgs, int maxArgs, Function function)
{
    const std::string upper = upperName(name);
    if (upper.empty() || minArgs < 0 || minArgs > maxArgs || !function)
        throw std::invalid_argument("expression function \"" + upper + "\": bad registration");
    // A built-in name would never be reached anyway, because findFunction searches the built-ins
    // first.
    if (findBuiltin(upper))
        throw std::invalid_argument("expression function \"" + upper + "\" is built in");
    ProgramFunctions& p = programFunctions();
    std::lock_guard lock(p.mutex);
    const std::string& stored = p.names.emplace_back(upper);
    p.entries.push_back({stored, minArgs, maxArgs, std::move(function)});
    // Re-registering overwrites only this pointer, so expressions compiled earlier keep calling
    // the older entry.
    p.byName[stored] = &p.entries.back();
}

const FunctionInfo* findFunction(std::string_view name)
{
    const std::string upper = upperName(name);
    // The built-in table never changes, so it is searched before taking the lock.
    if (const FunctionInfo* builtin = findBuiltin(upper))
        return builtin;
    ProgramFunctions& p = programFunctions();
    std::lock_guard lock(p.mutex);
    const auto it = p.byName.find(upper);
    return it == p.byName.end() ? nullptr : it->second;
}

void throwArgumentError(std::string_view function, std::string_view what)
{
    ErrorInfo info;
    info.subsystem = "EXPR";
    info.genCode = gencode::kArgument;
    info.description = "argument error in " + std::string(function) + ": " + std::string(what);
    throw Error(std::move(info));
}

} // namespace bora::dbf::expr
