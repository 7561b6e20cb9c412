// SPDX-License-Identifier: MIT
// Workstations killed (SIGKILL) at seeded random moments while they append, rewrite, delete,
// pack and rebuild: after each kill the next start must find every index equal to its table,
// read by byte-level readers, and every record as committed before the kill with its own memo
// (a record whose write the kill cut is wholly old or wholly new).
#include "crash_fixture.h"
#include "raw_archive.h"

#include "dbf/cdx/index_agreement.h"
#include "dbf/cdx/order_set.h"
#include "dbf/support/temp_dir.h"
#include "dbf/table/dbf_table.h"
#include "dbf/table/record_journal.h"
#include "dbf/workspace/workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace bora::dbf::crash {
namespace {

void buildIndexes(workspace::Workspace& ws, const std::string& dir)
{
    workspace::WorkArea& area = ws.open(dir + "/T", {.alias = "T", .shared = false});
    {
        cdx::OrderSet orders(ws, area);
        for (const IndexDef& index : kCrashIndexes)
            orders.create(dir + "/" + index.file, index.key, index.condition);
    }
    ws.closeAll();
}

// What the archive check does at start-up for this table: a half-done pack finished or
// discarded, then every index that is missing or disagrees with the table rebuilt.
int nextStart(const std::string& dir)
{
    int rebuilt = 0;
    (void)table::replayRecordJournals(dir + "/T.DBF");
    (void)table::finishInterruptedPack(dir + "/T.DBF");
    for (const IndexDef& index : kCrashIndexes) {
        const std::string path = dir + "/" + index.file;
        if (std::filesystem::exists(path) && cdx::indexAgreesWithTable(path, dir + "/T.DBF"))
            continue;
        workspace::Workspace ws;
        buildIndexes(ws, dir);
        ++rebuilt;
        break;  // both files are built again
    }
    return rebuilt;
}

// Runs the child until the kill; returns what it printed.
std::string runAndKill(const std::string& dir, std::uint32_t firstCode, std::uint32_t seed, std::chrono::microseconds after)
{
    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string code = std::to_string(firstCode), seedText = std::to_string(seed);
    char* argv[] = {const_cast<char*>(BORA_CRASH_CHILD), const_cast<char*>(dir.c_str()), const_cast<char*>(code.c_str()),
                    const_cast<char*>(seedText.c_str()), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, BORA_CRASH_CHILD, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0)
        throw std::runtime_error("cannot start the child");
    std::this_thread::sleep_for(after);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << status;
    return text;
}

std::string trimmed(std::string s)
{
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST(CrashSafety, KilledWritersLeaveAnArchiveThatTheNextStartFindsWhole)
{
    dbf::testing::TempDir temp;
    const std::string dir = temp.path().string();
    {
        workspace::Workspace ws;
        ws.createTable(dir + "/T", crashFields());
        buildIndexes(ws, dir);
    }
    const char* env = std::getenv("BORA_CRASH_KILLS");
    const int kills = env ? std::atoi(env) : 200;
    std::mt19937 random(20261213);  // the moments of the kills, the same on every run
    std::set<std::uint32_t> committed, deleted, deleting;
    std::map<std::uint32_t, std::uint32_t> version;  // code -> its committed version
    int rebuilds = 0;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const std::uint32_t firstCode = static_cast<std::uint32_t>(kill) * 100000u;
        const auto after = std::chrono::microseconds(2000 + random() % 60000);
        std::istringstream lines(runAndKill(dir, firstCode, random(), after));
        char what;
        std::uint32_t code, v;
        std::map<std::uint32_t, std::uint32_t> rewriting;  // code -> the version being written at the kill
        while (lines >> what >> code >> v) {
            if (what == 'r')
                rewriting[code] = v;
            else if (what == 'R') {
                version[code] = v;
                rewriting.erase(code);
            } else if (what == 'C')
                committed.insert(code);
            else if (what == 'd')
                deleting.insert(code);
            else if (what == 'D')
                deleted.insert(code);
        }
        const int rebuiltNow = nextStart(dir);
        rebuilds += rebuiltNow;

        const std::vector<RawRecord> records = readRawTable(dir + "/T.DBF", dir + "/T.DBT");
        std::map<std::uint32_t, std::uint32_t> liveAt;  // code -> record number
        std::map<std::string, std::vector<std::pair<std::string, std::uint32_t>>> expected;
        for (std::uint32_t r = 1; r <= records.size(); ++r) {
            const RawRecord& rec = records[r - 1];
            // A blank record is an append whose fields were not written yet when the kill came.
            const bool blank = trimmed(rec.fields.at("CODICE")).empty();
            const auto c = blank ? 0u : static_cast<std::uint32_t>(std::stoul(rec.fields.at("CODICE")));
            ASSERT_EQ(rec.fields.at("NOTE"), blank ? "" : memoText(c)) << "record " << r << " shows another record's memo";
            // Only what was committed: the last committed version of the name, or the one whose
            // write the kill cut (wholly written or not at all), never a mix of the two.
            const std::optional<std::uint32_t> onDisk = blank ? std::optional<std::uint32_t>(0) : nameVersion(c, trimmed(rec.fields.at("NOME")));
            ASSERT_TRUE(onDisk) << "record " << r << " is torn: \"" << rec.fields.at("NOME") << "\"";
            if (!blank && *onDisk != version[c]) {
                ASSERT_TRUE(rewriting.count(c) && rewriting[c] == *onDisk)
                    << "record " << r << " holds version " << *onDisk << " of code " << c << ", committed " << version[c];
                version[c] = *onDisk;  // the cut write was whole: what the next writer starts from
            }
            if (rec.deleted)
                continue;
            ASSERT_TRUE(blank || liveAt.emplace(c, r).second) << "code " << c << " appears twice";
            expected["CODE.NTX"].emplace_back(rec.fields.at("CODICE"), r);
            expected["NAME.NTX"].emplace_back(upper(rec.fields.at("NOME")), r);
        }
        for (std::uint32_t c : committed) {
            if (deleted.count(c)) {
                ASSERT_EQ(liveAt.count(c), 0u) << "deleted code " << c << " is back";
            } else if (!deleting.count(c)) {
                ASSERT_EQ(liveAt.count(c), 1u) << "committed code " << c << " is lost";
            }
        }
        for (const IndexDef& index : kCrashIndexes) {
            auto& want = expected[index.file];
            std::sort(want.begin(), want.end());
            ASSERT_EQ(readRawIndex(dir + "/" + index.file), want)
                << index.file << " differs from its table of " << records.size() << " records"
                << (rebuiltNow ? " (rebuilt at this start)" : "");
        }
    }
    // The kills must have met the writers in the middle of their work now and then.
    EXPECT_GT(rebuilds, 0);
    EXPECT_GT(deleted.size(), 0u);
    EXPECT_GT(std::count_if(version.begin(), version.end(), [](const auto& v) { return v.second > 1; }), 0);
}

}  // namespace
}  // namespace bora::dbf::crash
