// SPDX-License-Identifier: MIT
// Small tables for the engine tests: a structure with every field type, and byte helpers.
#pragma once

#include "core/error.h"
#include "dbf/table/dbf_header.h"
#include "dbf/workspace/work_area.h"

#include <functional>

#include <string>
#include <vector>

namespace bora::dbf::testing {

// NAME C(10), AMOUNT N(8,2), DUE D, PAID L, NOTES M: the FoxPro worked example's structure.
std::vector<table::FieldDef> sampleFields();
// The same without the memo field.
std::vector<table::FieldDef> sampleFieldsWithoutMemo();

std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);
// Overwrites bytes at offset of an existing file.
void patchFile(const std::string& path, std::size_t offset, const std::string& bytes);

// The record numbers met walking the area from the top (or from the bottom), "1 2 3 ".
std::string walk(workspace::WorkArea& area, bool backwards = false);
// The error that action throws, or an empty ErrorInfo when it throws none.
ErrorInfo errorOf(const std::function<void()>& action);

} // namespace bora::dbf::testing
