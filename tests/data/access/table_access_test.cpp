// SPDX-License-Identifier: MIT
// Table operations of one workstation: codes, deletion, aliases, names, the write protocol.
#include "data/access/table_access.h"

#include "core/error_policy.h"
#include "data/access/current_workspace.h"
#include "data/access/data_folder.h"
#include "data/access/lock_wait.h"
#include "data/access/opened_tables.h"
#include "data/access/orders.h"
#include "core/error.h"
#include "kit/messages/popmsg.h"
#include "support/scripted_user.h"

#include <QDate>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <regex>
#include <source_location>
#include <unistd.h>

namespace bora::data {
namespace {

using TableAccess = test::DataFolder;

std::string code(dbf::workspace::WorkArea& area)
{
    return area.fieldValue("CODICE").text();
}

// Returns the ErrorInfo of a bora::Error that the action throws, or a default ErrorInfo if the
// action returns normally; any other exception type passes through.
bora::ErrorInfo errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const bora::Error& error) {
        return error.info();
    }
    return {};
}

TEST_F(TableAccess, NextCodeFollowsLastCodedRecordDeletedOrNot)
{
    // codes gives the record contents in record order, and deleted gives 1-based record numbers to
    // delete before the append; each case rebuilds ARTICOLI through makeTable.
    const struct {
        const char* name;
        std::initializer_list<const char*> codes;
        std::vector<std::uint32_t> deleted;
        const char* expected;
    } cases[] = {
        {"empty table", {}, {}, "         1"},
        {"blank codes only", {"", ""}, {}, "         1"},
        {"last coded record", {"         1", "        41", ""}, {}, "        42"},
        {"a deleted last record keeps its code taken", {"         1", "         2", "         3"}, {3}, "         4"},
        {"deleted records all count", {"         1", "         2", "         3"}, {2, 3}, "         4"},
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
        // NEXTCODE runs on the blank appended record. For codes 1, 41 and a blank one, the last
        // coded record holds 41, so the result is 42, right-aligned in ten characters; deleted
        // records still count.
        DBAPP();
        // fresh keeps the appended record's number, to show that NEXTCODE returns to it after its
        // scan.
        const std::uint32_t fresh = area.recno();
        // Called with no argument, NEXTCODE leaves the file lock and the fresh record's lock in
        // place; called with false, it releases both, as the checks after the second call show.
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
    // With one record already present, the append gives record 2, filled with blanks across the
    // ten characters of the field, with both the file lock and the record lock held.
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
    // Deleting record 2 moves to record 3 and frees the locks; deleting record 3 leaves the area
    // at eof, where a third DBDEL does nothing, so only record 1 stays visible.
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
        // The scripted answers come in order: Cancel makes DELREC return false with nothing
        // deleted, then Ok deletes record 1 and moves to record 2.
        bora::test::ScriptedUser user;
        user.expectMessage("Confermi la cancellazione?", QMessageBox::Cancel);
        EXPECT_FALSE(DELREC());
        user.expectMessage("Confermi la cancellazione?", QMessageBox::Ok);
        EXPECT_TRUE(DELREC());
    }
    EXPECT_EQ(code(area), "         2");
    EXPECT_EQ(area.countVisible(), 1u);
    area.goBottom();
    // goBottom and then skip(1) move past the last record to eof.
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
    // Each DBOPEN takes the next area number, so ALTRA becomes area 2 and the current area.
    EXPECT_EQ(workspace().currentNumber(), 2);
    // The proposed alias follows a free area number: 3 while areas 1 and 2 are in use, 1 once area
    // 1 is closed.
    EXPECT_EQ(GETNEWALIAS(), "ALIAS003");
    std::ofstream(viewIndexFile(1)) << "x";
    std::ofstream(viewIndexFile(2)) << "x";
    // The alias matches regardless of case, and closing an area that is not current leaves area 2
    // current.
    DBCLOSE("articoli");
    EXPECT_EQ(workspace().currentNumber(), 2);
    EXPECT_FALSE(std::filesystem::exists(viewIndexFile(1)));
    EXPECT_TRUE(std::filesystem::exists(viewIndexFile(2)));
    EXPECT_EQ(GETNEWALIAS(), "ALIAS001");
    DBCLOSE("NONE"); // not open: nothing
    // With no name, DBCLOSE closes the current area and removes its view index file.
    DBCLOSE();
    EXPECT_FALSE(std::filesystem::exists(viewIndexFile(2)));
    // The view index name holds the process id and the area number, so two processes sharing one
    // folder get distinct names.
    EXPECT_EQ(viewIndexFile(12), "\x7FVIEW" + std::to_string(::getpid()) + "_12.NTX");
}

TEST_F(TableAccess, MissingTableIsAnErrorForTheCallersRecovery)
{
    const struct {
        const char* table;
        int osCode;
        const char* message;
    } cases[] = {
        {"NONE", bora::oscode::kFileNotFound, "Impossibile aprire il file NONE.DBF."},
        {"NOFOLDER/NONE", bora::oscode::kPathNotFound, "Percorso NOFOLDER/NONE.DBF non trovato."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // errorOf catches the ErrorInfo, and decideError with an empty second argument turns it
        // into the user message checked below.
        const bora::ErrorInfo info = errorOf([&] { DBOPEN(true, "", c.table); });
        EXPECT_EQ(info.osCode, c.osCode);
        // A missing file and a missing folder give different OS codes and different messages, each
        // naming the table with .DBF added.
        EXPECT_EQ(bora::decideError(info, {}).message, c.message);
    }
}

// Program routines that issue table operations, as a module's window does; each notes where.
std::source_location g_call;
// Each routine stores its source location on the same line as its table operation, so the test can
// compare it with the place that the error report names.
void openMissingTable() { g_call = std::source_location::current(); DBOPEN(true, "", "NONE"); }
void addMissingIndex() { g_call = std::source_location::current(); ORDADD("NOINDEX"); }
void lockWithoutTable() { g_call = std::source_location::current(); DBLOCK(true); }
// The same through the opened tables of a piece of work: the routine is still the one named.
void openMissingAmongOpened() { OpenedTables opened; g_call = std::source_location::current(); opened.open("NONE", {}, {}); }
void addMissingIndexAmongOpened() { OpenedTables opened; g_call = std::source_location::current(); opened.open("ARTICOLI", {}, "NOINDEX"); }
void openMissingExclusive() { OpenedTables opened; g_call = std::source_location::current(); opened.openExclusive("NONE"); }

TEST_F(TableAccess, ErrorReportNamesTheRoutineThatIssuedTheTableOperation)
{
    makeTable({"         1"});
    const struct {
        const char* name;
        void (*routine)();
    } cases[] = {
        {"open", openMissingTable},
        {"index", addMissingIndex},
        {"lock", lockWithoutTable},
        {"opened", openMissingAmongOpened},
        {"opened index", addMissingIndexAmongOpened},
        {"opened exclusive", openMissingExclusive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every area is closed first, so lockWithoutTable finds no table; only the index case
        // needs ARTICOLI open, so that ORDADD fails on the missing index and not on the table.
        workspace().closeAll();
        if (c.routine == addMissingIndex)
            DBOPEN(true, "", "ARTICOLI");
        std::string technical;
        try {
            c.routine();
        } catch (const bora::Error& error) {
            // The technical text must end with ";Function: <routine>  Line: <n>", with two spaces
            // before Line, built from g_call.
            technical = bora::ERRORMESSAGE(error);
        }
        EXPECT_TRUE(technical.ends_with(";Function: " + bora::routineName(g_call.function_name()) +
                                        "  Line: " + std::to_string(g_call.line())))
            << technical;
    }
}

TEST_F(TableAccess, IndexFilesStayWithTheAreaInTheNaturalOrder)
{
    makeTable({"         1", "         2"});
    DBOPEN(true, "", "ARTICOLI");
    auto& area = workspace().currentArea();
    // The two index files are created, closed and attached again with ORDADD in this order, so
    // ARTNOME is order 1 and ARTCOD is order 2.
    orderSet(area).create("ARTNOME.NTX", "UPPER( FIELD -> nome )");
    orderSet(area).create("ARTCOD.NTX", "FIELD -> codice");
    DBCLOSE();

    DBOPEN(true, "", "ARTICOLI");
    ORDADD("ARTNOME");
    ORDADD("ARTCOD");
    auto& again = workspace().currentArea();
    // Order 0 is the natural record order.
    orderSet(again).setControlling(0);
    EXPECT_EQ(TOTREC(), 2.0); // the title of a list in the natural order
    again.goTo(1);
    // With saveRecord(false, ...), the callback edits the current record; the count of attached
    // indexes and the controlling order must stay the same, and ISDUP still finds DADO in the name
    // index.
    ASSERT_TRUE(saveRecord(false, [](auto& a) { a.putField("NOME", bora::Value(std::string("DADO"))); }));
    EXPECT_EQ(orderSet(again).count(), 2);
    EXPECT_EQ(orderSet(again).controlling(), 0);
    EXPECT_TRUE(ISDUP("DADO")); // the write reached the name index

    // An error inside NEXTCODE's switch to the natural order leaves the index order in place.
    orderSet(again).setControlling(1);
    // SENZA has no CODICE field, so NEXTCODE throws while it switches to the natural order; the
    // checks below show that the index stays attached and is still the area's navigation order.
    workspace().createTable("SENZA", {{"NOME", 'C', 10, 0}});
    DBOPEN(true, "", "SENZA");
    auto& uncoded = workspace().currentArea();
    orderSet(uncoded).create("SENZA.NTX", "FIELD -> nome");
    DBAPP();
    EXPECT_THROW((void)NEXTCODE(), bora::Error); // no CODICE field
    // Releases the file lock and the record lock taken by DBAPP.
    uncoded.unlockAll();
    EXPECT_EQ(orderSet(uncoded).count(), 1);
    EXPECT_EQ(uncoded.order(), static_cast<dbf::workspace::NavigationOrder*>(&orderSet(uncoded)));
}

// Another workstation holds a record lock; the clock and the sleep are the test's own.
TEST_F(TableAccess, LockWaitBacksOffThenShowsTheBusyBoxAfterThreeSilentSeconds)
{
    makeTable({"         1"});
    // A second Workspace in the same process plays the other workstation and holds the lock on
    // record 1.
    dbf::workspace::Workspace other;
    auto& holder = other.open("ARTICOLI");
    holder.goTo(1);
    ASSERT_TRUE(holder.lockRecord());
    // Bound: should the wait not use the installed sleep, the lock goes after 10 s anyway.
    QTimer release;
    release.setSingleShot(true);
    QObject::connect(&release, &QTimer::timeout, [&] { holder.unlockAll(); });
    release.start(10000);

    // The fake clock starts at the epoch and moves on only by the pauses that the wait asks for;
    // the sleep hook notes the elapsed time when the wait box first shows and frees the lock once
    // 5 s have passed.
    const WaitClock::time_point start{};
    std::chrono::milliseconds elapsed{0};
    std::vector<std::chrono::milliseconds> pauses;
    std::optional<std::chrono::milliseconds> boxShownAt;
    const WaitTiming previous = setWaitTiming({[&] { return start + elapsed; },
                                               [&](std::chrono::milliseconds pause) {
                                                   if (!boxShownAt && kit::waitBox())
                                                       boxShownAt = elapsed;
                                                   pauses.push_back(pause);
                                                   elapsed += pause;
                                                   if (elapsed >= std::chrono::seconds(5))
                                                       holder.unlockAll();
                                               }});
    DBOPEN(true, "", "ARTICOLI");
    workspace().currentArea().goTo(1);
    // DBLOCK blocks until the holder lets go; the previous timing is put back afterwards so that
    // later code uses the real clock and sleep.
    DBLOCK(true);
    setWaitTiming(previous);

    using std::chrono::milliseconds;
    // The back-off runs 1, 2, 5, 10, 20, 50 and 100 ms, then 100 ms each time. The first seven add
    // up to 188 ms, so the sleeps start at 188, 288, … 2988 and 3088 ms; the box is first seen at
    // 3088, inside [3000, 3100).
    ASSERT_GE(pauses.size(), 7u);
    EXPECT_EQ(std::vector<milliseconds>(pauses.begin(), pauses.begin() + 7),
              (std::vector<milliseconds>{milliseconds(1), milliseconds(2), milliseconds(5), milliseconds(10),
                                         milliseconds(20), milliseconds(50), milliseconds(100)}));
    EXPECT_TRUE(std::all_of(pauses.begin() + 7, pauses.end(), [](milliseconds p) { return p == milliseconds(100); }));
    ASSERT_TRUE(boxShownAt.has_value());
    EXPECT_GE(*boxShownAt, std::chrono::seconds(3));
    EXPECT_LT(*boxShownAt, std::chrono::milliseconds(3100));
    EXPECT_GE(elapsed, std::chrono::seconds(5));
    // After the holder unlocks, the waiting DBLOCK gets record 1 and the wait box is closed.
    EXPECT_TRUE(workspace().currentArea().isRecordLocked(1));
    EXPECT_EQ(kit::waitBox(), nullptr);
}

TEST_F(TableAccess, NewFileNamesAreDatedAndDistinct)
{
    const std::string a = GETNEWFNAME();
    const std::string b = GETNEWFNAME();
    EXPECT_NE(a, b);
    // After a fixed first character comes an eight-digit date and then a counter with no leading
    // zero; only the date is compared with today.
    const std::regex shape("\x7F([0-9]{8})([1-9][0-9]{0,6}|0)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(a, m, shape)) << a;
    EXPECT_EQ(m[1].str(), QDate::currentDate().toString("yyyyMMdd").toStdString());
}

TEST_F(TableAccess, SaveRecordCodesNewRecordsAndNeverQuietlyRecallsEditedOnes)
{
    makeTable({"         7"});
    DBOPEN(true, "", "ARTICOLI");
    auto& area = workspace().currentArea();
    const auto name = [](const char* text) {
        return [text](auto& a) { a.putField("NOME", bora::Value(std::string(text))); };
    };
    // With true, saveRecord treats the record as new: it appends, gives it the next code (8 after
    // 7), writes NOME and releases every lock.
    ASSERT_TRUE(saveRecord(true, name("VITE")));
    EXPECT_EQ(code(area), "         8");
    EXPECT_EQ(area.fieldValue("NOME").text().substr(0, 4), "VITE");
    EXPECT_FALSE(area.isFileLocked());
    EXPECT_TRUE(area.lockedRecords().empty());

    // Deleted meanwhile and nothing allows it back: refused with a message, still deleted.
    area.goTo(1);
    // Record 1 is deleted before the edit; saveRecord(false) with no further arguments refuses
    // with the kDeletedMeanwhile message and leaves the record deleted with no locks.
    DBDEL();
    area.goTo(1);
    {
        bora::test::ScriptedUser user;
        user.expectMessage(QString::fromStdString(std::string(kDeletedMeanwhile)), QMessageBox::Ok);
        EXPECT_FALSE(saveRecord(false, name("DADO")));
    }
    EXPECT_TRUE(area.deleted());
    EXPECT_TRUE(area.lockedRecords().empty());
    EXPECT_FALSE(area.isFileLocked());

    // The add's checks refuse it: nothing written.
    int checked = 0;
    // With the third argument true, the fourth is a check that is called once while the file is
    // locked; returning false means nothing is written and the record stays deleted.
    EXPECT_FALSE(saveRecord(false, name("DADO"), true, [&](auto& a) {
        ++checked;
        EXPECT_TRUE(a.isFileLocked()); // the checks run under the table lock
        return false;
    }));
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(area.deleted());
    EXPECT_FALSE(area.isFileLocked());

    // They agree: the record comes back with its own code, which no live record holds.
    ASSERT_TRUE(saveRecord(false, name("DADO"), true, [](auto&) { return true; }));
    // Brought back, record 1 keeps code 7 because no live record holds it, which gives two visible
    // records.
    EXPECT_FALSE(area.deleted());
    EXPECT_EQ(code(area), "         7");
    EXPECT_EQ(area.countVisible(), 2u);
    EXPECT_TRUE(area.lockedRecords().empty());
}

// A table written while the codes of deleted records were given again can hold a deleted record
// whose code a live one has taken: brought back, it receives a new code.
TEST_F(TableAccess, RestoredRecordWhoseCodeIsTakenReceivesANewOne)
{
    // Records 2 and 3 share code 2. Record 2 is deleted and restored, and because record 3 now
    // holds code 2 it gets 3, the next code after it.
    makeTable({"         1", "         2", "         2"});
    DBOPEN(true, "", "ARTICOLI");
    auto& area = workspace().currentArea();
    area.goTo(2);
    DBDEL();
    area.goTo(2);
    ASSERT_TRUE(saveRecord(false, [](auto&) {}, true, [](auto&) { return true; }));
    EXPECT_EQ(area.recno(), 2u);
    EXPECT_EQ(code(area), "         3");
    EXPECT_FALSE(area.deleted());
}

TEST_F(TableAccess, CountsAndDuplicatesFollowTheFirstIndexWithinTheScope)
{
    makeTable({"         1", "         2", "         3", "         4"});
    DBOPEN(true, "", "ARTICOLI");
    auto& area = workspace().currentArea();
    const char* names[] = {"vite", "dado", "VITONE", "bullone"};
    // Writes a name in mixed case into each record under a record lock; the name is picked by
    // record number minus one.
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
    // ORDADD takes lower case, with or without .NTX; the first file attached becomes order 1 and
    // the controlling order.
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
    // With ARTCOD controlling and no scope on it, TOTREC counts all four keys of the first index,
    // while order 1 keeps its own scope.
    orders.setControlling(2); // no scope: every key of the first index counts
    EXPECT_EQ(TOTREC(), 4.0);
    EXPECT_EQ(TOTREC(false), 4.0);
    EXPECT_TRUE(orders.order(1).topScope().has_value()); // the first index keeps its own scope
    again.goTo(4);
    // ISDUP searches the first index by prefix and ignores its scope; lower-case input still
    // matches the upper-cased key. The record number and the controlling order are restored
    // afterwards.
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
        // Until the block ends, WorkspaceScope makes other the current workspace, so DBOPEN and
        // DBLOCK inside act on it.
        WorkspaceScope scope(other);
        DBOPEN(true, "", "ARTICOLI");
        auto& theirs = workspace().currentArea();
        EXPECT_NE(&theirs, &mine);
        orderSet(theirs).create("ARTCOD.NTX", "FIELD -> codice");
        theirs.goTo(1);
        DBLOCK(true);
        // The other workstation's lock on record 1 blocks mine on that record and on the whole
        // file, but not on record 2.
        EXPECT_FALSE(mine.lockRecord(1));
        EXPECT_TRUE(mine.lockRecord(2));
        EXPECT_FALSE(mine.lockFile());
    } // the other workstation's orders go with its workspace
    // Leaving the scope brings back the first workspace; once the other workspace is gone, the
    // file lock succeeds.
    EXPECT_EQ(&workspace().currentArea(), &mine);
    EXPECT_TRUE(mine.lockFile());
}

} // namespace
} // namespace bora::data
