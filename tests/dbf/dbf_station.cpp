// SPDX-License-Identifier: MIT
// A second workstation for the concurrency tests: runs table commands read from stdin and
// answers each with one line on stdout. Every wait in it is bounded.
#include "core/error.h"
#include "dbf/workspace/workspace.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using bora::Error;
using bora::Value;
using bora::dbf::workspace::WorkArea;
using bora::dbf::workspace::Workspace;
using Clock = std::chrono::steady_clock;

// Upper bound on how long retry keeps trying before the command answers "timeout".
constexpr auto kRetryLimit = std::chrono::seconds(20);

// Formats an error as one parsable line: the generic code, the OS code and 1 or 0 for whether the
// error can default (that is, be retried).
std::string describe(const Error& e)
{
    return "error " + std::to_string(e.info().genCode) + " " + std::to_string(e.info().osCode) + " " +
           (e.info().canDefault ? "1" : "0");
}

// Retries an operation that may be refused for a while (the data layer's busy loop, bounded).
template <typename Try>
bool retry(Try attempt)
{
    // An attempt that returns false, or throws an Error that can default, is tried again every 200
    // µs until the deadline. Any other Error propagates to main, which reports it for that
    // command.
    const auto deadline = Clock::now() + kRetryLimit;
    while (Clock::now() < deadline) {
        try {
            if (attempt())
                return true;
        } catch (const Error& e) {
            if (!e.info().canDefault)
                throw;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// Appends count records named tag1..tagN, each under the append lock only.
std::string appendMany(WorkArea& area, int count, const std::string& tag)
{
    for (int i = 1; i <= count; ++i) {
        // append signals a refusal by throwing, so the lambda returns true whenever it does not
        // throw.
        if (!retry([&] { area.append(); return true; }))
            return "timeout";
        area.putField("NAME", Value(tag + std::to_string(i)));
        // Releasing the lock after each record lets other workstations interleave their appends
        // between ours.
        area.unlockAll();
    }
    return "ok";
}

// The DBAPP + NEXTCODE pattern: file lock, append, code = last code + 1, commit, unlock.
std::string nextCode(WorkArea& area)
{
    if (!retry([&] { return area.lockFile(); }))
        return "timeout";
    area.append();
    const std::uint32_t fresh = area.recno();
    long code = 0;
    // Scans backwards from the record before the new one until it finds a nonzero numeric NAME.
    // atol gives 0 for names like tag1, so those are skipped. For example, previous names "7" then
    // "x" produce 8; with no numeric name at all the code is 1.
    for (std::uint32_t recno = fresh - 1; recno > 0 && code == 0; --recno) {
        area.goTo(recno);
        code = std::atol(area.fieldValue("NAME").text().c_str());
    }
    area.goTo(fresh);
    area.putField("NAME", Value(std::to_string(code + 1)));
    area.unlockAll();
    return "ok " + std::to_string(code + 1);
}

std::string run(Workspace& ws, const std::string& line)
{
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "open") {
        std::string path, mode;
        in >> path >> mode;
        ws.open(path, {.alias = "T", .shared = mode == "shared"});
        return "ok";
    }
    // Every command other than open works on the current area, so open must come first.
    WorkArea& area = ws.currentArea();
    if (command == "lockrec") {
        std::uint32_t recno = 0;
        in >> recno;
        return area.lockRecord(recno) ? "true" : "false";
    }
    if (command == "lockfile")
        return area.lockFile() ? "true" : "false";
    if (command == "unlock") {
        area.unlockAll();
        return "ok";
    }
    if (command == "append") {
        area.append();
        return "ok " + std::to_string(area.recno());
    }
    // When the file lock is refused, nothing is appended; otherwise the lock stays held after the
    // append until an unlock command.
    if (command == "dbapp") {  // file lock first, as the data layer appends
        if (!area.lockFile())
            return "false";
        area.append();
        return "ok " + std::to_string(area.recno());
    }
    if (command == "put") {
        std::uint32_t recno = 0;
        std::string field, text;
        in >> recno >> field >> text;
        area.goTo(recno);
        area.putField(field, Value(text));
        // put commits straight away, so another workstation can read the value as soon as "ok" is
        // printed.
        area.commit();
        return "ok";
    }
    if (command == "appendmany") {
        int count = 0;
        std::string tag;
        in >> count >> tag;
        return appendMany(area, count, tag);
    }
    if (command == "nextcodes") {
        int count = 0;
        in >> count;
        std::string codes = "ok";
        for (int i = 0; i < count; ++i)
            codes += " " + nextCode(area).substr(3);
        return codes;
    }
    if (command == "close") {
        ws.closeAll();
        return "ok";
    }
    return "unknown command";
}

} // namespace

int main()
{
    Workspace ws;
    std::string line;
    // "ready" tells the driver the station is up; std::endl flushes every reply so the driver's
    // pipe sees it at once.
    std::cout << "ready" << std::endl;
    while (std::getline(std::cin, line)) {
        if (line == "quit")
            break;
        try {
            // Only Error is caught and reported per line; any other exception ends the station.
            std::cout << run(ws, line) << std::endl;
        } catch (const Error& e) {
            std::cout << describe(e) << std::endl;
        }
    }
    return 0;
}
