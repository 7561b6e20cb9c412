// SPDX-License-Identifier: MIT
// Several processes appending to one indexed table while another one seeks and walks it.
#include "dbf/cdx/order_set.h"

#include "cdx_test_util.h"
#include "core/error.h"
#include "dbf/support/temp_dir.h"
#include "dbf/workspace/workspace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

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

TEST(OrderSetProcesses, AppendsOfOtherProcessesAreSeenInKeyOrder)
{
    TempDir dir;
    const Files f{dir.file("SHARED.DBF"), dir.file("SHNAME.NTX"), dir.file("SHNUM.NTX")};
    {
        Workspace ws;
        ws.createTable(f.table, {{"CLIENTE", 'C', 20, 0}, {"DATA", 'D', 8, 0}, {"NUMERO", 'N', 5, 0}});
        WorkArea& area = ws.open(f.table, {.shared = false});
        OrderSet orders(ws, area);
        orders.create(f.byName, "UPPER( FIELD -> cliente )");
        orders.create(f.byNumber, "STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )");
    }
    std::vector<pid_t> pids;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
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

    Workspace ws;
    WorkArea& area = ws.open(f.table, {.shared = true});
    OrderSet orders(ws, area);
    openOrders(orders, f);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::uint64_t seen = 0;
    while (seen < kWriters * kPerWriter && std::chrono::steady_clock::now() < deadline) {
        const std::uint64_t count = orders.keyCount();
        ASSERT_GE(count, seen);  // keys only ever arrive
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
    for (pid_t pid : pids) {
        int status = -1;
        for (int tries = 0; tries < 6000 && waitpid(pid, &status, WNOHANG) == 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (status == -1) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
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

}  // namespace
}  // namespace bora::dbf::cdx
