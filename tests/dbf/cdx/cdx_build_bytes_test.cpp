// SPDX-License-Identifier: MIT
// The bytes of built index files do not change when the build gets faster: each file below is
// summed and the sums were taken from files of the plain build (every key through the general
// expression evaluator, one comparison sort, one node at a time). A changed sum means other
// programs, and files already on disk, would see a different file for the same table.
#include "cdx_test_util.h"
#include "dbf/cdx/cdx_builder.h"
#include "dbf/cdx/cdx_key.h"
#include "dbf/cdx/index_rebuild.h"
#include "dbf/cdx/order_set.h"
#include "dbf/support/temp_dir.h"
#include "dbf/workspace/workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace bora::dbf::cdx {
namespace {

using dbf::testing::TempDir;
using workspace::WorkArea;
using workspace::Workspace;

// FNV-1a over the file's bytes, leaving out the engine's own bookkeeping bytes of the file
// header past the ones a build writes (later fields there are not about the tree).
std::uint64_t digestOf(const std::string& path)
{
    const auto b = testing::readBytes(path);
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < b.size(); ++i)
            h = (h ^ b[i]) * 0x100000001b3ull;
    };
    mix(0, kHdrWatchEnd);
    mix(kPageSize, b.size());
    return h ^ b.size();
}

std::string hex(std::uint64_t v)
{
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// Names with shared beginnings, accented letters for UPPER, blanks, duplicates, empty dates and
// negative amounts; every seventh record deleted.
WorkArea& makeTable(Workspace& ws, const std::string& path, std::uint32_t count)
{
    ws.createTable(path, {{"CODICE", 'C', 10, 0}, {"TIPO", 'C', 1, 0}, {"NOME", 'C', 30, 0}, {"DATA", 'D', 8, 0},
                          {"NUMERO", 'N', 5, 0}, {"IMPORTO", 'N', 12, 2}});
    WorkArea& area = ws.open(path, {.shared = false});
    static const char* const words[] = {"rossi", "ROSSINI", "Bianchi", "\xE0vila", "\xE8ttore", "M\xFCller", "", "rossi "};
    for (std::uint32_t i = 1; i <= count; ++i) {
        area.append();
        area.putField("CODICE", Value(std::to_string((i * 7919u) % 100003u)));
        area.putField("TIPO", Value(std::string(i % 3 ? "P" : "S")));
        std::string name = std::string(words[i % 8]) + (i % 5 ? " & " + std::string(words[(i / 8) % 8]) : "");
        if (i % 4)
            name += " " + std::to_string((i * 2654435761u) % 9973u);
        area.putField("NOME", Value(name));
        area.putField("DATA", i % 50 ? Value(*Date::fromYmd(1990 + static_cast<int>(i % 40), 1 + static_cast<int>(i % 12),
                                                             1 + static_cast<int>(i % 28)))
                                     : Value(Date()));
        area.putField("NUMERO", Value(static_cast<double>(i % 1000)));
        area.putField("IMPORTO", Value((static_cast<double>(i % 20001) - 10000.0) / 4.0));
        if (i % 7 == 0)
            area.deleteRecord();
    }
    area.commit();
    return area;
}

struct TableCase {
    const char* file;
    const char* key;
    const char* condition;
    bool unique;
    const char* digest;
};

const TableCase kTableCases[] = {
    {"NOME.NTX", "UPPER( FIELD -> nome )", "!DELETED()", false, "913470c80ae739ce"},
    {"TIPO.NTX", "FIELD -> tipo + UPPER( FIELD -> nome )", "!DELETED()", false, "0c371caddb5205a4"},
    {"CODE.NTX", "FIELD -> codice", "", false, "c3638a277ba9042b"},
    {"BARE.NTX", "nome + codice", ".NOT. DELETED()", false, "5c887f821c544216"},
    {"DATA.NTX", "FIELD -> data", "!DELETED()", false, "568fdfe1bf52fe4b"},
    {"ANNO.NTX", "STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )", "!DELETED()", false, "e2fa54ceef68e7da"},
    {"AMOUNT.NTX", "FIELD -> importo", "!DELETED()", false, "443f5733a46f8193"},
    {"UNIQUE.NTX", "UPPER( FIELD -> nome )", "!DELETED()", true, "f910cb302d12d9a0"},
};

TEST(CdxBuildBytes, FilesBuiltFromATableKeepTheirBytes)
{
    TempDir dir;
    Workspace ws;
    WorkArea& area = makeTable(ws, dir.file("T.DBF"), 40000);
    OrderSet orders(ws, area);
    for (const TableCase& c : kTableCases) {
        orders.create(dir.file(c.file), c.key, c.condition, c.unique);
        EXPECT_EQ(hex(digestOf(dir.file(c.file))), c.digest) << c.file << " built by the order set";
    }
    orders.clear();
    // The maintenance's rebuild writes the same files, whatever its threads.
    for (unsigned threads : {1u, 2u}) {
        TempDir other;
        std::vector<IndexRebuild::File> files;
        for (const TableCase& c : kTableCases) {
            if (!c.unique)
                files.push_back({other.file(c.file), c.key, c.condition});
        }
        {
            IndexRebuild rebuild(threads);
            (void)rebuild.table(ws, area, files);
            rebuild.finish();
        }
        for (const TableCase& c : kTableCases) {
            if (c.unique)
                continue;
            EXPECT_EQ(hex(digestOf(other.file(c.file))), c.digest) << c.file << " rebuilt on " << threads << " threads";
        }
    }
}

// Keys handed to the builder straight: record numbers past 65535 (wider leaf entries), numeric
// keys padded with zeros, the shortest and the longest key, and no key at all.
TEST(CdxBuildBytes, FilesBuiltFromGivenKeysKeepTheirBytes)
{
    TempDir dir;
    struct Case {
        const char* name;
        KeyKind kind;
        std::uint16_t keyLen;
        std::uint32_t count;
        const char* digest;
    };
    const Case cases[] = {
        {"NUMBERS", KeyKind::Numeric, 8, 30000, "2207b790b3a2bd81"},
        {"SHORT", KeyKind::Character, 1, 5000, "f3e6fefb951cf594"},
        {"LONG", KeyKind::Character, 240, 3000, "2f241e74e72347ad"},
        {"EMPTY", KeyKind::Character, 10, 0, "2a8c507178d770c0"},
    };
    for (const Case& c : cases) {
        TagSpec spec = testing::characterSpec(c.name, c.keyLen);
        spec.kind = c.kind;
        CdxBuilder builder(spec);
        for (std::uint32_t i = 0; i < c.count; ++i) {
            const std::uint32_t recno = 1 + i * 37;  // up to 1,110,000
            if (c.kind == KeyKind::Numeric)
                builder.add(numericKey((static_cast<double>((i * 7919u) % 4001u) - 2000.0) / 8.0), recno);
            else
                builder.add(characterKey(std::string(1 + (i * 31u) % c.keyLen, static_cast<char>('A' + (i * 13u) % 26)) +
                                             std::to_string(i % 97),
                                         c.keyLen),
                            recno);
        }
        const std::string path = dir.file(std::string(c.name) + ".NTX");
        builder.write(path);
        EXPECT_EQ(hex(digestOf(path)), c.digest) << c.name;
    }
}

// A long list is sorted by two threads sharing its runs of equal beginnings: the file is the one
// thread's, and holds every key in (key, record) order.
TEST(CdxBuildBytes, SortThreadsDoNotChangeTheFile)
{
    TempDir dir;
    std::vector<std::pair<std::string, std::uint32_t>> keys;
    for (std::uint32_t i = 0; i < 150000; ++i) {
        static const char* const words[] = {"ROSSI & ", "BIANCHI ", "VERDI & ", "ROSSI S.", "        "};
        keys.emplace_back(characterKey(std::string(words[i % 5]) + words[(i / 5) % 5] + std::to_string((i * 7919u) % 50021u), 35),
                          i + 1);
    }
    std::string files[2];
    for (unsigned threads : {1u, 2u}) {
        CdxBuilder builder(testing::characterSpec("LONG", 35));
        builder.setSortThreads(threads);
        for (const auto& [key, recno] : keys)
            builder.add(key, recno);
        files[threads - 1] = dir.file("T" + std::to_string(threads) + ".NTX");
        builder.write(files[threads - 1]);
    }
    EXPECT_EQ(testing::readBytes(files[0]), testing::readBytes(files[1]));
    std::sort(keys.begin(), keys.end());
    const auto walked = testing::walkForward(*testing::openIndex(files[1]));
    ASSERT_EQ(walked.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ASSERT_EQ(walked[i].key, keys[i].first) << i;
        ASSERT_EQ(walked[i].recno, keys[i].second) << i;
    }
}

}  // namespace
}  // namespace bora::dbf::cdx
