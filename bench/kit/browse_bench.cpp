// SPDX-License-Identifier: MIT
// The browse grid over a table of 1,000,000 records: the first screen, a jump to a record found
// by a search, and scrolling a page, none of which may read the whole table.
#include "kit/browse/browse_model.h"

#include "dbf/workspace/workspace.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <array>
#include <cstdio>
#include <filesystem>

namespace {

using bora::dbf::workspace::WorkArea;
using bora::kit::BrowseCell;
using bora::kit::BrowseColumn;
using bora::kit::BrowseModel;

constexpr std::uint32_t kRecords = 1'000'000;

BrowseCell nameCell(WorkArea& area) { return {area.fieldValue(0).text()}; }
BrowseCell codeCell(WorkArea& area) { return {area.fieldValue(1).text()}; }

constexpr std::array<BrowseColumn, 2> kColumns{{
    {"Codice", 80, Qt::AlignLeft, &codeCell},
    {"Ragione sociale", 200, Qt::AlignLeft, &nameCell},
}};

// One table of kRecords records, built once in the temporary folder and removed at exit.
struct BigTable {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "bora_browse_bench";
    bora::dbf::workspace::Workspace workspace;
    WorkArea* area = nullptr;

    BigTable()
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string path = workspace.createTable((dir / "CLIENTI.DBF").string(),
            {{"RAGSOC1", 'C', 40, 0, 0}, {"CODICE", 'C', 8, 0, 0}});
        area = &workspace.open(path, {.alias = "CLIENTI", .shared = false});
        char code[16];
        for (std::uint32_t i = 1; i <= kRecords; ++i) {
            std::snprintf(code, sizeof code, "%08u", i);
            area->append();
            area->putField(0, bora::Value(std::string("CLIENTE ") + code));
            area->putField(1, bora::Value(std::string(code)));
        }
        area->commit();
    }
    ~BigTable()
    {
        workspace.closeAll();
        std::filesystem::remove_all(dir);
    }
};

BigTable& bigTable()
{
    static BigTable table;
    return table;
}

void BM_FirstScreen(benchmark::State& state)
{
    WorkArea& area = *bigTable().area;
    for (auto _ : state) {
        BrowseModel model(area, kColumns);
        model.fetchMore({});
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond);

void BM_JumpToFoundRecord(benchmark::State& state)
{
    WorkArea& area = *bigTable().area;
    BrowseModel model(area, kColumns);
    std::uint32_t recno = 900'000;
    for (auto _ : state) {
        model.anchorAt(recno);
        benchmark::DoNotOptimize(model.rowOf(recno));
        recno = recno == 900'000 ? 500'000 : 900'000;
    }
}
BENCHMARK(BM_JumpToFoundRecord)->Unit(benchmark::kMillisecond);

void BM_ScrollOnePageUp(benchmark::State& state)
{
    WorkArea& area = *bigTable().area;
    BrowseModel model(area, kColumns);
    model.anchorAt(kRecords);
    for (auto _ : state)
        benchmark::DoNotOptimize(model.fetchBefore());
}
BENCHMARK(BM_ScrollOnePageUp)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bigTable();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
