// SPDX-License-Identifier: MIT
// Timed run, by hand, of AGGMAGA: the stock of every row of an accompanying supplier invoice of
// 500 rows (500 products) moved at once, against 500 plain AGGMAG calls that move the same
// products by the same quantities (the yardstick: AGGMAGA within twice their time). Each is run
// 20 times, taking stock out and putting it back in turn; the best run of each is compared.
// Usage: aggmaga_bench (run from any folder: it works in a temporary folder).
#include "sample_documents.h"

#include "common/lookups/lookup_support.h"
#include "common/lookups/stock_movement.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema.h"
#include "data/schema/schema_names.h"
#include "dbf/workspace/deleted_switch.h"
#include "dbf/workspace/workspace.h"
#include "purchases/invoices/supplier_invoice_kind.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace bora;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRows = 500;
constexpr int kRuns = 20;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void open(std::string_view table, std::string_view alias, std::string_view index)
{
    data::DBOPEN(true, "", std::string(table), std::string(alias));
    data::ORDADD(std::string(index));
}

struct Row {
    std::string product, description, unit;
    double quantity;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    std::filesystem::current_path(folder.path().toStdString());
    dbf::workspace::setDeletedHidden(true);
    const auto& kind = purchases::invoices::kSupplierInvoices;
    bench::buildDocumentFolder(kind, 10, kRows);  // ten invoices of 500 rows: the first is moved
    if (!data::CREATEDB(data::kTables))
        return 1;
    data::CLOSEALL();
    open(data::tables::FORNITORI, common::lookup::kFornitoriAlias, data::indexes::FORNITORI);
    open(data::tables::LISTFOR, common::lookup::kListforAlias, data::indexes::LISTFOR);
    open(data::tables::MAGAZZINO, common::lookup::kMagazzinoAlias, data::indexes::MAGAZZINO);
    const std::string code = "         1";
    const std::string supplier = "CLIENTE 1";

    std::vector<Row> rows;
    {
        common::lookup::TemporaryTable table(kind.rowTable, kind.rowIndexes.front());
        common::lookup::restrictToKey(table.area(), code);
        for (; !table.area().eof(); table.area().skip(1))
            rows.push_back({common::lookup::textOf(table.area().fieldValue("PRODOTTO")),
                            common::lookup::textOf(table.area().fieldValue("DESCRIZ")),
                            common::lookup::textOf(table.area().fieldValue("UNITA")),
                            table.area().fieldValue("QUANTITA").number()});
    }
    // The first load creates the 500 products; every run after moves existing stock.
    purchases::invoices::AGGMAGA(code, true, supplier);

    double bestAggmaga = 1e300, bestPlain = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        const bool load = run % 2 == 1;
        auto start = Clock::now();
        purchases::invoices::AGGMAGA(code, load, supplier);
        bestAggmaga = std::min(bestAggmaga, millisecondsSince(start));
        start = Clock::now();
        for (const Row& row : rows)
            common::AGGMAG(row.product, row.description, row.unit, load ? row.quantity : -row.quantity);
        bestPlain = std::min(bestPlain, millisecondsSince(start));
    }
    std::printf("AGGMAGA of %d rows: %.1f ms; %d plain AGGMAG calls: %.1f ms; ratio %.2f (at most 2)\n", int(rows.size()),
                bestAggmaga, int(rows.size()), bestPlain, bestAggmaga / bestPlain);
    data::CLOSEALL();
    return bestAggmaga <= 2 * bestPlain ? 0 : 1;
}
