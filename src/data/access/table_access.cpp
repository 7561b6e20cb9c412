// SPDX-License-Identifier: MIT
// The table operations with their waiting rules: nothing here gives up on an open or a lock.
#include "data/access/table_access.h"

#include "data/access/busy_box.h"
#include "data/access/current_workspace.h"
#include "data/access/drive_checks.h"
#include "data/access/lock_wait.h"
#include "data/access/orders.h"
#include "data/schema/schema.h"
#include "data/schema/schema_names.h"
#include "core/ansi.h"
#include "core/call_site.h"
#include "core/error_handling.h"
#include "data/user/user_interface.h"

#include <QDate>
#include <QTime>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace bora::data {
namespace {

using dbf::workspace::WorkArea;

// True when the handler turns the error into a network error (another workstation's mode or
// append lock); the caller retries. Anything else is thrown on to the caller's recovery.
bool isNetworkError(const bora::Error& e)
{
    if (bora::decideError(e.info(), {}).outcome != bora::ErrorOutcome::NetworkError)
        return false;
    bora::setNetworkError(true);
    return true;
}

std::string busyText()
{
    return bora::ansi("Il sistema è momentaneamente occupato...");
}

// Runs attempt until it returns true: silently for 3 seconds, then behind the busy box, with the
// back-off pauses between attempts throughout.
template <class Attempt>
void retryBusy(Attempt attempt)
{
    const WaitClock::time_point start = waitNow();
    Backoff backoff;
    while (waitNow() - start < kSilentWait) {
        if (attempt())
            return;
        waitSleep(backoff.next());
    }
    BusyBox box;
    box.show(busyText());
    while (!attempt())
        pauseBetweenAttempts(backoff.next());
}

// Runs operation once: true when it succeeded (the network error state cleared again), false when
// another workstation held what it needs; any other error is thrown on.
template <class Operation>
bool attempt(Operation operation)
{
    try {
        operation();
        bora::setNetworkError(false);
        return true;
    } catch (const bora::Error& e) {
        if (!isNetworkError(e))
            throw;
        return false;
    }
}

bool tryOpen(bool newArea, const std::string& table, const dbf::workspace::OpenSpec& spec)
{
    return attempt([&] { workspace().open(table, spec, newArea); });
}

std::string codeText(long long code)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%10lld", code);
    return buffer;
}

// The leading number of a code, as VAL reads it: blanks, then digits; 0 when there are none.
long long codeValue(const std::string& text)
{
    long long value = 0;
    std::size_t i = text.find_first_not_of(' ');
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

} // namespace

namespace {

// A table of the data folder that is written shared keeps every index file it has up to date,
// whichever of them its opener added: a write opens the missing ones, or stops when it cannot.
// Exclusive openings (maintenance, upgrade) rebuild the index files after they write.
void requireEveryIndexFile(const std::string& table)
{
    const TableSpec* spec = std::filesystem::path(table).has_parent_path() ? nullptr : findTable(table);
    if (!spec || spec->indexes.empty())
        return;
    std::vector<std::string> files;
    for (const IndexSpec& index : spec->indexes)
        files.push_back(indexFileName(index.name));
    orderSet(workspace().currentArea()).requireIndexFiles(std::move(files));
}

} // namespace

void DBOPEN(bool newArea, std::string_view driver, const std::string& table, const std::string& alias, bool shared,
            bool readOnly, std::source_location where)
{
    const bora::ProgramCallSite site(where);
    (void)driver; // one table driver serves every table
    const dbf::workspace::OpenSpec spec{alias, shared, readOnly};
    const auto opened = [&] {
        if (shared && !readOnly)
            requireEveryIndexFile(table);
    };
    if (tryOpen(newArea, table, spec)) {
        opened();
        return;
    }
    // The busy box disables the active window while it is open.
    BusyBox box;
    if (shared)
        box.show("E' in corso un'operazione di sistema...");
    else
        box.show("Spegnere tutti i terminali...", "Attenzione");
    Backoff backoff;
    while (!tryOpen(newArea, table, spec))
        pauseBetweenAttempts(backoff.next());
    opened();
}

bool tryOpenExclusive(const std::string& table, const std::string& alias, std::source_location where)
{
    const bora::ProgramCallSite site(where);
    return tryOpen(true, table, {alias, false, false});
}

void DBCLOSE(const std::string& alias, std::source_location where)
{
    const bora::ProgramCallSite site(where);
    auto& ws = workspace();
    WorkArea* area = alias.empty() ? ws.current() : ws.area(alias);
    if (!area)
        return;
    const int number = area->number();
    ws.close(number);
    removeViewIndexFile(number);
}

void CLOSEALL()
{
    auto& ws = workspace();
    ws.closeAll();
    ws.select(1);
    removeRunViewFiles();
}

void DBLOCK(bool record, std::source_location where)
{
    const bora::ProgramCallSite site(where);
    WorkArea& area = workspace().currentArea();
    retryBusy([&] { return record ? area.lockRecord() : area.lockFile(); });
}

void DBAPP(std::source_location where)
{
    const bora::ProgramCallSite site(where);
    WorkArea& area = workspace().currentArea();
    DBLOCK(false);
    retryBusy([&] { return attempt([&] { area.append(); }); });
    DBLOCK(true);
}

void DBDEL(bool commit, std::source_location where)
{
    const bora::ProgramCallSite site(where);
    WorkArea& area = workspace().currentArea();
    if (area.eof())
        return;
    DBLOCK(false);
    const std::uint32_t current = area.recno();
    area.skip(1);
    const std::uint32_t following = area.eof() ? 0 : area.recno();
    area.goTo(current);
    area.deleteRecord(); // the engine writes the mark at once, so commit is always honoured
    (void)commit;
    if (following)
        area.goTo(following);
    else
        area.goTo(area.recordCount() + 1);
    area.unlockAll();
}

bool DELREC()
{
    WorkArea* area = workspace().current();
    if (!area || area->eof()) {
        user().beep(440);
        return false;
    }
    if (!user().question("Confermi la cancellazione?", UserInterface::Question::OkCancel) || ISPROTECTED(currentDrive()))
        return false;
    DBDEL();
    return true;
}

std::string NEXTCODE(bool lock, std::source_location where)
{
    const bora::ProgramCallSite site(where);
    WorkArea& area = workspace().currentArea();
    const std::uint32_t remembered = area.recno();
    if (lock)
        DBLOCK(false);
    // Records marked deleted count: a code comes back only once a pack has removed its record,
    // so a record brought back from deletion never meets a live record with its code.
    long long last = 0;
    for (std::uint32_t recno = area.recordCount(); recno >= 1; --recno) {
        area.goTo(recno);
        const std::string code = area.fieldValue(fields::CODICE).text();
        if (code.find_first_not_of(' ') != std::string::npos) {
            last = codeValue(code);
            break;
        }
    }
    area.goTo(remembered);
    if (lock)
        (void)area.lockRecord(); // granted at once under the file lock
    else
        area.unlockAll();
    return codeText(last + 1);
}

std::string GETNEWALIAS()
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "ALIAS%03d", workspace().lowestFreeArea());
    return buffer;
}

std::string GETNEWFNAME()
{
    static std::string last;
    for (;;) {
        const QDate today = QDate::currentDate();
        const int hundredths = QTime::currentTime().msecsSinceStartOfDay() / 10;
        std::string name = "\x7F" + today.toString("yyyyMMdd").toStdString() + std::to_string(hundredths);
        if (name != last) {
            last = name;
            return name;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void restoreDeletedRecord(WorkArea& area)
{
    const std::uint32_t recno = area.recno();
    const bool coded = area.fieldIndex(fields::CODICE).has_value();
    const std::string code = coded ? area.fieldValue(fields::CODICE).text() : std::string();
    bool taken = false;
    if (code.find_first_not_of(' ') != std::string::npos) {
        const std::uint32_t count = area.recordCount();
        for (std::uint32_t other = 1; other <= count && !taken; ++other) {
            if (other == recno)
                continue;
            area.goTo(other);
            taken = !area.deleted() && area.fieldValue(fields::CODICE).text() == code;
        }
        area.goTo(recno);
    }
    area.recall();
    if (taken)
        area.putField(fields::CODICE, bora::Value(NEXTCODE()));
}

namespace {

// Under the record lock the record turned out deleted: under the file lock, read afresh, it is
// brought back when restorable agrees. False: refused, every lock released.
bool restoreForSave(WorkArea& area, const RestoreCheck& restorable)
{
    DBLOCK(false);
    if (!area.deleted()) {
        DBLOCK(true);
        return true;
    }
    if (!restorable) {
        area.unlockAll();
        user().message(std::string(kDeletedMeanwhile));
        return false;
    }
    if (!restorable(area)) {
        area.unlockAll();
        return false;
    }
    DBLOCK(true);
    restoreDeletedRecord(area);
    return true;
}

} // namespace

bool saveRecord(bool isNew, const std::function<void(WorkArea&)>& assign, bool withCode,
                const RestoreCheck& restorable, std::source_location where)
{
    const bora::ProgramCallSite site(where);
    const std::string drive = currentDrive();
    if (ISPROTECTED(drive) || ISFULL(drive))
        return false;
    WorkArea& area = workspace().currentArea();
    if (isNew) {
        DBAPP();
        if (withCode)
            area.putField(fields::CODICE, bora::Value(NEXTCODE()));
    } else {
        DBLOCK(true);
        if (area.deleted() && !restoreForSave(area, restorable))
            return false;
    }
    assign(area);
    area.commit();
    area.skip(0);
    area.unlockAll();
    return true;
}

} // namespace bora::data
