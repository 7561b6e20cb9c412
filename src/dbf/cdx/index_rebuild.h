// SPDX-License-Identifier: MIT
// Rebuilding the index files of tables one after the other, as maintenance does: each table is
// read once for all its files, and the files are sorted and written by a pool of threads while
// the caller goes on to the next table.
#pragma once

#include "dbf/workspace/workspace.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bora::dbf::cdx {

class IndexRebuild {
public:
    struct File {
        std::string path;
        std::string keyExpr;  // as written, "FIELD ->" included
        std::string forExpr;  // empty: every record
    };

    // threads: 0 = one per processor; 1 = everything in the calling thread.
    explicit IndexRebuild(unsigned threads = 0);
    // Waits for the files still being written; their errors are dropped (finish reports them).
    ~IndexRebuild();
    IndexRebuild(const IndexRebuild&) = delete;
    IndexRebuild& operator=(const IndexRebuild&) = delete;

    // Reads every record of the area's table once, in the calling thread, taking each file's
    // key where its condition holds, then hands the files to the pool. Returns the table's
    // ticket for wait(). The table must stay open, and unchanged, until wait() returns.
    // Throws bora::Error: an expression that does not compile or evaluate, a read error.
    [[nodiscard]] std::size_t table(workspace::Workspace& workspace, workspace::WorkArea& area,
                                    const std::vector<File>& files);
    // Waits until the files of that table are written; throws the first error among them.
    void wait(std::size_t ticket);
    // Waits for every table; throws the first error of any.
    void finish();

    unsigned threads() const { return m_threads; }

private:
    struct Ticket {
        std::size_t pending = 0;
        std::exception_ptr error;
    };
    void run(std::size_t ticket, std::function<void()> job);
    void work();

    unsigned m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<std::pair<std::size_t, std::function<void()>>> m_queue;
    std::deque<Ticket> m_tickets;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

}  // namespace bora::dbf::cdx
