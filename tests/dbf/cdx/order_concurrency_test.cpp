// SPDX-License-Identifier: MIT
// Several processes appending to one indexed table while another one seeks and walks it.
#include "dbf/cdx/order_set.h"

#include "cdx_test_util.h"
#include "core/error.h"
#include "dbf/cdx/index_agreement.h"
#include "dbf/io/faulty_file.h"
#include "dbf/support/temp_dir.h"
#include "dbf/workspace/workspace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <csignal>
#include <stdexcept>
#include <thread>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bora::dbf::cdx {
namespace {

using dbf::testing::TempDir;
using workspace::WorkArea;
using workspace::Workspace;

constexpr int kWriters = 3;
constexpr int kPerWriter = 150;

std::string nameOf(int writer, int i) { return "W" + std::to_string(writer) + "N" + std::to_string(1000 + i); }

struct Files {
    std::string table, byName, byNumber;
};

void openOrders(OrderSet& orders, const Files& f)
{
    orders.add(f.byName);
    orders.add(f.byNumber);
}

// The exit status of a child, waited for at most a minute (then it is killed).
int reap(pid_t pid)
{
    int status = -1;
    for (int tries = 0; tries < 6000 && waitpid(pid, &status, WNOHANG) == 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (status == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void writeLine(int fd, const std::string& text)
{
    const std::string line = text + "\n";
    if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        throw std::runtime_error("pipe write failed");
}

// The next line from fd; empty when none comes within 30 seconds or the writer is gone.
std::string readLine(int fd)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string line;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return {};
        char c = 0;
        if (read(fd, &c, 1) != 1)
            return {};
        if (c == '\n')
            return line;
        line += c;
    }
}

// A workstation that appends one record, says "appended", and names it (commits) only when told
// the name; it then says "done".
struct HeldAppend {
    pid_t pid = -1;
    int toStation = -1;
    int fromStation = -1;
};

HeldAppend startHeldAppend(const std::string& table, const std::string& index)
{
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(down[1]);
        close(up[0]);
        int status = 3;
        try {
            Workspace ws;
            WorkArea& area = ws.open(table, {.shared = true});
            OrderSet orders(ws, area);
            orders.add(index);
            area.append();
            writeLine(up[1], "appended");
            const std::string name = readLine(down[0]);
            if (!name.empty()) {
                area.putField("CLIENTE", Value(name));
                area.commit();
                area.unlockAll();
                writeLine(up[1], "done");
                status = 0;
            }
        } catch (...) {
        }
        _exit(status);
    }
    close(down[0]);
    close(up[1]);
    return {pid, down[1], up[0]};
}

// One workstation: appends its records one by one, each under the append lock.
int writer(const Files& f, int w)
{
    Workspace ws;
    WorkArea& area = ws.open(f.table, {.shared = true});
    OrderSet orders(ws, area);
    openOrders(orders, f);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; i < kPerWriter; ++i) {
        for (;;) {
            try {
                area.append();
                break;
            } catch (const Error& e) {
                if (e.info().genCode != gencode::kAppendLock || std::chrono::steady_clock::now() > deadline)
                    return 2;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        area.putField("CLIENTE", Value(nameOf(w, i)));
        area.putField("NUMERO", Value(w * 1000 + i));
        area.putField("DATA", Value(*Date::fromYmd(2017, 1 + w, 1)));
        area.commit();
        area.unlockAll();
    }
    return 0;
}

// The shared table with its two indexes; fill writes records before any station opens it.
void createTable(const Files& f, const std::function<void(WorkArea&)>& fill = {})
{
    Workspace ws;
    ws.createTable(f.table, {{"CLIENTE", 'C', 20, 0}, {"DATA", 'D', 8, 0}, {"NUMERO", 'N', 5, 0}});
    WorkArea& area = ws.open(f.table, {.shared = false});
    OrderSet orders(ws, area);
    orders.create(f.byName, "UPPER( FIELD -> cliente )");
    orders.create(f.byNumber, "STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )");
    if (fill)
        fill(area);
}

// Starts the writing stations, one process each.
std::vector<pid_t> startWriters(const Files& f)
{
    std::vector<pid_t> pids;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = fork();
        if (pid < 0)
            throw std::runtime_error("fork failed");
        if (pid == 0) {
            int status = 3;
            try {
                status = writer(f, w);
            } catch (...) {
            }
            _exit(status);
        }
        pids.push_back(pid);
    }
    return pids;
}

TEST(OrderSetProcesses, AppendsOfOtherProcessesAreSeenInKeyOrder)
{
    TempDir dir;
    const Files f{dir.file("SHARED.DBF"), dir.file("SHNAME.NTX"), dir.file("SHNUM.NTX")};
    createTable(f);
    const std::vector<pid_t> pids = startWriters(f);

    Workspace ws;
    WorkArea& area = ws.open(f.table, {.shared = true});
    OrderSet orders(ws, area);
    openOrders(orders, f);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::uint64_t seen = 0;
    while (seen < kWriters * kPerWriter && std::chrono::steady_clock::now() < deadline) {
        const std::uint64_t count = orders.keyCount();
        ASSERT_GE(count, seen);  // records only arrive, each with one key (blank until committed)
        seen = count;
        std::string previous;
        for (area.goTop(); !area.eof(); area.skip()) {
            const std::string name = area.fieldValue("CLIENTE").text();
            ASSERT_LE(previous, name);
            previous = name;
        }
        // A record another process has finished is found by its key.
        if (orders.seek(Value(nameOf(1, 0)))) {
            EXPECT_EQ(area.fieldValue("NUMERO").number(), 1000);
        }
    }
    for (pid_t pid : pids)
        EXPECT_EQ(reap(pid), 0);
    // The stations moved the table's stamp on at once; each index keeps the last one all the same.
    EXPECT_TRUE(indexAgreesWithTable(f.byName, f.table));
    EXPECT_TRUE(indexAgreesWithTable(f.byNumber, f.table));
    EXPECT_EQ(orders.keyCount(1), std::uint64_t{kWriters * kPerWriter});
    EXPECT_EQ(orders.keyCount(2), std::uint64_t{kWriters * kPerWriter});
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kPerWriter; i += 37) {
            ASSERT_TRUE(orders.seek(Value(nameOf(w, i)))) << nameOf(w, i);
            EXPECT_EQ(area.fieldValue("NUMERO").number(), w * 1000 + i);
        }
    orders.setControlling(2);
    orders.setScope(Value("2017 1000"), Value("2017 1999"));
    EXPECT_EQ(orders.keyCount(), std::uint64_t{kPerWriter});
}

// A forward pass (a report over the order) reads the order in batches while other stations
// append: every record that stood before the pass is met once, wherever the appends land and
// however their commits move their keys between two batches.
TEST(OrderSetProcesses, ForwardPassMeetsEveryStandingRecordOnceWhileOthersAppend)
{
    TempDir dir;
    const Files f{dir.file("PASS.DBF"), dir.file("PASSNAME.NTX"), dir.file("PASSNUM.NTX")};
    std::uint32_t standing = 0;
    // Right after each name a writer will append: the appends land between standing records.
    createTable(f, [&](WorkArea& area) {
        for (int w = 0; w < kWriters; ++w)
            for (int i = 0; i < kPerWriter; ++i, ++standing) {
                area.append();
                area.putField("CLIENTE", Value(nameOf(w, i) + "S"));
                area.commit();
            }
    });
    const std::vector<pid_t> pids = startWriters(f);

    Workspace ws;
    WorkArea& area = ws.open(f.table, {.shared = true});
    OrderSet orders(ws, area);
    openOrders(orders, f);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int passes = 0;
    for (bool writing = true; writing && std::chrono::steady_clock::now() < deadline; ++passes) {
        writing = orders.keyCount() < standing + kWriters * kPerWriter;
        std::vector<int> met(standing + 1, 0);
        {
            workspace::ForwardPass pass(area);
            for (area.goTop(); !area.eof(); area.skip())
                if (area.recno() <= standing)
                    ++met[area.recno()];
        }
        for (std::uint32_t recno = 1; recno <= standing; ++recno)
            ASSERT_EQ(met[recno], 1) << "record " << recno << " in pass " << passes;
    }
    for (pid_t pid : pids)
        EXPECT_EQ(reap(pid), 0);
    EXPECT_GT(passes, 1);
}

// Another station's append enters the order under a blank key, and its commit moves the key to
// the record's value, here past the last key. The count is of one state of the order, however
// such commits fall between the index reads it makes: one lands before each index lock taken.
TEST(OrderSetProcesses, KeyCountIsOfOneStateWhileOthersCommit)
{
    TempDir dir;
    const std::string table = dir.file("HELD.DBF"), byName = dir.file("HELDNAME.NTX");
    {
        Workspace ws;
        ws.createTable(table, {{"CLIENTE", 'C', 20, 0}});
        WorkArea& area = ws.open(table, {.shared = false});
        OrderSet orders(ws, area);
        orders.create(byName, "UPPER( FIELD -> cliente )");
        for (const std::string name : {"BIANCHI", "CONTI", "DONATI"}) {
            area.append();
            area.putField("CLIENTE", Value(name));
            area.commit();
        }
    }
    const std::vector<std::string> names = {"MARINI", "NERI", "ZANETTI"};
    std::vector<HeldAppend> held;
    for (std::size_t i = 0; i < names.size(); ++i) {
        held.push_back(startHeldAppend(table, byName));
        ASSERT_EQ(readLine(held.back().fromStation), "appended");
    }

    auto plan = std::make_shared<io::FaultPlan>();
    plan->pathSuffix = "HELDNAME.NTX";
    Workspace ws(io::faultyOpener(plan));
    WorkArea& area = ws.open(table, {.shared = true});
    OrderSet orders(ws, area);
    orders.add(byName);
    EXPECT_EQ(orders.keyCount(), 6u);
    std::size_t committed = 0;
    const auto commitNext = [&] {
        writeLine(held[committed].toStation, names[committed]);
        if (readLine(held[committed].fromStation) != "done")
            throw std::runtime_error("the station did not commit");
        ++committed;
    };
    plan->beforeLock = [&] {
        if (committed < names.size())
            commitNext();
    };
    const std::uint64_t during = orders.keyCount();
    plan->beforeLock = nullptr;
    EXPECT_GE(committed, 1u);
    EXPECT_EQ(during, 6u);
    while (committed < names.size())
        commitNext();
    for (const HeldAppend& station : held) {
        EXPECT_EQ(reap(station.pid), 0);
        close(station.toStation);
        close(station.fromStation);
    }
    EXPECT_EQ(orders.keyCount(), 6u);
    std::vector<std::string> inOrder;
    for (area.goTop(); !area.eof(); area.skip()) {
        std::string name = area.fieldValue("CLIENTE").text();
        inOrder.push_back(name.erase(name.find_last_not_of(' ') + 1));
    }
    EXPECT_EQ(inOrder, (std::vector<std::string>{"BIANCHI", "CONTI", "DONATI", "MARINI", "NERI", "ZANETTI"}));
}

}  // namespace
}  // namespace bora::dbf::cdx
