// SPDX-License-Identifier: MIT
// Rebuilding index files of several tables on a pool of threads: the same files as one build at a
// time, and a failing file reported by the wait for its own table.
#include "dbf/cdx/index_rebuild.h"

#include "cdx_test_util.h"
#include "core/error.h"
#include "dbf/cdx/order_set.h"
#include "dbf/support/temp_dir.h"
#include "dbf/workspace/workspace.h"

#include <gtest/gtest.h>

namespace bora::dbf::cdx {
namespace {

using dbf::testing::TempDir;
using workspace::WorkArea;
using workspace::Workspace;

// A table of count records, every third one deleted.
WorkArea& makeTable(Workspace& ws, const std::string& path, int count)
{
    // Character, date and numeric fields, the ones the key expressions in kFiles use.
    ws.createTable(path, {{"CODICE", 'C', 10, 0}, {"NOME", 'C', 30, 0}, {"DATA", 'D', 8, 0}, {"NUMERO", 'N', 5, 0}});
    WorkArea& area = ws.open(path, {.shared = false});
    for (int i = 1; i <= count; ++i) {
        area.append();
        // Codes are scattered: i=1 gives "37", i=28 gives 1036 % 1009 = "27"; from i=1010 on they
        // repeat those of i-1009, so the 3000-record table holds duplicate keys.
        area.putField("CODICE", Value(std::to_string(i * 37 % 1009)));
        // Odd records get lower-case names and even ones capitalised names, so the UPPER in the
        // key expression has mixed case to fold.
        area.putField("NOME", Value(std::string(i % 2 ? "rossi " : "Bianchi ") + std::to_string(i % 97)));
        area.putField("DATA", Value(*Date::fromYmd(2015 + i % 5, 1 + i % 12, 1 + i % 28)));
        area.putField("NUMERO", Value(i % 300));
        // i = 3, 6, 9, ... so a third of the records are deleted: 1000 of the 3000.
        if (i % 3 == 0)
            area.deleteRecord();
    }
    area.commit();
    return area;
}

const std::vector<IndexRebuild::File> kFiles = {
    {"NOME.NTX", "UPPER( FIELD -> nome )", "!DELETED()"},
    {"NUM.NTX", "STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )", "!DELETED()"},
    {"CODE.NTX", "FIELD -> codice", ""},  // deleted records too
};

TEST(IndexRebuild, FilesEqualOneBuildAtATimeWhateverTheThreads)
{
    for (unsigned threads : {1u, 2u, 4u}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        TempDir dir;
        Workspace ws;
        std::vector<WorkArea*> areas = {&makeTable(ws, dir.file("A.DBF"), 3000), &makeTable(ws, dir.file("B.DBF"), 1200)};
        std::vector<std::vector<IndexRebuild::File>> files(2);
        {
            IndexRebuild rebuild(threads);
            for (std::size_t t = 0; t < areas.size(); ++t) {
                for (const auto& f : kFiles)
                    files[t].push_back({dir.file(std::to_string(t) + f.path), f.keyExpr, f.forExpr});
                (void)rebuild.table(ws, *areas[t], files[t]);
            }
            rebuild.finish();
        }
        for (std::size_t t = 0; t < areas.size(); ++t) {
            OrderSet orders(ws, *areas[t]);
            for (const auto& f : files[t]) {
                const int built = orders.add(f.path);
                // The same expressions are built once more, one file at a time, into FRESH.NTX;
                // clear below drops both orders so that file can be created again for the next
                // expression.
                const int fresh = orders.create(dir.file("FRESH.NTX"), f.keyExpr, f.forExpr);
                const auto expected = testing::walkForward(orders.order(fresh).index());
                // Guards against two empty walks comparing equal.
                EXPECT_FALSE(expected.empty());
                EXPECT_EQ(testing::walkForward(orders.order(built).index()), expected) << f.path;
                EXPECT_EQ(orders.order(built).spec().keyExpr, orders.order(fresh).spec().keyExpr);
                orders.clear();
            }
        }
    }
}

TEST(IndexRebuild, AFileThatCannotBeWrittenFailsTheWaitForItsTable)
{
    TempDir dir;
    Workspace ws;
    WorkArea& a = makeTable(ws, dir.file("A.DBF"), 500);
    WorkArea& b = makeTable(ws, dir.file("B.DBF"), 500);
    IndexRebuild rebuild(2);
    // Its folders do not exist, so writing this file fails.
    const std::string missing = dir.file("NO/SUCH/FOLDER/X.NTX");
    const std::size_t bad = rebuild.table(ws, a, {{missing, "FIELD -> codice", ""}});
    const std::size_t good = rebuild.table(ws, b, {{dir.file("B.NTX"), "FIELD -> codice", ""}});
    // The good table's wait returns even though the other table failed.
    rebuild.wait(good);
    try {
        // The failure surfaces at the wait for its own table, naming the file.
        rebuild.wait(bad);
        FAIL() << "no error for " << missing;
    } catch (const Error& e) {
        EXPECT_EQ(e.info().fileName, missing);
    }
    // finish throws too, after the failure was already reported by wait.
    EXPECT_THROW(rebuild.finish(), Error);
    // CODE has no for-expression, so all 500 records, the deleted ones too, get a key.
    EXPECT_EQ(testing::openIndex(dir.file("B.NTX"))->count(), 500u);
}

}  // namespace
}  // namespace bora::dbf::cdx
