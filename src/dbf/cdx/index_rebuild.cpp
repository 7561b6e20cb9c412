// SPDX-License-Identifier: MIT
// IndexRebuild: one read of each table for all its keys, then sorting and writing on the pool.
#include "dbf/cdx/index_rebuild.h"

#include "dbf/cdx/cdx_builder.h"
#include "dbf/cdx/cdx_header.h"
#include "dbf/cdx/direct_key.h"
#include "dbf/cdx/order.h"
#include "dbf/cdx/record_environment.h"
#include "dbf/expr/expression.h"

#include <memory>
#include <optional>

namespace bora::dbf::cdx {

// hardware_concurrency() may return 0, hence the max; workers start only for more than one thread,
// otherwise run() does each job in the calling thread.
IndexRebuild::IndexRebuild(unsigned threads) : m_threads(threads ? threads : std::max(1u, std::thread::hardware_concurrency()))
{
    if (m_threads > 1)
        for (unsigned i = 0; i < m_threads; ++i)
            m_workers.emplace_back([this] { work(); });
}

IndexRebuild::~IndexRebuild()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock so that no worker misses it between checking the predicate and going
        // to sleep.
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

void IndexRebuild::work()
{
    for (;;) {
        std::pair<std::size_t, std::function<void()>> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // A worker leaves only when the queue is empty, so jobs queued before destruction are
            // still written.
            if (m_queue.empty())
                return;  // stopping with nothing left to write
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        std::exception_ptr error;
        try {
            job.second();
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(m_mutex);
            Ticket& ticket = m_tickets[job.first];
            // Only the first error of a ticket is kept; later ones are dropped.
            if (error && !ticket.error)
                ticket.error = error;
            // Updated under the lock that wait() checks its predicate under, so a waiter sees the
            // count drop.
            --ticket.pending;
        }
        m_done.notify_all();
    }
}

void IndexRebuild::run(std::size_t ticket, std::function<void()> job)
{
    // Without workers, pending never rises above 0, so wait() returns at once and rethrows any
    // error kept here.
    if (m_workers.empty()) {
        try {
            job();
        } catch (...) {
            if (!m_tickets[ticket].error)
                m_tickets[ticket].error = std::current_exception();
        }
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        // Counted under the same lock as the queueing, so wait() cannot see 0 while this job is
        // queued or running.
        ++m_tickets[ticket].pending;
        m_queue.emplace_back(ticket, std::move(job));
    }
    m_wake.notify_one();
}

std::size_t IndexRebuild::table(workspace::Workspace& workspace, workspace::WorkArea& area, const std::vector<File>& files)
{
    struct Target {
        std::string path;
        expr::Expression key;
        std::optional<expr::Expression> condition;
        std::shared_ptr<CdxBuilder> builder;
    };
    area.commit();
    RecordEnvironment env(workspace, area);
    std::vector<Target> targets;
    for (const File& file : files) {
        expr::Expression key = expr::Expression::compile(file.keyExpr, &env);
        std::optional<expr::Expression> condition;
        if (!file.forExpr.empty())
            condition = expr::Expression::compile(file.forExpr, &env);
        // Fixes each tag's kind and key length by evaluating its key once over a fresh record,
        // before any real record is read.
        const KeyShape shape = keyShapeOf(key, env);
        TagSpec spec{tagNameOfPath(file.path), storedExpressionText(file.keyExpr), storedExpressionText(file.forExpr),
                     static_cast<std::uint16_t>(shape.length), shape.kind, false, false};
        targets.push_back({file.path, std::move(key), std::move(condition), std::make_shared<CdxBuilder>(spec)});
    }
    table::DbfTable& table = area.table();
    const std::uint32_t records = table.recordCount();
    for (Target& t : targets) {
        if (m_threads > 1)
            t.builder->setSortThreads(1);  // the pool's threads already sort files side by side
        t.builder->reserve(records);
        t.builder->setTableRecords(records);
        t.builder->setTableState(table.stamp());
    }
    // Each BuildKeys refers to its target's expressions, so targets must not grow from here on.
    std::vector<BuildKeys> keys;
    keys.reserve(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const TagSpec& spec = targets[i].builder->spec();
        keys.emplace_back(env, targets[i].key, files[i].keyExpr, targets[i].condition ? &*targets[i].condition : nullptr,
                          files[i].forExpr, spec.kind, spec.keyLen);
    }
    table::RecordBuffer buffer(table.header().recordLength);
    std::string keyBytes;
    {
        table::TablePass pass(table, records);
        // Records are numbered from 1; each one is read once and offered to every file, and
        // keyBytes is reused for every key.
        for (std::uint32_t recno = 1; recno <= records; ++recno) {
            table.readRecord(recno, buffer);
            for (std::size_t i = 0; i < targets.size(); ++i)
                if (keys[i].take(table, buffer, recno, keyBytes))
                    targets[i].builder->add(keyBytes, recno);
        }
    }
    // A ticket is made only after the pass has succeeded, so a pass that throws leaves no ticket
    // behind.
    std::size_t ticket;
    {
        std::lock_guard lock(m_mutex);
        ticket = m_tickets.size();
        m_tickets.emplace_back();
    }
    const io::FileOpener opener = workspace.opener();
    for (Target& t : targets)
        run(ticket, [builder = t.builder, path = t.path, opener] { builder->write(path, opener); });
    return ticket;
}

void IndexRebuild::wait(std::size_t ticket)
{
    std::exception_ptr error;
    {
        std::unique_lock lock(m_mutex);
        // at() throws std::out_of_range for a ticket that table() never returned.
        m_done.wait(lock, [&] { return m_tickets.at(ticket).pending == 0; });
        error = m_tickets[ticket].error;
    }
    if (error)
        std::rethrow_exception(error);
}

void IndexRebuild::finish()
{
    std::size_t count;
    {
        std::lock_guard lock(m_mutex);
        // Only the tickets made before this point are waited for; the first ticket with an error
        // rethrows it, and the tickets after it are not waited for.
        count = m_tickets.size();
    }
    for (std::size_t i = 0; i < count; ++i)
        wait(i);
}

}  // namespace bora::dbf::cdx
