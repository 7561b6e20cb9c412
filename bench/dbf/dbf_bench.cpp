// SPDX-License-Identifier: MIT
// Table engine timings on a 300-byte record: append 1,000,000 records, sequential scan,
// random goto, and pack with 10% of the records deleted.
#include "dbf/workspace/workspace.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <stdlib.h>

namespace {

using namespace bora;
using namespace bora::dbf;
namespace fs = std::filesystem;

// Every benchmark here assumes this count: the table built by BM_Append or ensureTable holds
// exactly this many records, and the pack check depends on it.
constexpr std::uint32_t kRecords = 1'000'000;

// 1 + 10 + 100 + 100 + 40 + 18 + 12 + 10 + 8 + 1 = 300 bytes.
std::vector<table::FieldDef> fields()
{
    // fillRecord writes fields by position, so the order here fixes the indexes: 0 is CODICE, 1
    // RAGSOC, 5 IMPORTO and 7 DATA.
    return {{"CODICE", 'C', 10, 0}, {"RAGSOC", 'C', 100, 0}, {"INDIRIZZO", 'C', 100, 0}, {"CITTA", 'C', 40, 0},
            {"PROV", 'C', 18, 0},   {"IMPORTO", 'N', 12, 2}, {"QTA", 'N', 10, 0},        {"DATA", 'D', 8, 0},
            {"PAGATO", 'L', 1, 0}};
}

const std::string& folder()
{
    // The lambda runs once, on the first call, and every benchmark reuses the folder it makes.
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the created path.
    static const std::string path = [] {
        std::string pattern = (fs::temp_directory_path() / "bora-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp");
        return pattern;
    }();
    return path;
}

// The path has no extension; the engine's data file appears beside it as BENCH.DBF, which is the
// name ensureTable checks for.
std::string tablePath() { return folder() + "/BENCH"; }

void fillRecord(workspace::WorkArea& area, std::uint32_t i)
{
    area.putField(0, Value(std::to_string(i)));
    area.putField(1, Value("Cliente numero " + std::to_string(i)));
    // IMPORTO holds i hundredths, so record 1234 stores 12.34; the sequential scan sums this
    // field.
    area.putField(5, Value(i * 0.01));
    // Dates cycle through 9000 consecutive days from Julian day 2451545, so record 9001 gets the
    // same date as record 1.
    area.putField(7, Value(Date::fromJulianDay(2451545 + static_cast<std::int32_t>(i % 9000))));
}

// The table of BM_Append, made here when that benchmark was filtered out.
void ensureTable()
{
    // A completed BM_Append leaves the full table behind, and then this skips building it a second
    // time.
    if (fs::exists(tablePath() + ".DBF"))
        return;
    workspace::Workspace ws;
    ws.createTable(tablePath(), fields());
    auto& area = ws.open(tablePath(), {.shared = false});
    for (std::uint32_t i = 1; i <= kRecords; ++i) {
        area.append();
        fillRecord(area, i);
    }
}

void BM_Append(benchmark::State& state)
{
    // Arg 0 opens the table exclusive and arg 1 opens it shared, which measures what the append
    // and record locks cost.
    const bool shared = state.range(0) != 0;
    for (auto _ : state) {
        workspace::Workspace ws;
        // Each iteration recreates the table over the previous one, and later benchmarks read what
        // the last iteration wrote.
        ws.createTable(tablePath(), fields());
        auto& area = ws.open(tablePath(), {.shared = shared});
        for (std::uint32_t i = 1; i <= kRecords; ++i) {
            area.append();  // shared: append lock, record lock on the new record
            fillRecord(area, i);
        }
        area.commit();
    }
    state.counters["records/s"] = benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Append)->Arg(0)->Arg(1)->ArgName("shared")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SequentialScan(benchmark::State& state)
{
    ensureTable();
    workspace::Workspace ws;
    // The table is opened once, before the timed loop, so only the scan itself is timed.
    auto& area = ws.open(tablePath(), {.shared = state.range(0) != 0});
    for (auto _ : state) {
        double total = 0;
        for (area.goTop(); !area.eof(); area.skip())
            total += area.fieldValue(5).number();
        benchmark::DoNotOptimize(total);
    }
    state.counters["records/s"] = benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SequentialScan)->Arg(0)->Arg(1)->ArgName("shared")->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RandomGoto(benchmark::State& state)
{
    ensureTable();
    constexpr int kGotos = 200'000;
    workspace::Workspace ws;
    auto& area = ws.open(tablePath(), {.shared = state.range(0) != 0});
    // The seed is fixed, so the shared and exclusive runs goto the same sequence of records.
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::uint32_t> pick(1, kRecords);
    for (auto _ : state) {
        for (int i = 0; i < kGotos; ++i) {
            area.goTo(pick(random));
            benchmark::DoNotOptimize(area.fieldValue(0));
        }
    }
    state.counters["gotos/s"] = benchmark::Counter(kGotos, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RandomGoto)->Arg(0)->Arg(1)->ArgName("shared")->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PackTenPercentDeleted(benchmark::State& state)
{
    ensureTable();
    for (auto _ : state) {
        state.PauseTiming();
        // Deleting on a copy keeps the main table whole for other runs. Copying and deleting
        // happen while timing is paused, so only pack is timed.
        fs::copy_file(tablePath() + ".DBF", folder() + "/PACKED.DBF", fs::copy_options::overwrite_existing);
        workspace::Workspace ws;
        auto& area = ws.open(folder() + "/PACKED", {.shared = false});
        // This deletes records 10, 20, up to 1,000,000, which is 100,000 records, so 900,000 must
        // remain after the pack.
        for (std::uint32_t r = 10; r <= kRecords; r += 10) {
            area.goTo(r);
            area.deleteRecord();
        }
        state.ResumeTiming();
        area.pack();
        if (area.recordCount() != kRecords - kRecords / 10)
            state.SkipWithError("wrong count after pack");
    }
}
BENCHMARK(BM_PackTenPercentDeleted)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // This runs after all benchmarks and removes the table and its packed copy. If no benchmark
    // ran, folder() creates the folder here just to delete it.
    fs::remove_all(folder());
    return 0;
}
