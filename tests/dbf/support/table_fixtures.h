// SPDX-License-Identifier: MIT
// Small tables for the engine tests: a structure with every field type, and byte helpers.
#pragma once

#include "dbf/table/dbf_header.h"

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

} // namespace bora::dbf::testing
