// SPDX-License-Identifier: MIT
// Table operations of one workstation: codes, deletion, aliases, names, the write protocol.
#include "data/access/table_access.h"

#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/data_folder.h"
#include "core/error.h"
#include "kit/messages/popmsg.h"
#include "support/scripted_user.h"

#include <QDate>
#include <fstream>
#include <regex>

namespace bora::data {
namespace {

using TableAccess = test::DataFolder;

std::string code(dbf::workspace::WorkArea& area)
{
    return area.fieldValue("CODICE").text();
}

TEST_F(TableAccess, NextCodeFollowsLastVisibleCodedRecord)
{
    const struct {
        const char* name;
        std::initializer_list<const char*> codes;
        std::vector<std::uint32_t> deleted;
        const char* expected;
    } cases[] = {
        {"empty table", {}, {}, "         1"},
        {"blank codes only", {"", ""}, {}, "         1"},
        {"last coded record", {"         1", "        41", ""}, {}, "        42"},
        {"deleted last record gives its code again", {"         1", "         2", "         3"}, {3}, "         3"},
        {"code with letters reads its leading digits", {"  12AB"}, {}, "        13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeTable(c.codes);
        DBOPEN(true, "", "ARTICOLI");
        auto& area = workspace().currentArea();
        for (std::uint32_t recno : c.deleted) {
            area.goTo(recno);
            DBDEL();
        }
        DBAPP();
        const std::uint32_t fresh = area.recno();
        EXPECT_EQ(NEXTCODE(), c.expected);
        EXPECT_EQ(area.recno(), fresh);
        EXPECT_TRUE(area.isFileLocked());
        EXPECT_TRUE(area.isRecordLocked(fresh));
        EXPECT_EQ(NEXTCODE(false), c.expected);
        EXPECT_FALSE(area.isFileLocked());
        EXPECT_TRUE(area.lockedRecords().empty());
        DBCLOSE();
    }
}

TEST_F(TableAccess, AppendLeavesBlankRecordCurrentLockedUnderFileLock)
{
    makeTable({"         1"});
    DBOPEN(true, "", "ARTICOLI", "ART");
    auto& area = workspace().currentArea();
    EXPECT_EQ(area.alias(), "ART");
    DBAPP();
    EXPECT_EQ(area.recno(), 2u);
    EXPECT_EQ(code(area), std::string(10, ' '));
    EXPECT_TRUE(area.isFileLocked());
    EXPECT_TRUE(area.isRecordLocked(2));
}

TEST_F(TableAccess, DeleteMovesToFollowingRecordAndReleasesLocks)
{
    makeTable({"         1", "         2", "         3"});
    DBOPEN(true, "", "ARTICOLI");
    auto& area = workspace().currentArea();
    area.goTo(2);
    DBDEL();
    EXPECT_EQ(area.recno(), 3u);
    EXPECT_FALSE(area.isFileLocked());
    DBDEL();
    EXPECT_TRUE(area.eof());
    DBDEL(); // at the end: nothing
    EXPECT_EQ(area.countVisible(), 1u);
    area.goTop();
    EXPECT_EQ(code(area), "         1");
}

TEST_F(TableAccess, DelrecAsksAndDeletesOnlyWhenConfirmed)
{
    makeTable({"         1", "         2"});
    DBOPEN(true, "", "ARTICOLI");
    auto& area = workspace().currentArea();
    area.goTop();
    {
        bora::test::ScriptedUser user;
        user.expectMessage("Confermi la cancellazione?", QMessageBox::Cancel);
        EXPECT_FALSE(DELREC());
        user.expectMessage("Confermi la cancellazione?", QMessageBox::Ok);
        EXPECT_TRUE(DELREC());
    }
    EXPECT_EQ(code(area), "         2");
    EXPECT_EQ(area.countVisible(), 1u);
    area.goBottom();
    area.skip(1);
    bora::test::ScriptedUser silent; // at the end of the table nothing is asked
    EXPECT_FALSE(DELREC());
}

TEST_F(TableAccess, CloseDeletesViewIndexAndKeepsCurrentArea)
{
    makeTable({});
    makeTable({}, "ALTRA");
    DBOPEN(true, "", "ARTICOLI");
    DBOPEN(true, "", "ALTRA");
    EXPECT_EQ(workspace().currentNumber(), 2);
    EXPECT_EQ(GETNEWALIAS(), "ALIAS003");
    std::ofstream(viewIndexFile(1)) << "x";
    std::ofstream(viewIndexFile(2)) << "x";
    DBCLOSE("articoli");
    EXPECT_EQ(workspace().currentNumber(), 2);
    EXPECT_FALSE(std::filesystem::exists(viewIndexFile(1)));
    EXPECT_TRUE(std::filesystem::exists(viewIndexFile(2)));
    EXPECT_EQ(GETNEWALIAS(), "ALIAS001");
    DBCLOSE("NONE"); // not open: nothing
    DBCLOSE();
    EXPECT_FALSE(std::filesystem::exists(viewIndexFile(2)));
    EXPECT_EQ(viewIndexFile(12), "\x7FVIEW12.NTX");
}

TEST_F(TableAccess, MissingTableIsAnErrorForTheCallersRecovery)
{
    int osCode = 0;
    try {
        DBOPEN(true, "", "NONE");
    } catch (const bora::Error& error) {
        osCode = error.info().osCode;
    }
    EXPECT_EQ(osCode, bora::oscode::kFileNotFound);
}

TEST_F(TableAccess, NewFileNamesAreDatedAndDistinct)
{
    const std::string a = GETNEWFNAME();
    const std::string b = GETNEWFNAME();
    EXPECT_NE(a, b);
    const std::regex shape("\x7F([0-9]{8})([1-9][0-9]{0,6}|0)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(a, m, shape)) << a;
    EXPECT_EQ(m[1].str(), QDate::currentDate().toString("yyyyMMdd").toStdString());
}

TEST_F(TableAccess, SaveRecordCodesNewRecordsAndRecallsEditedOnes)
{
    makeTable({"         7"});
    DBOPEN(true, "", "ARTICOLI");
    auto& area = workspace().currentArea();
    ASSERT_TRUE(saveRecord(true, [](auto& a) { a.putField("NOME", bora::Value(std::string("VITE"))); }));
    EXPECT_EQ(code(area), "         8");
    EXPECT_EQ(area.fieldValue("NOME").text().substr(0, 4), "VITE");
    EXPECT_FALSE(area.isFileLocked());
    EXPECT_TRUE(area.lockedRecords().empty());

    area.goTo(1);
    DBDEL();
    area.goTo(1);
    ASSERT_TRUE(saveRecord(false, [](auto& a) { a.putField("NOME", bora::Value(std::string("DADO"))); }));
    EXPECT_FALSE(area.deleted());
    EXPECT_EQ(area.countVisible(), 2u);
    EXPECT_TRUE(area.lockedRecords().empty());
}

TEST_F(TableAccess, CountsAndDuplicatesFollowTheFirstIndexWithinTheScope)
{
    makeTable({"         1", "         2", "         3", "         4"});
    DBOPEN(true, "", "ARTICOLI");
    auto& area = workspace().currentArea();
    const char* names[] = {"vite", "dado", "VITONE", "bullone"};
    for (area.goTop(); !area.eof(); area.skip()) {
        DBLOCK(true);
        area.putField("NOME", bora::Value(std::string(names[area.recno() - 1])));
        area.commit();
    }
    area.unlockAll();
    orderSet(area).create("ARTNOME.NTX", "UPPER( FIELD -> nome )");
    orderSet(area).create("ARTCOD.NTX", "FIELD -> codice");
    DBCLOSE();

    DBOPEN(true, "", "ARTICOLI");
    ORDADD("artnome");   // ".NTX" added, upper-cased
    ORDADD("artcod.ntx");
    auto& again = workspace().currentArea();
    dbf::cdx::OrderSet& orders = orderSet(again);
    ASSERT_EQ(orders.count(), 2);
    EXPECT_EQ(orders.controlling(), 1);
    EXPECT_EQ(TOTREC(), 4.0);

    // The count takes the scope of the controlling order and applies it to the first index.
    orders.setScope(bora::Value(std::string("VIT")), bora::Value(std::string("VIT")));
    EXPECT_EQ(TOTREC(), 2.0);
    EXPECT_EQ(TOTREC(false), 2.0);
    orders.setControlling(2); // no scope: every key of the first index counts
    EXPECT_EQ(TOTREC(), 4.0);
    EXPECT_EQ(TOTREC(false), 4.0);
    EXPECT_TRUE(orders.order(1).topScope().has_value()); // the first index keeps its own scope
    again.goTo(4);
    EXPECT_TRUE(ISDUP("vit"));     // a shorter key matches the beginning
    EXPECT_TRUE(ISDUP("BULLONE"));  // outside the scope, still found
    EXPECT_FALSE(ISDUP("CHIODO"));
    EXPECT_EQ(again.recno(), 4u);
    EXPECT_EQ(orders.controlling(), 2);
    EXPECT_TRUE(orders.order(1).topScope().has_value());
}

TEST_F(TableAccess, SecondWorkstationInTheSameProcess)
{
    makeTable({"         1", "         2"});
    DBOPEN(true, "", "ARTICOLI");
    auto& mine = workspace().currentArea();
    {
        dbf::workspace::Workspace other;
        WorkspaceScope scope(other);
        DBOPEN(true, "", "ARTICOLI");
        auto& theirs = workspace().currentArea();
        EXPECT_NE(&theirs, &mine);
        orderSet(theirs).create("ARTCOD.NTX", "FIELD -> codice");
        theirs.goTo(1);
        DBLOCK(true);
        EXPECT_FALSE(mine.lockRecord(1));
        EXPECT_TRUE(mine.lockRecord(2));
        EXPECT_FALSE(mine.lockFile());
    } // the other workstation's orders go with its workspace
    EXPECT_EQ(&workspace().currentArea(), &mine);
    EXPECT_TRUE(mine.lockFile());
}

} // namespace
} // namespace bora::data
