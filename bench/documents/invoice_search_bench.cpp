// SPDX-License-Identifier: MIT
// Timed run, by hand: the "Scadenze:" search of the invoice list (the overdue invoices: unpaid,
// due date today or earlier, SCADENZA computed from each invoice's payment terms) over 100,000
// invoices, as the list runs it (the view set, its keys counted for the title), against one plain scan of FATTCLI reading the fields the search reads: the ratio
// search / scan (target at most 1.5); and the condition alone tested on every invoice without
// building the view, which tells the due dates' share from the view index's. Payment terms cycle through "Rimessa diretta" and
// "30/60/90 giorni data fattura FM"; every third invoice is paid.
// Run from any folder: it works in a temporary folder.
#include "sample_documents.h"

#include "common/lookups/expression_functions.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "data/views/views.h"
#include "dbf/workspace/deleted_switch.h"
#include "dbf/workspace/workspace.h"
#include "sales/invoices/invoice_kind.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace bora;
using Clock = std::chrono::steady_clock;

namespace {

constexpr long kInvoices = 100000;

double millisecondsOf(const std::function<void()>& run)
{
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The payment terms and paid flags of the folder's invoices, written in one exclusive pass.
void setPayments()
{
    static const char* const terms[] = {"Rimessa diretta", "30 giorni data fattura FM", "60 giorni data fattura FM",
                                        "90 giorni data fattura FM"};
    auto& ws = data::workspace();
    auto& area = ws.open(std::string(data::tables::FATTCLI), {"", false, false});
    for (std::uint32_t n = 1; n <= area.recordCount(); ++n) {
        area.goTo(n);
        area.putField(data::fields::PAGAMENTO, Value(terms[n % 4]));
        if (n % 3 == 0) {
            area.putField(data::fields::PAGATO, Value(true));
            area.putField(data::fields::DATAPAG, area.fieldValue(data::fields::DATA));
        }
    }
    area.commit();
    ws.close(area.number());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    dbf::workspace::setDeletedHidden(true);
    common::registerLookupFunctions();
    QTemporaryDir folder;
    std::filesystem::current_path(folder.path().toStdString());
    bench::buildDocumentFolder(sales::invoices::kInvoices, kInvoices, 1);
    setPayments();

    // The list as the invoice window opens it, in year-and-number order.
    const std::string table(data::tables::FATTCLI);
    data::DBOPEN(true, "", table, table, true, false);
    data::ORDADD(std::string(data::indexes::FATTCLI));
    auto& list = data::workspace().currentArea();
    // The search's text as the dialog writes it (upper-cased).
    const std::string condition = "!FIELD -> PAGATO .AND. DATE() >= SCADENZA()";
    std::vector<double> scans, searches, tests;
    std::uint64_t found = 0;
    double checksum = 0;
    for (int i = 0; i < 5; ++i) {
        scans.push_back(millisecondsOf([&] {
            data::DBOPEN(true, "", table, "SCAN", true, false);
            auto& scan = data::workspace().currentArea();
            for (scan.goTop(); !scan.eof(); scan.skip(1))
                checksum += static_cast<double>(scan.fieldValue(data::fields::PAGATO).logical()) +
                            scan.fieldValue(data::fields::DATA).date().julianDay() +
                            static_cast<double>(scan.fieldValue(data::fields::PAGAMENTO).text().size());
            data::DBCLOSE("SCAN");
            data::workspace().select(list.number());
        }));
        tests.push_back(millisecondsOf([&] {
            // The condition alone, tested on every invoice in one pass, with no view built.
            data::DBOPEN(true, "", table, "TEST", true, false);
            auto& scan = data::workspace().currentArea();
            const data::ViewCondition overdue = data::viewCondition(condition);
            std::uint64_t count = 0;
            for (scan.goTop(); !scan.eof(); scan.skip(1))
                count += overdue();
            checksum += static_cast<double>(count);
            data::DBCLOSE("TEST");
            data::workspace().select(list.number());
        }));
        searches.push_back(millisecondsOf([&] {
            data::DBSETVIEW(nullptr, condition, {}, true);
            found = data::orderSet(list).keyCount();  // the list's title counts the view's keys
        }));
        data::DBCLEARVIEW();
    }
    const double scan = median(scans), search = median(searches), test = median(tests);
    std::printf("the condition alone tested on every invoice (no view built): median %.1f ms; ratio test/scan %.2f\n",
                test, test / scan);
    std::printf("\"Scadenze:\" search over %ld invoices (%llu overdue): median %.1f ms; plain scan of FATTCLI: median "
                "%.1f ms; ratio search/scan %.2f (target 1.5)\n(checksum %.0f)\n",
                kInvoices, static_cast<unsigned long long>(found), search, scan, search / scan, checksum);
    data::CLOSEALL();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    return 0;
}
