// SPDX-License-Identifier: MIT
// libFuzzer target for what reads outside input: the DBF, memo and index file readers and the
// expression compiler. The first byte chooses the reader; the rest is the file or the text.
// Any bora::Error is an accepted outcome; a crash, a sanitizer report or a hang is a finding.
#include "core/error.h"
#include "dbf/cdx/cdx_index.h"
#include "dbf/expr/environment.h"
#include "dbf/expr/expression.h"
#include "dbf/memo/memo_file.h"
#include "dbf/table/dbf_table.h"
#include "dbf/table/record_buffer.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

using namespace bora;
using namespace bora::dbf;

namespace {

std::string scratchFile(const char* extension)
{
    return "/tmp/bora_fuzz_" + std::to_string(::getpid()) + extension;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    if (size)
        (void)std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void readTable(const std::uint8_t* data, std::size_t size)
{
    const std::string path = scratchFile(".DBF");
    writeFile(path, data, size);
    auto table = table::DbfTable::open(io::posixOpener(), path, {.shared = false, .readOnly = true});
    const std::uint32_t count = std::min<std::uint32_t>(table->recordCount(), 2000);
    table::RecordBuffer buffer(table->header().recordLength);
    for (std::uint32_t r = 1; r <= count; ++r) {
        table->readRecord(r, buffer);
        for (std::size_t f = 0; f < table->header().fields.size(); ++f)
            if (table->header().fields[f].type != 'M')
                (void)table->value(buffer, static_cast<int>(f), r);
    }
}

void readMemo(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return;
    const std::string path = scratchFile(".DBT");
    const table::MemoKind kind = data[0] & 1 ? table::MemoKind::Fpt : table::MemoKind::Dbt;
    const std::uint32_t block = std::uint32_t(data[1]) | (std::uint32_t(data[2]) << 8) | (std::uint32_t(data[3]) << 16);
    writeFile(path, data + 4, size - 4);
    auto memo = memo::MemoFile::open(io::posixOpener(), path, kind, true);
    (void)memo->read(block);
}

void readIndex(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return;
    const std::string path = scratchFile(".NTX");
    writeFile(path, data + 1, size - 1);
    cdx::CdxIndex::Options options;
    options.shared = false;
    options.lockTimeout = std::chrono::milliseconds(10);
    auto index = cdx::CdxIndex::open(path, options, [](const cdx::TagSpec&) { return cdx::KeyKind::Character; });
    int steps = 0;
    for (auto e = index->first(); e && steps < 5000; e = index->next(*e), ++steps) {
    }
    steps = 0;
    for (auto e = index->last(); e && steps < 5000; e = index->prev(*e), ++steps) {
    }
    (void)index->count();
    // Writes too: splits, merges and the free list meet the damaged tree.
    const std::string key(index->spec().keyLen, static_cast<char>('A' + data[0] % 26));
    for (std::uint32_t r = 1; r <= 40; ++r)
        (void)index->insert(key, r);
    for (std::uint32_t r = 1; r <= 40; r += 2)
        (void)index->erase(key, r);
}

// Two fields, NAME (text) and N (number), for expressions that name fields.
class FuzzEnvironment final : public expr::Environment {
public:
    std::optional<expr::FieldHandle> resolveField(std::string_view, std::string_view name) override
    {
        if (name == "NAME" || name == "name")
            return expr::FieldHandle{0, 0};
        if (name == "N" || name == "n")
            return expr::FieldHandle{0, 1};
        return std::nullopt;
    }
    Value fieldValue(expr::FieldHandle field) override { return field.field == 0 ? Value("ROSSI     ") : Value(12.5); }
    bool deleted() override { return false; }
    std::int64_t recno() override { return 1; }
};

void compileExpression(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    FuzzEnvironment env;
    const expr::Expression e = expr::Expression::compile(text, &env);
    (void)e.evaluate(env);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    try {
        switch (data[0] % 4) {
        case 0: readTable(data + 1, size - 1); break;
        case 1: readMemo(data + 1, size - 1); break;
        case 2: readIndex(data + 1, size - 1); break;
        default: compileExpression(data + 1, size - 1); break;
        }
    } catch (const Error&) {
        // a refused input: what the readers must do with damage
    }
    return 0;
}
