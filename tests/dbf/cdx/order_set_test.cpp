// SPDX-License-Identifier: MIT
// Orders of a work area: controlling order, navigation with scopes, seeks, counts, maintenance
// on append/change/delete/recall, view indexes.
#include "dbf/cdx/order_set.h"

#include "cdx_test_util.h"
#include "core/error.h"
#include "dbf/support/table_fixtures.h"
#include "dbf/support/temp_dir.h"
#include "dbf/workspace/deleted_switch.h"
#include "dbf/workspace/workspace.h"
#include "support/record_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <optional>
#include <random>

namespace bora::dbf::cdx {
namespace {

using bora::test::code;
using dbf::testing::TempDir;
using dbf::testing::walk;
using workspace::WorkArea;
using workspace::Workspace;

std::vector<table::FieldDef> documentFields()
{
    return {{"CODICE", 'C', 10, 0}, {"CLIENTE", 'C', 35, 0}, {"DATA", 'D', 8, 0}, {"NUMERO", 'N', 5, 0}};
}

struct Row {
    const char* cliente;
    int year, month, day, numero;
};

// A table with rows appended in this order (record n = row n).
WorkArea& makeTable(Workspace& ws, const TempDir& dir, const std::vector<Row>& rows, bool shared = true)
{
    ws.createTable(dir.file("DOC"), documentFields());
    WorkArea& area = ws.open(dir.file("DOC"), {.alias = "DOC", .shared = shared});
    EXPECT_TRUE(area.lockFile());
    int n = 0;
    for (const Row& r : rows) {
        area.append();
        area.putField("CODICE", Value(code(++n)));
        area.putField("CLIENTE", Value(r.cliente));
        area.putField("DATA", Value(*Date::fromYmd(r.year, r.month, r.day)));
        area.putField("NUMERO", Value(r.numero));
        area.commit();
    }
    area.unlockAll();
    return area;
}

const std::vector<Row> kRows = {
    {"rossi", 2017, 3, 1, 7},   {"Bianchi", 2016, 12, 30, 12}, {"VERDI", 2017, 1, 15, 2},
    {"Rossini", 2018, 2, 2, 1}, {"bianchi", 2017, 6, 6, 10},   {"Neri", 2017, 4, 16, 3},
};

constexpr const char* kYearNumber = "STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )";

TEST(OrderSet, FirstIndexControlsAndEveryKeyKindOrdersRecords)
{
    TempDir dir;
    Workspace ws;
    WorkArea& area = makeTable(ws, dir, kRows);
    OrderSet orders(ws, area);
    EXPECT_EQ(orders.create(dir.file("DOCNAME.NTX"), "UPPER( FIELD -> cliente )"), 1);
    EXPECT_EQ(orders.create(dir.file("DOCNUM.NTX"), kYearNumber), 2);
    EXPECT_EQ(orders.create(dir.file("DOCDATE.NTX"), "FIELD -> data"), 3);
    EXPECT_EQ(orders.controlling(), 1);
    // Upper-cased names; equal keys in record order.
    EXPECT_EQ(walk(area), "2 5 6 1 4 3 ");
    EXPECT_EQ(walk(area, true), "3 4 1 6 5 2 ");
    orders.setControlling(2);
    EXPECT_EQ(walk(area), "2 3 6 1 5 4 ");  // "2017    2" < "2017    3" < "2017    7" < "2017   10"
    orders.setControlling(3);
    EXPECT_EQ(walk(area), "2 3 1 6 5 4 ");
    orders.setControlling(0);
    EXPECT_EQ(walk(area), "1 2 3 4 5 6 ");

    // Stored texts, key lengths and kinds as the layout has them.
    EXPECT_EQ(orders.order(1).spec().keyExpr, "UPPER( cliente )");
    EXPECT_EQ(orders.order(1).spec().forExpr, "!DELETED()");
    EXPECT_EQ(orders.order(1).spec().keyLen, 35);
    EXPECT_EQ(orders.order(2).spec().keyExpr, "STR( YEAR( data ), 4 ) + STR( numero )");
    EXPECT_EQ(orders.order(2).spec().keyLen, 9);
    EXPECT_EQ(orders.order(3).spec().kind, KeyKind::Date);
    EXPECT_EQ(orders.order(1).spec().name, "DOCNAME");
}

TEST(OrderSet, SeeksScopesCountsAndPositions)
{
    TempDir dir;
    Workspace ws;
    WorkArea& area = makeTable(ws, dir, kRows);
    OrderSet orders(ws, area);
    orders.create(dir.file("DOCNAME.NTX"), "UPPER( FIELD -> cliente )");
    orders.create(dir.file("DOCNUM.NTX"), kYearNumber);

    struct Case {
        const char* key;
        bool soft;
        bool found;
        std::uint32_t recno;  // 0: end of file
    };
    const Case cases[] = {
        {"ROSSI", false, true, 1},    // a shorter key matches the first entry beginning with it
        {"ROSSIN", false, true, 4},
        {"BIANCHI", false, true, 2},
        {"MARRONE", false, false, 0},  // not found: end of file
        {"MARRONE", true, false, 6},   // soft: the next key
        {"ZETA", true, false, 0},
        {"", false, true, 2},          // the empty text matches the first key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(orders.seek(Value(c.key), c.soft), c.found);
        EXPECT_EQ(area.eof(), c.recno == 0);
        if (c.recno) {
            EXPECT_EQ(area.recno(), c.recno);
        }
    }

    // Scope of the year-and-number order to 2017: navigation, counts and positions stay inside.
    orders.setControlling(2);
    orders.setScope(Value("2017"), Value("2017"));
    EXPECT_EQ(walk(area), "3 6 1 5 ");
    EXPECT_EQ(walk(area, true), "5 1 6 3 ");
    EXPECT_EQ(orders.keyCount(), 4u);
    EXPECT_EQ(orders.keyCount(1), 6u);
    EXPECT_TRUE(orders.seek(Value("2017    7")));
    EXPECT_EQ(area.recno(), 1u);
    EXPECT_EQ(orders.keyPosition(), 3u);
    area.skip(2);
    EXPECT_TRUE(area.eof());
    area.skip(-9);
    EXPECT_TRUE(area.bof());
    EXPECT_EQ(area.recno(), 3u);
    EXPECT_FALSE(orders.seek(Value("2018")));  // outside the scope
    EXPECT_TRUE(area.eof());
    area.goTo(4);  // a record outside the scope has no position
    EXPECT_EQ(orders.keyPosition(), 0u);

    // Scope to one exact key (the list-line pattern), and an empty scope.
    orders.setScope(Value("2017    3"), Value("2017    3"));
    EXPECT_EQ(walk(area), "6 ");
    orders.setScope(Value("2019"), Value("2019"));
    EXPECT_EQ(orders.keyCount(), 0u);
    area.goTop();
    EXPECT_TRUE(area.eof() && area.bof());

    // A date order seeks dates; a text seek there is a type error.
    orders.setScope(std::nullopt, std::nullopt);
    orders.create(dir.file("DOCDATE.NTX"), "FIELD -> data");
    orders.setControlling(3);
    EXPECT_TRUE(orders.seek(Value(*Date::fromYmd(2017, 4, 16))));
    EXPECT_EQ(area.recno(), 6u);
    EXPECT_FALSE(orders.seek(Value(*Date::fromYmd(2017, 4, 17)), true));
    EXPECT_EQ(area.recno(), 5u);
    EXPECT_THROW(orders.seek(Value("2017")), Error);
}

// Key positions over an order of many leaves: from the top, from the bottom, inside a scope and
// past either end, each the record a walk in the order reaches at that place.
TEST(OrderSet, GoesToKeyPositionsFromEitherEnd)
{
    TempDir dir;
    Workspace ws;
    constexpr int kCount = 3000;
    std::vector<Row> rows;
    for (int n = 0; n < kCount; ++n)  // numbers in an order unlike the record order
        rows.push_back({"x", 2017 + (n * 7919 % kCount) / 1500, 1, 1, n * 7919 % kCount % 1500});
    WorkArea& area = makeTable(ws, dir, rows);
    OrderSet orders(ws, area);
    orders.create(dir.file("DOCNUM.NTX"), kYearNumber);
    std::vector<std::uint32_t> inOrder;
    for (area.goTop(); !area.eof(); area.skip(1))
        inOrder.push_back(area.recno());
    ASSERT_EQ(inOrder.size(), std::size_t(kCount));

    struct Case {
        std::int64_t position;
        std::uint32_t index;  // into the walk; kCount: end of file
    };
    const Case whole[] = {{1, 0}, {2, 1}, {1234, 1233}, {kCount, kCount - 1}, {-1, kCount - 1},
                          {-2, kCount - 2}, {-kCount, 0}, {kCount + 1, kCount}, {-kCount - 1, kCount},
                          {0, kCount}};
    for (const Case& c : whole) {
        SCOPED_TRACE(c.position);
        area.goTop();
        orders.goToKeyPosition(c.position);
        ASSERT_EQ(area.eof(), c.index == kCount);
        if (c.index < kCount) {
            EXPECT_EQ(area.recno(), inOrder[c.index]);
            EXPECT_EQ(orders.keyPosition(), c.index + 1u);
        }
    }
    // Inside the scope of 2018 the positions count from its first key.
    orders.setScope(Value("2018"), Value("2018"));
    const Case scoped[] = {{1, 1500}, {1500, kCount - 1}, {-1500, 1500}, {1501, kCount}, {-1501, kCount}};
    for (const Case& c : scoped) {
        SCOPED_TRACE(c.position);
        orders.goToKeyPosition(c.position);
        ASSERT_EQ(area.eof(), c.index == kCount);
        if (c.index < kCount) {
            EXPECT_EQ(area.recno(), inOrder[c.index]);
        }
    }
}

// A forward pass takes the records of the order in batches read at once: it meets the records a
// step-by-step walk meets, over many batches, inside a scope, past hidden deleted records, after
// a key change of its own that moves the current record, and after a change of controlling order.
TEST(OrderSet, ForwardPassWalksAsStepByStepSkipping)
{
    constexpr int kCount = 1000;
    std::vector<Row> rows;
    for (int n = 0; n < kCount; ++n)
        rows.push_back({"x", 2017 + (n * 7919 % kCount) / 500, 1, 1, n * 7919 % kCount % 500});
    const auto walkAll = [&](bool inPass, bool scoped) {
        TempDir dir;
        Workspace ws;
        workspace::setDeletedHidden(true);
        WorkArea& area = makeTable(ws, dir, rows);
        OrderSet orders(ws, area);
        orders.create(dir.file("DOCNUM.NTX"), kYearNumber);
        orders.create(dir.file("DOCREC.NTX"), "STR( 9999 - RECNO() )");  // record order backwards
        orders.setControlling(1);
        for (std::uint32_t recno : {5u, 6u, 7u, 400u, 999u}) {
            area.goTo(recno);
            EXPECT_TRUE(area.lockRecord());
            area.deleteRecord();
            area.unlockAll();
        }
        if (scoped)
            orders.setScope(Value("2018"), Value("2018"));
        std::optional<workspace::ForwardPass> pass;
        if (inPass)
            pass.emplace(area);
        std::vector<std::uint32_t> met;
        for (area.goTop(); !area.eof(); area.skip(1)) {
            met.push_back(area.recno());
            if (met.size() == 300) {  // moves further on in its year: the walk goes on from there
                EXPECT_TRUE(area.lockRecord());
                area.putField("NUMERO", Value(450));
                area.unlockAll();
            }
            if (met.size() == 350)  // from here on backwards in record order
                orders.setControlling(2);
        }
        workspace::setDeletedHidden(false);
        return met;
    };
    for (bool scoped : {false, true}) {
        SCOPED_TRACE(scoped ? "scoped to 2018" : "whole order");
        const std::vector<std::uint32_t> stepByStep = walkAll(false, scoped);
        EXPECT_GT(stepByStep.size(), 300u);
        EXPECT_EQ(std::count(stepByStep.begin(), stepByStep.end(), 400u), 0);
        EXPECT_EQ(walkAll(true, scoped), stepByStep);
    }
}

// After any mix of appends, key changes, deletions and recalls every open index holds exactly
// the entries a fresh build gives.
TEST(OrderSet, WritesKeepEveryOpenIndexEqualToAFreshBuild)
{
    TempDir dir;
    Workspace ws;
    WorkArea& area = makeTable(ws, dir, kRows);
    auto orders = std::make_unique<OrderSet>(ws, area);
    orders->create(dir.file("DOCNAME.NTX"), "UPPER( FIELD -> cliente )");
    orders->create(dir.file("DOCNUM.NTX"), kYearNumber);
    orders->setControlling(0);
    std::mt19937 rng(7);
    const char* names[] = {"alfa", "Beta", "GAMMA", "delta", "Alfa", "epsilon"};
    ASSERT_TRUE(area.lockFile());
    for (int step = 0; step < 600; ++step) {
        const int action = static_cast<int>(rng() % 4);
        if (action == 0 || area.recordCount() == 0) {
            area.append();
        } else {
            area.goTo(1 + rng() % area.recordCount());
            if (action == 3) {
                area.deleted() ? area.recall() : area.deleteRecord();
                continue;
            }
        }
        area.putField("CLIENTE", Value(names[rng() % 6]));
        area.putField("NUMERO", Value(static_cast<int>(rng() % 50)));
        area.putField("DATA", Value(*Date::fromYmd(2015 + static_cast<int>(rng() % 4), 1, 1)));
        area.commit();
    }
    area.unlockAll();
    const std::vector<std::string> names2 = {"DOCNAME", "DOCNUM"};
    const std::vector<std::string> keys = {"UPPER( FIELD -> cliente )", kYearNumber};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names2[i]);
        auto maintained = testing::walkForward(orders->order(i + 1).index());
        {
            OrderSet fresh(ws, area);
            fresh.create(dir.file("FRESH.NTX"), keys[i]);
            EXPECT_EQ(testing::walkForward(fresh.order(1).index()), maintained);
        }
        std::size_t live = 0;
        for (std::uint32_t r = 1; r <= area.recordCount(); ++r) {
            area.goTo(r);
            live += area.deleted() ? 0 : 1;
        }
        EXPECT_EQ(maintained.size(), live);
        area.setObserver(orders.get());  // the fresh set took the hooks; give them back
    }
}

TEST(OrderSet, DeletedRecordLeavesTheIndexAndRecallBringsItBack)
{
    TempDir dir;
    Workspace ws;
    WorkArea& area = makeTable(ws, dir, kRows);
    OrderSet orders(ws, area);
    orders.create(dir.file("DOCNAME.NTX"), "UPPER( FIELD -> cliente )");
    ASSERT_TRUE(orders.seek(Value("NERI")));
    ASSERT_TRUE(area.lockRecord());
    area.deleteRecord();
    EXPECT_EQ(orders.keyCount(), 5u);
    EXPECT_FALSE(orders.seek(Value("NERI")));
    EXPECT_EQ(walk(area), "2 5 1 4 3 ");  // visible through the index even with deleted shown
    area.goTo(6);
    area.recall();
    area.unlockAll();
    EXPECT_EQ(orders.keyCount(), 6u);
    EXPECT_TRUE(orders.seek(Value("NERI")));
}

TEST(OrderSet, ViewIndexHoldsMatchingRecordsOnceAndFollowsOnlyThem)
{
    TempDir dir;
    Workspace ws;
    WorkArea& area = makeTable(ws, dir, kRows);
    OrderSet orders(ws, area);
    orders.create(dir.file("DOCNAME.NTX"), "UPPER( FIELD -> cliente )");
    const std::string view = dir.file("\x7FVIEW1.NTX");
    const int n = orders.createView(view, "", [&] { return area.fieldValue("NUMERO").number() >= 3; }, true);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(orders.controlling(), 2);
    EXPECT_EQ(walk(area), "2 6 1 ");  // NUMERO >= 3: BIANCHI once (record 2 keeps it), NERI, ROSSI
    EXPECT_EQ(orders.order(2).spec().forExpr, "!DELETED()");
    EXPECT_TRUE(orders.order(2).spec().unique);
    EXPECT_EQ(orders.order(2).spec().name, "\x7FVIEW1");
    ASSERT_TRUE(area.lockFile());
    area.append();
    area.putField("CLIENTE", Value("ZORRO"));
    area.putField("NUMERO", Value(99));
    area.commit();
    area.unlockAll();
    EXPECT_EQ(orders.keyCount(), 3u);  // the new record is not in the view
    EXPECT_EQ(orders.keyCount(1), 7u);

    const auto rename = [&](std::uint32_t recno, const char* name) {
        area.goTo(recno);
        ASSERT_TRUE(area.lockRecord());
        area.putField("CLIENTE", Value(std::string(name)));
        area.commit();
        area.unlockAll();
    };
    rename(1, "Aaron");  // in the view: moves to its new place
    rename(3, "Alba");   // not in the view: stays out
    EXPECT_EQ(walk(area), "1 2 6 ");
    area.goTo(6);
    ASSERT_TRUE(area.lockRecord());
    area.deleteRecord();
    area.commit();
    area.unlockAll();
    EXPECT_EQ(orders.keyCount(), 2u);
    EXPECT_EQ(walk(area), "1 2 ");
    EXPECT_EQ(orders.keyCount(1), 6u);
}

// A table written with only one of its index files open still keeps the other up to date: the
// write opens it behind the controlling order. A file that cannot be opened refuses the write.
TEST(OrderSet, AWriteOpensEveryIndexFileTheTableHasOrRefuses)
{
    TempDir dir;
    Workspace ws;
    WorkArea& area = makeTable(ws, dir, kRows);
    {
        OrderSet build(ws, area);
        build.create(dir.file("DOCNAME.NTX"), "UPPER( FIELD -> cliente )");
        build.create(dir.file("DOCNUM.NTX"), kYearNumber);
    }
    OrderSet orders(ws, area);
    orders.add(dir.file("DOCNUM.NTX"));
    orders.requireIndexFiles({dir.file("DOCNAME.NTX"), dir.file("DOCNUM.NTX"), dir.file("GONE.NTX")});
    area.goTo(6);  // NERI
    ASSERT_TRUE(area.lockRecord());
    area.deleteRecord();
    area.unlockAll();
    ASSERT_EQ(orders.count(), 2) << "the missing name file opened; a file that does not exist is left to the next start";
    EXPECT_EQ(orders.controlling(), 1);
    EXPECT_EQ(orders.order(2).index().path(), dir.file("DOCNAME.NTX"));
    EXPECT_EQ(orders.keyCount(2), 5u) << "the deleted record left the file the opener did not add";

    // A damaged file of the table: the write stops before the record changes.
    orders.clear();
    orders.add(dir.file("DOCNUM.NTX"));
    std::filesystem::resize_file(dir.file("DOCNAME.NTX"), 100);
    area.goTo(1);
    ASSERT_TRUE(area.lockRecord());
    area.putField("CLIENTE", Value("changed"));
    EXPECT_THROW(area.commit(), Error);
    Workspace other;
    WorkArea& reader = other.open(dir.file("DOC"), {.alias = "DOC", .shared = true});
    reader.goTo(1);
    EXPECT_EQ(reader.fieldValue("CLIENTE").text().substr(0, 5), "rossi");
}

}  // namespace
}  // namespace bora::dbf::cdx
