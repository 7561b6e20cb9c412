// SPDX-License-Identifier: MIT
// A locked rewrite as the program makes it: a shared table of 20,000 records of 300 bytes with
// two index files, lock a record, change a field, commit, unlock. One run changes a field that
// no key uses, one changes the name that a key is made of. Records are picked at random, so
// that a good share of them crosses a 4 KiB page.
//
//   dbf_rewrite_bench [--benchmark_repetitions=5]
//
// The figure to compare is the time per rewrite against the same program built without the
// record journal (an older build of this file).
#include "dbf/cdx/order_set.h"
#include "dbf/workspace/workspace.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <stdlib.h>

namespace {

using namespace bora;
using namespace bora::dbf;
namespace fs = std::filesystem;

constexpr std::uint32_t kRecords = 20'000;

std::vector<table::FieldDef> fields()
{
    return {{"CODICE", 'C', 10, 0}, {"RAGSOC", 'C', 100, 0}, {"INDIRIZZO", 'C', 100, 0}, {"CITTA", 'C', 40, 0},
            {"PROV", 'C', 18, 0},   {"IMPORTO", 'N', 12, 2}, {"QTA", 'N', 10, 0},        {"DATA", 'D', 8, 0},
            {"PAGATO", 'L', 1, 0}};
}

struct Folder {
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "bora-rewrite-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp");
        path = pattern;
        workspace::Workspace ws;
        ws.createTable(table(), fields());
        auto& area = ws.open(table(), {.shared = false});
        for (std::uint32_t i = 1; i <= kRecords; ++i) {
            area.append();
            area.putField(0, Value(std::to_string(i)));
            area.putField(1, Value("Cliente numero " + std::to_string(i)));
        }
        cdx::OrderSet orders(ws, area);
        orders.create(path + "/BCODE.NTX", "CODICE");
        orders.create(path + "/BNAME.NTX", "UPPER( RAGSOC )");
    }
    ~Folder() { fs::remove_all(path); }
    std::string table() const { return path + "/BENCH"; }
    std::string path;
};

void BM_LockedRewrite(benchmark::State& state)
{
    static Folder folder;
    const bool keyField = state.range(0) != 0;
    workspace::Workspace ws;
    auto& area = ws.open(folder.table(), {.shared = true});
    cdx::OrderSet& orders = cdx::OrderSet::of(ws, area);
    orders.add(folder.path + "/BCODE.NTX");
    orders.add(folder.path + "/BNAME.NTX");
    std::mt19937 random(7);
    std::uint32_t n = 0;
    for (auto _ : state) {
        area.goTo(1 + random() % kRecords);
        if (!area.lockRecord())
            state.SkipWithError("record lock refused");
        if (keyField)
            area.putField(1, Value("Cliente " + std::to_string(++n)));
        else
            area.putField(6, Value(static_cast<double>(++n % 1000)));
        area.commit();
        area.unlockAll();
    }
    state.counters["rewrites/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LockedRewrite)->Arg(0)->Arg(1)->ArgName("keyField")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
