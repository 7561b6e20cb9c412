// SPDX-License-Identifier: MIT
// A workstation for the invoice tests: a separate process that works on the invoices and credit
// notes of the data folder it is started in through the shared document operations, and reports
// each outcome.
//   invoice_station <go-file> transfer <invoice>
//       lists the order rows invoice number <invoice> (a normal one) may bill (the list set once,
//       then left stale) and bills each; prints "done <code>" or "gone <code>" per row.
//   invoice_station <go-file> paid <rounds>
//       per round: reads the paid state of every invoice as a list shows it, prints "ready",
//       waits for <go-file>.<round>, then clicks the paid column of each invoice (clearing is
//       confirmed); prints "clicked <number> <outcome>" per invoice.
//   invoice_station <go-file> invoices <count> <year>
//   invoice_station <go-file> notes <count> <year>
//       adds <count> invoices (credit notes) of ROSSI dated on in the year; prints "saved <number>".
// Prints "ready" once its tables are open, then waits for go-file. Every wait gives up after
// 60 seconds.
#include "common/lookups/expression_functions.h"
#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "data/user/user_interface.h"
#include "data/views/views.h"
#include "dbf/workspace/deleted_switch.h"
#include "dbf/workspace/workspace.h"
#include "documents/header_save.h"
#include "documents/order_transfer.h"
#include "sales/credit_notes/credit_note_kind.h"
#include "sales/invoices/invoice_kind.h"
#include "support/wait_for_file.h"

#include <cstdlib>
#include <iostream>
#include <vector>

using namespace bora;
namespace tables = data::tables;
using dbf::workspace::WorkArea;

namespace {

// The person at this workstation: confirms every question.
class StationUser final : public data::UserInterface {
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

const auto& kind = sales::invoices::kInvoices;

WorkArea& open(std::string_view table, std::string_view alias, std::initializer_list<std::string_view> indexes)
{
    data::DBOPEN(true, "", std::string(table), std::string(alias));
    for (std::string_view index : indexes)
        data::ORDADD(std::string(index));
    return data::workspace().currentArea();
}

// The invoice list standing on invoice number, then its rows (current), as the rows window has them.
documents::DocumentRef openInvoice(int number)
{
    open(tables::MAGAZZINO, common::lookup::kMagazzinoAlias, {data::indexes::MAGAZZINO});
    open(tables::ORDICLI, common::lookup::kOrdicliAlias, {data::indexes::ORDICLI2});
    WorkArea& header = open(tables::FATTCLI, tables::FATTCLI, {data::indexes::FATTCLI});
    for (header.goTop(); !header.eof() && header.fieldValue(data::fields::NUMERO).number() != number; header.skip(1)) {
    }
    const documents::DocumentRef invoice = documents::currentDocument();
    WorkArea& rows = open(tables::FATTCLID, tables::FATTCLID, {data::indexes::FATTCLID});
    data::orderSet(rows).setScope(Value(invoice.code), Value(invoice.code));
    rows.goTop();
    return invoice;
}

int transfer(const std::string& go, int number)
{
    const documents::DocumentRef invoice = openInvoice(number);
    auto& ws = data::workspace();
    const int rows = ws.currentArea().number();
    WorkArea& list = open(tables::ORDICLID, tables::ORDICLID, {data::indexes::ORDICLID2, data::indexes::ORDICLID});
    const std::string condition = sales::invoices::transferCondition(false);
    data::DBSETVIEW(nullptr, condition, {}, true);
    const data::ViewCondition stillListed = data::viewCondition(condition);
    std::vector<std::uint32_t> recnos;
    for (list.goTop(); !list.eof(); list.skip(1))
        recnos.push_back(list.recno());
    ws.select(rows);
    std::cout << "ready" << std::endl;
    if (!bora::test::waitForFile(go))
        return 3;
    for (std::uint32_t recno : recnos) {
        list.goTo(recno);
        const std::string code = list.fieldValue(data::fields::CODICE).text();
        const auto outcome = documents::transferOrderRow(kind, invoice, list, stillListed, true);
        std::cout << (outcome == documents::Transfer::Done ? "done " : "gone ") << code << std::endl;
    }
    return 0;
}

const char* outcomeName(documents::PaidSwitch outcome)
{
    switch (outcome) {
    case documents::PaidSwitch::Switched: return "switched";
    case documents::PaidSwitch::AlreadySo: return "already";
    case documents::PaidSwitch::Cancelled: return "cancelled";
    case documents::PaidSwitch::Gone: return "gone";
    }
    return "?";
}

int paid(const std::string& go, int rounds)
{
    WorkArea& invoices = open(tables::FATTCLI, tables::FATTCLI, {data::indexes::FATTCLI});
    for (int round = 1; round <= rounds; ++round) {
        std::vector<std::pair<std::uint32_t, bool>> shown;
        for (invoices.goTop(); !invoices.eof(); invoices.skip(1))
            shown.emplace_back(invoices.recno(), common::lookup::logicalOf(invoices.fieldValue(data::fields::PAGATO)));
        std::cout << "ready" << std::endl;
        if (!bora::test::waitForFile(go + "." + std::to_string(round)))
            return 3;
        for (const auto& [recno, wasPaid] : shown) {
            invoices.goTo(recno);
            const auto outcome = sales::invoices::PAGATO(wasPaid);
            std::cout << "clicked " << recno << ' ' << outcomeName(outcome) << std::endl;
        }
    }
    return 0;
}

int add(const documents::DocumentKind& series, const std::string& go, int count, int year)
{
    open(series.headerTable, series.headerTable, {series.headerIndexes.front()});
    std::cout << "ready" << std::endl;
    if (!bora::test::waitForFile(go))
        return 3;
    for (int k = 0; k < count; ++k) {
        for (int day = 1;; ++day) {
            const Date date = Date::fromJulianDay(Date::fromYmd(year, 1, 1)->julianDay() + k / 4 + day - 1);
            const documents::HeaderEntry entry{date, "ROSSI", {{data::fields::PAGAMENTO, Value("Rimessa diretta")}}};
            const auto outcome = documents::saveHeader(series, true, entry);
            if (outcome == documents::SaveOutcome::Saved)
                break;
            if (outcome != documents::SaveOutcome::OutOfSequence || day > 300)
                return 1;
        }
        std::cout << "saved " << data::workspace().currentArea().fieldValue(data::fields::NUMERO).number() << std::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    static StationUser user;
    data::installUserInterface(&user);
    dbf::workspace::setDeletedHidden(true);
    common::registerLookupFunctions();
    const std::string go = argv[1], mode = argv[2];
    const int number = std::atoi(argv[3]);
    int rc = 2;
    if (mode == "transfer")
        rc = transfer(go, number);
    else if (mode == "paid")
        rc = paid(go, number);
    else if (mode == "invoices" && argc == 5)
        rc = add(kind, go, number, std::atoi(argv[4]));
    else if (mode == "notes" && argc == 5)
        rc = add(sales::credit_notes::kCreditNotes, go, number, std::atoi(argv[4]));
    data::CLOSEALL();
    data::installUserInterface(nullptr);
    return rc;
}
