// SPDX-License-Identifier: MIT
// Timed run, by hand, of the list windows of one document kind on real tables:
// 1. the list of 100,000 documents with 5 rows each, drawn by its grid screen after screen
//    (each drawn line sums its document's rows): the time of one screen of 30 lines against the
//    16 ms of a frame;
// 2. the list print of 10,000 documents with 5 rows each (each printed document summed afresh
//    from its rows, pages recorded for the preview) against a plain scan of the row table that
//    reads the same figures of every row once: the ratio print / scan (at most 3).
// Usage: document_windows_bench [orders|ddt|invoices|notes|supplierinvoices] (orders when not
// given).
// Run from any folder: it works in temporary folders (QT_QPA_PLATFORM=offscreen is fine).
// BENCH_ONLY=list or BENCH_ONLY=print runs one part; BENCH_PLAIN=1 draws the list without its amounts.
#include "sample_documents.h"

#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "dbf/workspace/area_guard.h"
#include "dbf/workspace/deleted_switch.h"
#include "kit/browse/twbrowse.h"
#include "kit/dialogs/modal.h"
#include "kit/print/preview_window.h"
#include "documents/document_amounts.h"
#include "purchases/invoices/supplier_invoice_kind.h"
#include "purchases/invoices/supplier_invoices.h"
#include "sales/credit_notes/credit_note_kind.h"
#include "sales/credit_notes/credit_notes.h"
#include "sales/delivery_notes/delivery_note_kind.h"
#include "sales/delivery_notes/delivery_notes.h"
#include "sales/invoices/invoice_kind.h"
#include "sales/invoices/invoices.h"
#include "sales/orders/order_kind.h"
#include "sales/orders/orders.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using namespace bora;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kScreenRows = 30;

// A kind under test: what it stores and the windows that show it.
struct KindUnderTest {
    std::string_view name;
    const documents::DocumentKind* kind;
    const app::DocumentWindows& (*windows)();
};

const KindUnderTest kKinds[] = {
    {"orders", &sales::orders::kOrders, &sales::orders::windows},
    {"ddt", &sales::delivery_notes::kDeliveryNotes, &sales::delivery_notes::windows},
    {"invoices", &sales::invoices::kInvoices, &sales::invoices::windows},
    {"notes", &sales::credit_notes::kCreditNotes, &sales::credit_notes::windows},
    {"supplierinvoices", &purchases::invoices::kSupplierInvoices, &purchases::invoices::windows},
};

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The processor time of this thread, which other programs' load does not stretch as it does the
// elapsed time.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

// The cells the grid formatted and the processor time its formatters took.
struct Formatting {
    long cells = 0;
    double milliseconds = 0;
};

// A screen's elapsed and processor milliseconds.
struct ScreenTimes {
    std::vector<double> elapsed;
    std::vector<double> processor;
};

// Closes the print preview at once: the print's work is done when the preview opens.
class ClosePreview : public kit::ModalUser {
public:
    void act(QDialog& dialog, const kit::ModalEvent& event) override
    {
        if (auto* preview = qobject_cast<kit::PreviewWindow*>(&dialog))
            pages = preview->pageCount();
        else
            std::printf("print: unexpected %s %s\n", qPrintable(event.name), qPrintable(event.text));
        dialog.reject();
    }
    int pages = 0;
    QString chooseFile(const kit::ModalEvent&) override { return {}; }
    void leftOpen(const kit::ModalEvent&) override {}
};

void openList(const documents::DocumentKind& kind)
{
    const std::string table(kind.headerTable);
    data::DBOPEN(true, "", table, table, true, false);
    for (std::string_view index : kind.headerIndexes)
        data::ORDADD(std::string(index));
}

void listScreens(const KindUnderTest& tested)
{
    QTemporaryDir folder;
    std::filesystem::current_path(folder.path().toStdString());
    auto start = Clock::now();
    bench::buildDocumentFolder(*tested.kind, 100000, 5);
    std::printf("list: folder of 100,000 %s and 500,000 rows built in %.1f s\n", tested.name.data(),
                millisecondsSince(start) / 1000);
    openList(*tested.kind);
    auto& area = data::workspace().currentArea();
    auto& orders = data::orderSet(area);

    // The same grid without the three amount columns tells what the totals add.
    // Each formatter also counts the cells it formats and the processor time they take.
    const auto columns = tested.windows().listSpec().columns;
    std::vector<kit::BrowseColumn> all(columns.begin(), columns.end());
    Formatting formatting;
    for (kit::BrowseColumn& column : all)
        column.formatter = [&formatting, format = column.formatter](dbf::workspace::WorkArea& area) {
            const double processor = threadMilliseconds();
            kit::BrowseCell cell = format(area);
            formatting.milliseconds += threadMilliseconds() - processor;
            ++formatting.cells;
            return cell;
        };
    const std::vector<kit::BrowseColumn> plain(all.begin(), all.begin() + 3);
    const bool withTotals = std::getenv("BENCH_PLAIN") == nullptr;
    QTableView view;
    view.resize(700, 400);
    view.show();
    kit::TWBrowse grid(view, area, withTotals ? all : std::span<const kit::BrowseColumn>(plain));
    std::printf("list: %s\n", withTotals ? "the list's columns" : "without the amount columns (BENCH_PLAIN)");
    const int rowHeight = view.verticalHeader()->defaultSectionSize();
    view.resize(700, view.horizontalHeader()->height() + rowHeight * kScreenRows + 2 * view.frameWidth() +
                         view.horizontalScrollBar()->sizeHint().height());
    QApplication::processEvents();

    // A jump: the grid reads the rows around the record afresh (its first page) and paints.
    ScreenTimes jumps;
    formatting = {};
    for (long top = 1; top < 100000; top += 100000 / 200) {
        orders.goToKeyPosition(top);
        start = Clock::now();
        const double processor = threadMilliseconds();
        grid.refreshCurrent();
        view.viewport()->repaint();
        jumps.elapsed.push_back(millisecondsSince(start));
        jumps.processor.push_back(threadMilliseconds() - processor);
    }
    const Formatting jumpFormatting = formatting;
    // Page down: the next screen, as the person scrolls.
    ScreenTimes pages;
    orders.goToKeyPosition(50000);
    grid.refreshCurrent();
    view.viewport()->repaint();
    formatting = {};
    for (int i = 0; i < 200; ++i) {
        start = Clock::now();
        const double processor = threadMilliseconds();
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() + kScreenRows);
        view.viewport()->repaint();
        pages.elapsed.push_back(millisecondsSince(start));
        pages.processor.push_back(threadMilliseconds() - processor);
    }
    const auto report = [&](const char* what, ScreenTimes times, const Formatting& formatted) {
        std::sort(times.elapsed.begin(), times.elapsed.end());
        std::sort(times.processor.begin(), times.processor.end());
        double mean = 0;
        for (double t : times.elapsed)
            mean += t / static_cast<double>(times.elapsed.size());
        const std::size_t middle = times.elapsed.size() / 2;
        std::printf("list: %s, %zu times: mean %.2f ms, median %.2f ms, worst %.2f ms (frame 16 ms); processor "
                    "time median %.2f ms, worst %.2f ms\n",
                    what, times.elapsed.size(), mean, times.elapsed[middle], times.elapsed.back(),
                    times.processor[middle], times.processor.back());
        const double screens = double(times.elapsed.size());
        std::printf("list:   per screen %.1f lines formatted, in %.2f ms of processor time\n",
                    double(formatted.cells) / double(grid.model().columnCount()) / screens,
                    formatted.milliseconds / screens);
    };
    std::printf("list: %d lines on screen\n", view.verticalHeader()->visualIndexAt(view.viewport()->height() - 1) -
                                                  view.verticalHeader()->visualIndexAt(0) + 1);
    report("jump to a record (rows read around it, screen painted)", jumps, jumpFormatting);
    report("page down (next screen read and painted)", pages, formatting);
    data::CLOSEALL();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
}

// The plain scan: every row of the row table once, reading what the totals read.
double scanRows(const documents::DocumentKind& kind)
{
    dbf::workspace::AreaGuard list(data::workspace());  // the document list stays the current area
    const std::string table(kind.rowTable);
    data::DBOPEN(true, "", table, "SCAN", true, false);
    auto& rows = data::workspace().currentArea();
    double sum = 0;
    for (rows.goTop(); !rows.eof(); rows.skip(1))
        sum += rows.fieldValue("QUANTITA").number() * rows.fieldValue("PREZZO").number() *
               (1 - rows.fieldValue("SCONTO").number() / 100) * (1 + rows.fieldValue("ALIQIVA").number() / 100);
    data::DBCLOSE("SCAN");
    return sum;
}

void listPrint(const KindUnderTest& tested)
{
    QTemporaryDir folder;
    std::filesystem::current_path(folder.path().toStdString());
    bench::buildDocumentFolder(*tested.kind, 10000, 5);
    ClosePreview closer;
    kit::setModalUser(&closer);
    openList(*tested.kind);
    // What the print's sums alone cost: every document's totals through its own handle.
    {
        auto& list = data::workspace().currentArea();
        const auto start = Clock::now();
        double sum = 0;
        for (list.goTop(); !list.eof(); list.skip(1)) {
            sum += documents::documentTotals(*tested.kind, list.fieldValue("CODICE").text()).total;
        }
        std::printf("print: totals alone of the 10,000 documents: %.1f ms (checksum %.2f)\n", millisecondsSince(start), sum);
        list.goTop();
    }
    std::vector<double> prints, scans;
    double checksum = 0;
    for (int i = 0; i < 5; ++i) {
        auto start = Clock::now();
        checksum += scanRows(*tested.kind);
        scans.push_back(millisecondsSince(start));
        start = Clock::now();
        tested.windows().print(true);
        if (i == 0)
            std::printf("print: %d pages in the preview\n", closer.pages);
        prints.push_back(millisecondsSince(start));
    }
    std::sort(prints.begin(), prints.end());
    std::sort(scans.begin(), scans.end());
    const double print = prints[prints.size() / 2], scan = scans[scans.size() / 2];
    std::printf("print: list print of 10,000 documents (5 rows each): median %.1f ms; plain scan of the 50,000 rows: "
                "median %.1f ms; ratio print/scan %.2f (limit 3)\n(checksum %.2f)\n",
                print, scan, print / scan, checksum);
    kit::setModalUser(nullptr);
    data::CLOSEALL();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view name = argc > 1 ? argv[1] : "orders";
    const auto tested = std::find_if(std::begin(kKinds), std::end(kKinds),
                                     [name](const KindUnderTest& k) { return k.name == name; });
    if (tested == std::end(kKinds)) {
        std::fprintf(stderr, "usage: document_windows_bench [orders|ddt|invoices|notes|supplierinvoices]\n");
        return 2;
    }
    QApplication application(argc, argv);
    dbf::workspace::setDeletedHidden(true);
    // BENCH_ONLY=list or BENCH_ONLY=print runs one of the two.
    const char* only = std::getenv("BENCH_ONLY");
    if (!only || std::string_view(only) != "print")
        listScreens(*tested);
    if (!only || std::string_view(only) != "list")
        listPrint(*tested);
    return 0;
}
