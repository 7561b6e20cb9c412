// SPDX-License-Identifier: MIT
// Workspace: opening tables into numbered areas, aliases, selection and closing.
#include "dbf/workspace/workspace.h"

#include "core/error.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace bora::dbf::workspace {
namespace {

// Upper-cases byte by byte; the cast to unsigned char keeps bytes above 127 from reaching
// std::toupper as negative values. Aliases are stored and compared in this form, which makes alias
// lookup case-insensitive.
std::string upper(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return result;
}

// Never returns, so it can end a function that returns a value, as in currentArea.
[[noreturn]] void workspaceError(int genCode, const std::string& description, const std::string& fileName = {})
{
    ErrorInfo info;
    info.subsystem = "DBFCDX";
    info.genCode = genCode;
    info.description = description;
    info.fileName = fileName;
    throw Error(std::move(info));
}

} // namespace

Workspace::Workspace(io::FileOpener opener) : m_opener(std::move(opener)) {}

Workspace::~Workspace()
{
    // Destroying each WorkArea runs its close, which commits and frees locks and swallows errors.
    m_areas.clear();  // each area closes itself
}

std::string Workspace::createTable(const std::string& path, std::vector<table::FieldDef> fields)
{
    return table::DbfTable::create(m_opener, path, std::move(fields));
}

WorkArea& Workspace::open(const std::string& path, const OpenSpec& spec, bool newArea)
{
    const std::string dbfPath = table::tablePath(path);
    // Without an alias the file stem is used: "/data/clients.dbf" gives "CLIENTS".
    const std::string alias = upper(spec.alias.empty() ? std::filesystem::path(dbfPath).stem().string() : spec.alias);
    const int number = newArea ? lowestFreeArea() : m_current;
    // The alias may already belong only to the area being reused, which is closed next. Any other
    // holder raises the error before anything is closed.
    if (WorkArea* other = area(alias); other && other->number() != number)
        workspaceError(gencode::kOpen, "alias " + alias + " already in use", dbfPath);
    // The old table is closed before the new one opens, so if DbfTable::open throws, the current
    // area is left empty.
    if (!newArea)
        close(number);
    auto table = table::DbfTable::open(m_opener, dbfPath, table::OpenOptions{spec.shared, spec.readOnly});
    auto workArea = std::make_unique<WorkArea>(number, alias, std::move(table));
    WorkArea& result = *workArea;
    m_areas[number] = std::move(workArea);
    m_current = number;
    return result;
}

int Workspace::lowestFreeArea() const
{
    // m_areas is ordered by number, so the walk stops at the first gap. Areas 1, 2 and 4 give 3;
    // with areas 1 to 1024 all taken, number reaches 1025 and the error follows.
    int number = 1;
    for (const auto& [used, _] : m_areas) {
        if (used != number)
            break;
        ++number;
    }
    if (number > kMaxAreas)
        workspaceError(gencode::kOpen, "no free work area");
    return number;
}

WorkArea* Workspace::current()
{
    return area(m_current);
}

WorkArea& Workspace::currentArea()
{
    if (WorkArea* a = current())
        return *a;
    workspaceError(gencode::kArgument, "no table in work area " + std::to_string(m_current));
}

WorkArea* Workspace::area(int number)
{
    const auto it = m_areas.find(number);
    return it == m_areas.end() ? nullptr : it->second.get();
}

WorkArea* Workspace::area(std::string_view alias)
{
    const std::string wanted = upper(alias);
    for (auto& [_, a] : m_areas)
        if (a->alias() == wanted)
            return a.get();
    return nullptr;
}

void Workspace::select(int number)
{
    if (number < 1 || number > kMaxAreas)
        workspaceError(gencode::kArgument, "work area " + std::to_string(number) + " does not exist");
    // Only the range is checked; the selected area may hold no table.
    m_current = number;
}

bool Workspace::select(std::string_view alias)
{
    WorkArea* a = area(alias);
    if (!a)
        return false;
    m_current = a->number();
    return true;
}

void Workspace::close(int number)
{
    const auto it = m_areas.find(number);
    if (it == m_areas.end())
        return;
    // The entry is taken out of the map before close runs, so even if close throws, the area can
    // no longer be found by number or alias. The unique_ptr then destroys it.
    std::unique_ptr<WorkArea> closing = std::move(it->second);
    m_areas.erase(it);
    closing->close();
}

bool Workspace::close(std::string_view alias)
{
    WorkArea* a = area(alias);
    if (!a)
        return false;
    close(a->number());
    return true;
}

void Workspace::closeAll()
{
    // Each pass closes the lowest area, whose entry close erases, so the loop shrinks the map
    // every time.
    while (!m_areas.empty())
        close(m_areas.begin()->first);
}

} // namespace bora::dbf::workspace
