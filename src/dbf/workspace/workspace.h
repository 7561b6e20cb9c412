// SPDX-License-Identifier: MIT
// Numbered work areas with aliases and a current area: what one workstation has open.
#pragma once

#include "dbf/io/file.h"
#include "dbf/table/dbf_table.h"
#include "dbf/workspace/area_guard.h"
#include "dbf/workspace/work_area.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bora::dbf::workspace {

struct OpenSpec {
    std::string alias;  // empty: the table's file name without extension
    bool shared = true;
    bool readOnly = false;
};

// Areas are numbered from 1. The program has one workspace; tests create several in one
// process to stand for several workstations (each opening is its own lock owner).
class Workspace {
public:
    static constexpr int kMaxAreas = 1024;

    explicit Workspace(io::FileOpener opener = io::posixOpener());
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Creates the table files; returns the DBF path (see table::DbfTable::create).
    std::string createTable(const std::string& path, std::vector<table::FieldDef> fields);

    // Opens the table in the lowest free area (newArea) or in the current area (closing what
    // is open there), and selects that area. Errors: see table::DbfTable::open; an alias
    // already in use is an Error with gencode kOpen.
    WorkArea& open(const std::string& path, const OpenSpec& spec = {}, bool newArea = true);

    int lowestFreeArea() const;
    int currentNumber() const { return m_current; }
    // The current area's table, or nullptr when the current area is empty.
    WorkArea* current();
    // REQUIRES a table in the current area; else Error (gencode kArgument).
    WorkArea& currentArea();
    WorkArea* area(int number);
    WorkArea* area(std::string_view alias);  // any case

    // Selects an area by number (it may be empty). REQUIRES: 1 <= number <= kMaxAreas.
    void select(int number);
    // Selects the area with that alias; false (nothing changes) when there is none.
    [[nodiscard]] bool select(std::string_view alias);

    // Closes the table of an area; the current area stays the same number.
    void close(int number);
    [[nodiscard]] bool close(std::string_view alias);
    void closeAll();

    const io::FileOpener& opener() const { return m_opener; }

private:
    io::FileOpener m_opener;
    std::map<int, std::unique_ptr<WorkArea>> m_areas;
    int m_current = 1;
};

} // namespace bora::dbf::workspace
