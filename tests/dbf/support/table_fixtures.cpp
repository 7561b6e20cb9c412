// SPDX-License-Identifier: MIT
// Table fixtures and whole-file byte helpers.
#include "dbf/support/table_fixtures.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace bora::dbf::testing {

std::vector<table::FieldDef> sampleFields()
{
    // Record length is 1 + 10 + 8 + 8 + 1 + 10 = 38 bytes, counting the deletion flag; the memo
    // field comes last.
    return {{"NAME", 'C', 10, 0}, {"AMOUNT", 'N', 8, 2}, {"DUE", 'D', 8, 0}, {"PAID", 'L', 1, 0}, {"NOTES", 'M', 10, 0}};
}

std::vector<table::FieldDef> sampleFieldsWithoutMemo()
{
    auto fields = sampleFields();
    // Relies on the memo field being the last of sampleFields.
    fields.pop_back();
    return fields;
}

std::string readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // Reads the whole file in binary mode, NUL and 0x1A bytes included.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void patchFile(const std::string& path, std::size_t offset, const std::string& bytes)
{
    // Opening with in|out keeps the existing contents. The file must already exist, or the stream
    // fails and the throw below reports it.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(offset));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot patch " + path);
}

std::string walk(workspace::WorkArea& area, bool backwards)
{
    std::string seen;
    // Each record number is followed by a blank; an empty table gives "".
    if (backwards)
        for (area.goBottom(); !area.bof(); area.skip(-1))
            seen += std::to_string(area.recno()) + " ";
    else
        for (area.goTop(); !area.eof(); area.skip())
            seen += std::to_string(area.recno()) + " ";
    return seen;
}

ErrorInfo errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.info();
    }
    // Only Error is caught; any other exception passes on to the caller.
    return {};
}

} // namespace bora::dbf::testing
