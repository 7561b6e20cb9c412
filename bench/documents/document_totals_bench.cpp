// SPDX-License-Identifier: MIT
// Timed run, by hand: the totals of the 30 orders that one screen of the order list shows,
// computed from their rows, in a data folder of 100,000 orders with 5 rows each (the rows of
// an order scattered over the row table, as they are when orders grow over time). The list
// redraws a screen within one frame, 16 ms.
// Run from any folder: it works in a temporary folder and prints the times per screen.
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema.h"
#include "dbf/cdx/order_set.h"
#include "dbf/workspace/deleted_switch.h"
#include "dbf/workspace/workspace.h"
#include "sample_documents.h"
#include "sales/orders/order_kind.h"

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

constexpr long kOrders = 100000;
constexpr int kRowsPerOrder = 5;
constexpr int kScreenRows = 30;

// One screen of the list from key position top: the totals of each of its 30 orders.
double screen(dbf::cdx::OrderSet& orders, dbf::workspace::WorkArea& list, long top)
{
    double sum = 0.0;
    orders.goToKeyPosition(top);
    for (int i = 0; i < kScreenRows && !list.eof(); ++i, list.skip(1)) {
        double vat = 0.0, total = 0.0;
        sales::orders::IMPOORDC(list.fieldValue("CODICE").text(), vat, total);
        sum += total;
    }
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    dbf::workspace::setDeletedHidden(true);
    QTemporaryDir folder;
    std::filesystem::current_path(folder.path().toStdString());
    auto start = Clock::now();
    bench::buildOrderFolder(kOrders, kRowsPerOrder);
    std::printf("data folder of %ld orders and %ld rows built in %.1f s\n", kOrders, kOrders * kRowsPerOrder,
                std::chrono::duration<double>(Clock::now() - start).count());

    // As the order list opens it: shared, by year and number, then by code.
    const std::string table(data::tables::ORDICLI);
    data::DBOPEN(true, "", table, table, true, false);
    for (std::string_view index : sales::orders::kHeaderIndexes)
        data::ORDADD(std::string(index));
    auto& list = data::workspace().currentArea();
    auto& orders = data::orderSet(list);

    std::vector<double> times;
    double checksum = 0.0;
    for (long top = 1; top < kOrders; top += kOrders / 200) {
        start = Clock::now();
        checksum += screen(orders, list, top);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    double mean = 0.0;
    for (double t : times)
        mean += t / static_cast<double>(times.size());
    std::printf("totals of %d orders from their rows, %zu screens over the list: mean %.2f ms, median %.2f ms, "
                "worst %.2f ms (frame budget 16 ms, mean/budget %.2f)\n",
                kScreenRows, times.size(), mean, times[times.size() / 2], times.back(), mean / 16.0);
    std::printf("(checksum %.2f)\n", checksum);
    data::CLOSEALL();
    return 0;
}
