// SPDX-License-Identifier: MIT
// Timed run, by hand: the transfer of order rows into a delivery note, in a data folder of 20,000
// orders with 5 rows each (100,000 order rows; 100 customers, so one customer's orders hold 1,000
// rows, all of products).
// - Opening the transfer list (the view of one customer's open product rows over ORDICLID)
//   against one plain scan of ORDICLID: target within 1.5 times.
// - "Tutti" over those 1,000 rows against 1,000 plain row saves that move stock: target within
//   2 times.
// Run from any folder: it works in a temporary folder and prints the times and their ratios.
#include "common/lookups/expression_functions.h"
#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema.h"
#include "data/user/user_interface.h"
#include "data/views/views.h"
#include "dbf/workspace/deleted_switch.h"
#include "dbf/workspace/workspace.h"
#include "documents/order_transfer.h"
#include "documents/row_save.h"
#include "sample_documents.h"
#include "sales/delivery_notes/delivery_note_kind.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace bora;
using Clock = std::chrono::steady_clock;
namespace tables = data::tables;
using dbf::workspace::WorkArea;

namespace {

constexpr long kOrders = 20000;
constexpr int kRowsPerOrder = 5;
constexpr long kCustomers = 100;

// Answers every question with yes; the benchmark shows nothing.
class QuietUser final : public data::UserInterface {
public:
    void message(const std::string&) override {}
    bool question(const std::string&, Question) override { return true; }
    void openWaitBox(const std::string&, const std::optional<std::string>&) override {}
    void updateWaitBox(const std::string&) override {}
    void closeWaitBox() override {}
    std::optional<std::string> waitBoxText() const override { return std::nullopt; }
    void processPending() override {}
    void beep(int) override {}
};

double seconds(const std::function<void()>& run)
{
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double best(int times, const std::function<void()>& run)
{
    double fastest = 1e9;
    for (int i = 0; i < times; ++i)
        fastest = std::min(fastest, seconds(run));
    return fastest;
}

WorkArea& open(std::string_view table, std::string_view alias, std::initializer_list<std::string_view> indexes)
{
    data::DBOPEN(true, "", std::string(table), std::string(alias));
    for (std::string_view index : indexes)
        data::ORDADD(std::string(index));
    return data::workspace().currentArea();
}

void append(WorkArea& area, const std::vector<std::pair<std::string_view, Value>>& fields)
{
    data::DBAPP();
    area.putField(data::fields::CODICE, Value(data::NEXTCODE()));
    for (const auto& [field, value] : fields)
        area.putField(field, value);
    area.commit();
    area.unlockAll();
}

void products()
{
    WorkArea& area = open(tables::MAGAZZINO, tables::MAGAZZINO, {data::indexes::MAGAZZINO});
    for (int p = 0; p < 1000; ++p)
        append(area, {{data::fields::TIPO, Value("P")},
                      {data::fields::PRODOTTO, Value("PRODOTTO " + std::to_string(p))},
                      {data::fields::GIACENZA, Value(90000.0)}});
    data::DBCLOSE();
}

void notes()
{
    WorkArea& area = open(tables::DDTCLI, tables::DDTCLI, {data::indexes::DDTCLI});
    for (int n = 1; n <= 2; ++n)
        append(area, {{data::fields::NUMERO, Value(static_cast<double>(n))},
                      {data::fields::DATA, Value(*Date::fromYmd(2026, 3, n))},
                      {data::fields::CLIENTE, Value("CLIENTE 7")}});
    data::DBCLOSE();
}

// The note list standing on note number, then its rows current, as the rows window has them.
documents::DocumentRef openNote(int number)
{
    open(tables::MAGAZZINO, common::lookup::kMagazzinoAlias, {data::indexes::MAGAZZINO});
    open(tables::ORDICLI, common::lookup::kOrdicliAlias, {data::indexes::ORDICLI2});
    WorkArea& header = open(tables::DDTCLI, tables::DDTCLI, {data::indexes::DDTCLI});
    for (header.goTop(); !header.eof() && header.fieldValue(data::fields::NUMERO).number() != number; header.skip(1)) {
    }
    const documents::DocumentRef note = documents::currentDocument();
    open(tables::DDTCLID, tables::DDTCLID, {data::indexes::DDTCLID});
    return note;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QuietUser user;
    data::installUserInterface(&user);
    dbf::workspace::setDeletedHidden(true);
    common::registerLookupFunctions();
    QTemporaryDir folder;
    std::filesystem::current_path(folder.path().toStdString());
    const double built = seconds([] {
        bench::buildOrderFolder(kOrders, kRowsPerOrder, kCustomers);
        if (!data::CREATEDB(data::kTables))
            std::abort();
        data::CLOSEALL();
        products();
        notes();
    });
    std::printf("data folder of %ld orders and %ld order rows built in %.1f s\n", kOrders, kOrders * kRowsPerOrder, built);

    const documents::DocumentRef note = openNote(1);
    auto& ws = data::workspace();
    const int rows = ws.currentArea().number();

    // One plain scan: every order row read once, in record order.
    double quantities = 0.0;
    const double scan = best(3, [&] {
        WorkArea& area = open(tables::ORDICLID, "SCAN", {});
        for (area.goTop(); !area.eof(); area.skip(1))
            quantities += area.fieldValue(data::fields::QUANTITA).number();
        data::DBCLOSE("SCAN");
        ws.select(rows);
    });
    const std::string condition(sales::delivery_notes::kTransferCondition);
    WorkArea& list = open(tables::ORDICLID, tables::ORDICLID, {data::indexes::ORDICLID2, data::indexes::ORDICLID});
    std::uint64_t listed = 0;
    const double view = best(3, [&] {
        data::DBSETVIEW(sales::delivery_notes::transferList(common::lookup::textOf(
                            data::workspace().area(tables::DDTCLI)->fieldValue(data::fields::CLIENTE))),
                        condition, {}, true);
        listed = list.countVisible();
    });
    std::printf("plain scan of ORDICLID: %.3f s; transfer list (%llu rows of %ld): %.3f s; ratio %.2f (target 1.5)\n",
                scan, static_cast<unsigned long long>(listed), kOrders * kRowsPerOrder, view, view / scan);

    // "Tutti" over the listed rows.
    const data::ViewCondition stillListed = data::viewCondition(condition);
    std::vector<std::uint32_t> recnos;
    for (list.goTop(); !list.eof(); list.skip(1))
        recnos.push_back(list.recno());
    ws.select(rows);
    int done = 0;
    const double all = seconds([&] {
        for (std::uint32_t recno : recnos) {
            list.goTo(recno);
            done += documents::transferOrderRow(sales::delivery_notes::kDeliveryNotes, note, list, stillListed, true) ==
                    documents::Transfer::Done;
        }
    });
    // The same number of plain row saves that move stock, into the other note.
    data::CLOSEALL();
    const documents::DocumentRef other = openNote(2);
    const double plain = seconds([&] {
        for (std::size_t k = 0; k < recnos.size(); ++k) {
            const documents::RowEntry entry{.quantity = 1, .product = "PRODOTTO " + std::to_string(k % 1000),
                                            .description = "d", .unit = "PZ", .price = 1, .discount = 0,
                                            .rate = 0, .own = {}};
            if (!documents::saveRow(sales::delivery_notes::kDeliveryNotes, true, other, entry))
                std::abort();
        }
    });
    std::printf("Tutti of %d rows: %.3f s; %zu plain row saves with stock movement: %.3f s; ratio %.2f (target 2)\n",
                done, all, recnos.size(), plain, all / plain);
    std::printf("(checksum %.0f)\n", quantities);
    data::CLOSEALL();
    data::installUserInterface(nullptr);
    return 0;
}
