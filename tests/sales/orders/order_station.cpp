// SPDX-License-Identifier: MIT
// A workstation for the order tests: a separate process that saves order headers in the data
// folder it is started in, through the shared header save, and reports each outcome.
//   order_station <go-file> add <count> <year> <first-day>
//       saves count new orders dated from day first-day of the year on (one day later every
//       fourth order); a date refused as out of sequence is moved on by a day and tried again.
//       Prints "saved <number> <dd/mm/yyyy>" per order.
//   order_station <go-file> hold <release-file> <year> <day>
//       saves one order, but stops after its append with the date written and committed and the
//       number not yet taken; prints "held" there and goes on once release-file exists.
//   order_station <go-file> edit <number> <year> <day> <payment>
//       stands on order number of year, as an open editor does, then (after go-file) saves it
//       with the date and the payment terms. Prints "saved" or "refused <message>".
//   order_station <go-file> next <year> <day>
//       prints "next <number>": the number an editor would show for the date.
// Prints "ready" once its tables are open, then waits for go-file. Every wait gives up after
// 60 seconds.
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "data/user/user_interface.h"
#include "dbf/workspace/deleted_switch.h"
#include "dbf/workspace/workspace.h"
#include "documents/header_save.h"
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

bool waitFor(const std::string& file)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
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
        released = waitFor(release);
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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    StationUser user;
    data::installUserInterface(&user);
    dbf::workspace::setDeletedHidden(true);
    const std::string table(data::tables::ORDICLI);
    data::DBOPEN(true, "", table, table, true, false);
    for (std::string_view index : sales::orders::kHeaderIndexes)
        data::ORDADD(std::string(index));
    const std::string go = argv[1], mode = argv[2];
    if (mode == "edit" && (argc < 7 || !standOn(std::atoi(argv[3]), std::atoi(argv[4]))))
        return 4;
    std::cout << "ready" << std::endl;
    if (!waitFor(go))
        return 3;
    int rc = 2;
    if (mode == "add" && argc == 6) {
        rc = add(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    } else if (mode == "hold" && argc == 6) {
        rc = hold(argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    } else if (mode == "edit") {
        const auto entry = entryFor(dayOfYear(std::atoi(argv[4]), std::atoi(argv[5])), argv[6]);
        const auto outcome = documents::saveHeader(sales::orders::kOrders, false, entry);
        std::cout << (outcome == documents::SaveOutcome::Saved ? "saved" : "refused " + user.last) << std::endl;
        rc = 0;
    } else if (mode == "next" && argc == 5) {
        std::cout << "next " << sales::orders::PROSNUM(dayOfYear(std::atoi(argv[3]), std::atoi(argv[4]))) << std::endl;
        rc = 0;
    }
    data::CLOSEALL();
    data::installUserInterface(nullptr);
    return rc;
}
