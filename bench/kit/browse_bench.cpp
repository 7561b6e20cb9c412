// SPDX-License-Identifier: MIT
// The browse grid over a table of 1,000,000 records in the order of an index: the first screen, a
// jump to a record found by a search, and the scroll bar dragged to the end and to the middle,
// none of which may read the whole table.
#include "kit/browse/browse_model.h"

#include "dbf/cdx/order_set.h"
#include "dbf/workspace/workspace.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using bora::dbf::workspace::WorkArea;
using bora::kit::BrowseCell;
using bora::kit::BrowseColumn;
using bora::kit::BrowseModel;

constexpr std::uint32_t kRecords = 1'000'000;
constexpr int kScreenRows = 25;

BrowseCell nameCell(WorkArea& area) { return {area.fieldValue(0).text()}; }
BrowseCell codeCell(WorkArea& area) { return {area.fieldValue(1).text()}; }

const std::vector<BrowseColumn> kColumns{
    {"Codice", 80, Qt::AlignLeft, &codeCell},
    {"Ragione sociale", 200, Qt::AlignLeft, &nameCell},
};

// One table of kRecords records with an index on the name, built once in the temporary folder
// and removed at exit.
struct BigTable {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "bora_browse_bench";
    bora::dbf::workspace::Workspace workspace;
    WorkArea* area = nullptr;
    std::unique_ptr<bora::dbf::cdx::OrderSet> orders;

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
        orders = std::make_unique<bora::dbf::cdx::OrderSet>(workspace, *area);
        orders->create((dir / "CLIENTI.NTX").string(), "UPPER( FIELD -> ragsoc1 )");
        area->goTop();
    }
    ~BigTable()
    {
        orders.reset();
        workspace.closeAll();
        std::filesystem::remove_all(dir);
    }
};

BigTable& bigTable()
{
    static BigTable table;
    return table;
}

// The rows a screen shows from row `top` on, with their cells (a row's cells are formatted when
// first asked for).
void readScreen(const BrowseModel& model, int top)
{
    for (int row = top; row < top + kScreenRows && row < model.rowCount(); ++row)
        benchmark::DoNotOptimize(model.data(model.index(row, 1)));
}

void BM_FirstScreen(benchmark::State& state)
{
    WorkArea& area = *bigTable().area;
    for (auto _ : state) {
        area.goTop();
        BrowseModel model(area, kColumns);
        readScreen(model, model.reload());
    }
}
BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond);

void BM_JumpToFoundRecord(benchmark::State& state)
{
    WorkArea& area = *bigTable().area;
    BrowseModel model(area, kColumns);
    std::uint32_t recno = 900'000;
    for (auto _ : state) {
        area.goTo(recno);
        const int row = model.reload();
        readScreen(model, row - kScreenRows / 2);
        recno = recno == 900'000 ? 500'000 : 900'000;
    }
}
BENCHMARK(BM_JumpToFoundRecord)->Unit(benchmark::kMillisecond);

void BM_ScrollBarDragged(benchmark::State& state)
{
    WorkArea& area = *bigTable().area;
    area.goTop();
    BrowseModel model(area, kColumns);
    model.reload();
    const int tops[] = {model.rowCount() - kScreenRows, model.rowCount() / 2};
    int i = 0;
    for (auto _ : state) {
        readScreen(model, tops[i]);
        readScreen(model, 0);  // and back to the top, so that each drag reads afresh
        i = 1 - i;
    }
}
BENCHMARK(BM_ScrollBarDragged)->Unit(benchmark::kMillisecond);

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
