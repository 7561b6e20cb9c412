// SPDX-License-Identifier: MIT
// A workstation for the document tests: a separate process that saves order headers, or rows
// of a document whose rows take goods out of stock, in the data folder it is started in, through
// the shared saves, and reports each outcome.
//   document_station <go-file> add <count> <year> <first-day>
//       saves count new orders dated from day first-day of the year on (one day later every
//       fourth order); a date refused as out of sequence is moved on by a day and tried again.
//       Prints "saved <number> <dd/mm/yyyy>" per order.
//   document_station <go-file> hold <release-file> <year> <day>
//       saves one order, but stops after its append with the date written and committed and the
//       number not yet taken; prints "held" there and goes on once release-file exists.
//   document_station <go-file> edit <number> <year> <day> <payment>
//       stands on order number of year, as an open editor does, then (after go-file) saves it
//       with the date and the payment terms. Prints "saved" or "refused <message>".
//   document_station <go-file> next <year> <day>
//       prints "next <number>": the number an editor would show for the date.
//   document_station <go-file> rows <count> <product>
//       adds count rows of product (quantities 1, 2, 3, 1, ...) to the delivery note "1" of the
//       stock-moving test kind, deleting every fifth row it added right after saving it. Prints
//       "row <quantity>" per saved row and "deleted <quantity>" per deleted one.
// Prints "ready" once its tables are open, then waits for go-file. Every wait gives up after
// 60 seconds.
#include "data/access/current_workspace.h"
#include "support/wait_for_file.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "data/user/user_interface.h"
#include "dbf/workspace/deleted_switch.h"
#include "dbf/workspace/workspace.h"
#include "common/lookups/lookup_support.h"
#include "documents/document_deletion.h"
#include "documents/header_save.h"
#include "documents/row_save.h"
#include "documents/stock_kind.h"
#include "sales/orders/order_kind.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

using namespace bora;

namespace {

// The person at this workstation: confirms every question, remembers the last message.
class StationUser final : public data::UserInterface {
public:
    void message(const std::string& text) override { last = text; }
    bool question(const std::string& text, Question) override
    {
        last = text;
        return true;
    }
    void openWaitBox(const std::string&, const std::optional<std::string>&) override {}
    void updateWaitBox(const std::string&) override {}
    void closeWaitBox() override {}
    std::optional<std::string> waitBoxText() const override { return std::nullopt; }
    void processPending() override {}
    void beep(int) override {}

    std::string last;
};

StationUser& user()
{
    static StationUser station;
    return station;
}

Date dayOfYear(int year, int day)
{
    return Date::fromJulianDay(Date::fromYmd(year, 1, 1)->julianDay() + day);
}

documents::HeaderEntry entryFor(Date date, const std::string& payment = "Rimessa diretta")
{
    return {date, "Cliente", {{data::fields::PAGAMENTO, Value(payment)}, {data::fields::ALIQIVA, Value(22.0)}}};
}

std::string savedLine()
{
    auto& area = data::workspace().currentArea();
    return "saved " + std::to_string(static_cast<int>(area.fieldValue(data::fields::NUMERO).number())) + " " +
           area.fieldValue(data::fields::DATA).date().toText();
}

int add(int count, int year, int firstDay)
{
    int day = firstDay;
    for (int k = 0; k < count; ++k) {
        day = std::max(day, firstDay + k / 4);
        for (int attempt = 0;; ++attempt) {
            const auto outcome = documents::saveHeader(sales::orders::kOrders, true, entryFor(dayOfYear(year, day)));
            if (outcome == documents::SaveOutcome::Saved)
                break;
            if (outcome != documents::SaveOutcome::OutOfSequence || attempt > 1000) {
                std::cout << "refused " << k << std::endl;
                return 1;
            }
            ++day;
        }
        std::cout << savedLine() << std::endl;
    }
    return 0;
}

int hold(const std::string& release, int year, int day)
{
    const Date date = dayOfYear(year, day);
    bool released = true;
    const auto observer = [&](documents::SaveStep step) {
        if (step != documents::SaveStep::Appended)
            return;
        auto& area = data::workspace().currentArea();
        area.putField(data::fields::DATA, Value(date));
        area.commit();
        std::cout << "held" << std::endl;
        released = bora::test::waitForFile(release);
    };
    const auto outcome = documents::saveHeader(sales::orders::kOrders, true, entryFor(date), observer);
    if (!released || outcome != documents::SaveOutcome::Saved)
        return 1;
    std::cout << savedLine() << std::endl;
    return 0;
}

bool standOn(int number, int year)
{
    auto& area = data::workspace().currentArea();
    for (area.goTop(); !area.eof(); area.skip(1))
        if (area.fieldValue(data::fields::NUMERO).number() == number &&
            area.fieldValue(data::fields::DATA).date().year() == year)
            return true;
    return false;
}

int rows(int count, const std::string& product)
{
    auto& ws = data::workspace();
    auto& rowsArea = ws.currentArea();
    (void)ws.select(data::tables::DDTCLI);
    ws.currentArea().goTop();
    const documents::DocumentRef note = documents::currentDocument();
    ws.select(rowsArea.number());
    for (int k = 0; k < count; ++k) {
        const double quantity = k % 3 + 1;
        const documents::RowEntry entry{.quantity = quantity, .product = product, .description = "d", .unit = "PZ",
                                        .price = 1, .discount = 0, .rate = 0, .own = {}};
        if (!documents::saveRow(documents::test::kStockNotes, true, note, entry)) {
            std::cout << "refused " << user().last << std::endl;
            return 1;
        }
        std::cout << "row " << quantity << std::endl;
        if (k % 5 == 4) {
            if (!documents::deleteRow(documents::test::kStockNotes, note))
                return 1;
            std::cout << "deleted " << quantity << std::endl;
        }
    }
    return 0;
}

// Opens the tables the mode works on as its window would: the row table current, or the order
// list current.
void openTables(const std::string& mode)
{
    if (mode == "rows") {
        const std::string stock(data::tables::MAGAZZINO);
        data::DBOPEN(true, "", stock, std::string(common::lookup::kMagazzinoAlias));
        data::ORDADD(std::string(data::indexes::MAGAZZINO));
        const std::string header(data::tables::DDTCLI);
        data::DBOPEN(true, "", header, header);
        data::ORDADD(std::string(data::indexes::DDTCLI));
        const std::string table(data::tables::DDTCLID);
        data::DBOPEN(true, "", table, table);
        data::ORDADD(std::string(data::indexes::DDTCLID));
        return;
    }
    const std::string table(data::tables::ORDICLI);
    data::DBOPEN(true, "", table, table, true, false);
    for (std::string_view index : sales::orders::kHeaderIndexes)
        data::ORDADD(std::string(index));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    data::installUserInterface(&user());
    dbf::workspace::setDeletedHidden(true);
    const std::string go = argv[1], mode = argv[2];
    openTables(mode);
    if (mode == "edit" && (argc < 7 || !standOn(std::atoi(argv[3]), std::atoi(argv[4]))))
        return 4;
    std::cout << "ready" << std::endl;
    if (!bora::test::waitForFile(go))
        return 3;
    int rc = 2;
    if (mode == "add" && argc == 6) {
        rc = add(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    } else if (mode == "hold" && argc == 6) {
        rc = hold(argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    } else if (mode == "edit") {
        const auto entry = entryFor(dayOfYear(std::atoi(argv[4]), std::atoi(argv[5])), argv[6]);
        const auto outcome = documents::saveHeader(sales::orders::kOrders, false, entry);
        std::cout << (outcome == documents::SaveOutcome::Saved ? "saved" : "refused " + user().last) << std::endl;
        rc = 0;
    } else if (mode == "rows" && argc == 5) {
        rc = rows(std::atoi(argv[3]), argv[4]);
    } else if (mode == "next" && argc == 5) {
        std::cout << "next " << sales::orders::PROSNUM(dayOfYear(std::atoi(argv[3]), std::atoi(argv[4]))) << std::endl;
        rc = 0;
    }
    data::CLOSEALL();
    data::installUserInterface(nullptr);
    return rc;
}
