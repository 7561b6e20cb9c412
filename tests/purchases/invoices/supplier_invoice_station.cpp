// SPDX-License-Identifier: MIT
// A workstation for the supplier-invoice tests: a separate process that works on the invoices of
// the data folder it is started in through the shared document operations.
//   supplier_invoice_station <go-file> toggle <invoice> <rounds> <first>
//       saves the header of invoice number <invoice> <rounds> times with "Accompagnatoria" ticked
//       and cleared in turn, ticked first when <first> is 1; prints "saved" per save.
//   supplier_invoice_station <go-file> rows <invoice> <rounds>
//       saves every row of the invoice (as listed at the start) <rounds> times, quantity 1, 2,
//       3...; prints "saved" or "refused" per save.
//   supplier_invoice_station <go-file> noterows <note> <rounds>
//       the same on the rows of supplier delivery note number <note>.
// Prints "ready" once its tables are open, then waits for go-file (given as "-": no wait). Every
// wait gives up after 60 seconds.
#include "common/lookups/expression_functions.h"
#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "data/user/user_interface.h"
#include "dbf/workspace/deleted_switch.h"
#include "dbf/workspace/workspace.h"
#include "documents/header_save.h"
#include "documents/row_save.h"
#include "purchases/delivery_notes/supplier_note_kind.h"
#include "purchases/invoices/supplier_invoice_kind.h"
#include "support/wait_for_file.h"

#include <cstdlib>
#include <iostream>
#include <vector>

using namespace bora;
namespace tables = data::tables;
using dbf::workspace::WorkArea;

namespace {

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

const documents::DocumentKind* kind = &purchases::invoices::kSupplierInvoices;

WorkArea& open(std::string_view table, std::string_view alias, std::string_view index)
{
    data::DBOPEN(true, "", std::string(table), std::string(alias));
    data::ORDADD(std::string(index));
    return data::workspace().currentArea();
}

// The invoice list standing on invoice number (current).
documents::DocumentRef openList(int number)
{
    const std::string_view headers = kind->headerTable;
    open(tables::FORNITORI, common::lookup::kFornitoriAlias, data::indexes::FORNITORI);
    open(tables::LISTFOR, common::lookup::kListforAlias, data::indexes::LISTFOR);
    open(tables::MAGAZZINO, common::lookup::kMagazzinoAlias, data::indexes::MAGAZZINO);
    WorkArea& header = open(headers, headers, kind->headerIndexes.front());
    for (header.goTop(); !header.eof() && header.fieldValue(data::fields::NUMERO).number() != number; header.skip(1)) {
    }
    return documents::currentDocument();
}

int toggle(int number, int rounds, bool first)
{
    WorkArea& header = data::workspace().currentArea();
    const std::uint32_t recno = header.recno();
    for (int round = 0; round < rounds; ++round) {
        header.goTo(recno);
        const bool accompanying = (round % 2 == 0) == first;
        const documents::HeaderEntry entry{header.fieldValue(data::fields::DATA).date(),
                                           header.fieldValue(data::fields::FORNITORE).text(),
                                           {{data::fields::PAGAMENTO, Value("RIMESSA DIRETTA")},
                                            {data::fields::ACCOMP, Value(accompanying)},
                                            {data::fields::NUMERO, Value(number)}}};
        if (documents::saveHeader(*kind, false, entry) != documents::SaveOutcome::Saved)
            return 1;
        std::cout << "saved" << std::endl;
    }
    return 0;
}

int rows(const documents::DocumentRef& invoice, int rounds)
{
    WorkArea& area = open(kind->rowTable, kind->rowTable, kind->rowIndexes.front());
    data::orderSet(area).setScope(Value(invoice.code), Value(invoice.code));
    std::vector<std::uint32_t> recnos;
    for (area.goTop(); !area.eof(); area.skip(1))
        recnos.push_back(area.recno());
    for (int round = 0; round < rounds; ++round)
        for (std::uint32_t recno : recnos) {
            area.goTo(recno);
            const documents::RowEntry entry{.quantity = static_cast<double>(round % 3 + 1), .product = "VITE",
                                            .description = "d", .unit = "PZ", .price = 1, .discount = 0,
                                            .rate = 0, .own = {}};
            std::cout << (documents::saveRow(*kind, false, invoice, entry) ? "saved" : "refused") << std::endl;
        }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    static StationUser user;
    data::installUserInterface(&user);
    dbf::workspace::setDeletedHidden(true);
    common::registerLookupFunctions();
    const std::string go = argv[1], mode = argv[2];
    const int number = std::atoi(argv[3]);
    const int rounds = std::atoi(argv[4]);
    if (mode == "noterows")
        kind = &purchases::delivery_notes::kSupplierNotes;
    const documents::DocumentRef invoice = openList(number);
    std::cout << "ready" << std::endl;
    if (go != "-" && !bora::test::waitForFile(go))
        return 3;
    int rc = 2;
    if (mode == "toggle" && argc == 6)
        rc = toggle(number, rounds, std::atoi(argv[5]) == 1);
    else if (mode == "rows" || mode == "noterows")
        rc = rows(invoice, rounds);
    data::CLOSEALL();
    data::installUserInterface(nullptr);
    return rc;
}
