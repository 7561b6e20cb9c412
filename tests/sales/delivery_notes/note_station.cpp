// SPDX-License-Identifier: MIT
// A workstation for the delivery-note tests: a separate process that works on the notes of the
// data folder it is started in through the shared document operations, and reports each outcome.
//   note_station <go-file> transfer <note>
//       lists the order rows the note may take over (the list set once, then left stale) and
//       takes each over into note number <note>; prints "done <code>" or "gone <code>" per row.
//   note_station <go-file> edit <note> <rounds>
//       edits every row of the note (as listed at the start) <rounds> times, quantity 1, 2, 3...;
//       prints "saved" or "gone" per edit.
//   note_station <go-file> delrows <note>
//       deletes every row of the note as listed at the start; prints "deleted" or "kept" per row.
//   note_station <go-file> addrows <note> <count>
//       adds up to <count> rows of VITE (quantity 1) to the note; prints "row" per saved row and
//       stops with "gone" once the note is no longer there.
//   note_station <go-file> delnote <note>
//       deletes the note with its rows; prints "deleted" or "refused".
//   note_station <go-file> add <count> <year>
//       adds <count> notes of ROSSI dated on in the year; prints "saved <number>" per note.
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
#include "documents/document_deletion.h"
#include "documents/header_save.h"
#include "documents/order_transfer.h"
#include "documents/row_save.h"
#include "sales/delivery_notes/delivery_note_kind.h"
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

const auto& kind = sales::delivery_notes::kDeliveryNotes;

WorkArea& open(std::string_view table, std::string_view alias, std::initializer_list<std::string_view> indexes)
{
    data::DBOPEN(true, "", std::string(table), std::string(alias));
    for (std::string_view index : indexes)
        data::ORDADD(std::string(index));
    return data::workspace().currentArea();
}

// The note list standing on note number, then its rows (current), as the rows window has them.
documents::DocumentRef openNote(int number)
{
    open(tables::MAGAZZINO, common::lookup::kMagazzinoAlias, {data::indexes::MAGAZZINO});
    open(tables::ORDICLI, common::lookup::kOrdicliAlias, {data::indexes::ORDICLI2});
    WorkArea& header = open(tables::DDTCLI, tables::DDTCLI, {data::indexes::DDTCLI});
    for (header.goTop(); !header.eof() && header.fieldValue(data::fields::NUMERO).number() != number; header.skip(1)) {
    }
    const documents::DocumentRef note = documents::currentDocument();
    WorkArea& rows = open(tables::DDTCLID, tables::DDTCLID, {data::indexes::DDTCLID});
    data::orderSet(rows).setScope(Value(note.code), Value(note.code));
    rows.goTop();
    return note;
}

std::vector<std::uint32_t> listed(WorkArea& area)
{
    std::vector<std::uint32_t> recnos;
    for (area.goTop(); !area.eof(); area.skip(1))
        recnos.push_back(area.recno());
    return recnos;
}

int transfer(const documents::DocumentRef& note, const std::string& go)
{
    auto& ws = data::workspace();
    const int rows = ws.currentArea().number();
    WorkArea& list = open(tables::ORDICLID, tables::ORDICLID, {data::indexes::ORDICLID2, data::indexes::ORDICLID});
    const std::string condition(sales::delivery_notes::kTransferCondition);
    data::DBSETVIEW(nullptr, condition, {}, true);
    const data::ViewCondition stillListed = data::viewCondition(condition);
    const std::vector<std::uint32_t> recnos = listed(list);
    ws.select(rows);
    std::cout << "ready" << std::endl;
    if (!bora::test::waitForFile(go))
        return 3;
    for (std::uint32_t recno : recnos) {
        list.goTo(recno);
        const std::string code = list.fieldValue(data::fields::CODICE).text();
        const auto outcome = documents::transferOrderRow(kind, note, list, stillListed, true);
        std::cout << (outcome == documents::Transfer::Done ? "done " : "gone ") << code << std::endl;
    }
    return 0;
}

int edit(const documents::DocumentRef& note, const std::vector<std::uint32_t>& recnos, int rounds)
{
    WorkArea& rows = data::workspace().currentArea();
    for (int round = 0; round < rounds; ++round)
        for (std::uint32_t recno : recnos) {
            rows.goTo(recno);
            const documents::RowEntry entry{.quantity = static_cast<double>(round % 3 + 1), .product = "VITE",
                                            .description = "d", .unit = "PZ", .price = 1, .discount = 0,
                                            .rate = 0, .own = {}};
            bool gone = false;
            const bool saved = documents::saveRow(kind, false, note, entry, &gone);
            std::cout << (saved ? "saved" : gone ? "gone" : "refused") << std::endl;
        }
    return 0;
}

int deleteRows(const documents::DocumentRef& note, const std::vector<std::uint32_t>& recnos)
{
    WorkArea& rows = data::workspace().currentArea();
    for (std::uint32_t recno : recnos) {
        rows.goTo(recno);
        std::cout << (documents::deleteRow(kind, note) ? "deleted" : "kept") << std::endl;
    }
    return 0;
}

int addRows(const documents::DocumentRef& note, int count)
{
    for (int k = 0; k < count; ++k) {
        const documents::RowEntry entry{.quantity = 1, .product = "VITE", .description = "d", .unit = "PZ",
                                        .price = 1, .discount = 0, .rate = 0, .own = {}};
        bool gone = false;
        if (!documents::saveRow(kind, true, note, entry, &gone)) {
            std::cout << (gone ? "gone" : "refused") << std::endl;
            return gone ? 0 : 1;
        }
        std::cout << "row" << std::endl;
    }
    return 0;
}

int addNotes(int count, int year)
{
    data::CLOSEALL();
    open(tables::DDTCLI, tables::DDTCLI, {data::indexes::DDTCLI});
    for (int k = 0; k < count; ++k) {
        for (int day = 1;; ++day) {
            const Date date = Date::fromJulianDay(Date::fromYmd(year, 1, 1)->julianDay() + k / 4 + day - 1);
            const documents::HeaderEntry entry{date, "ROSSI", {{data::fields::PAGAMENTO, Value("Rimessa diretta")}}};
            const auto outcome = documents::saveHeader(kind, true, entry);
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
    if (mode == "transfer") {
        rc = transfer(openNote(number), go);
    } else {
        const documents::DocumentRef note = mode == "add" ? documents::DocumentRef{} : openNote(number);
        // The rows are listed before the start signal, so that both stations race on all of them.
        const std::vector<std::uint32_t> recnos =
            mode == "edit" || mode == "delrows" ? listed(data::workspace().currentArea()) : std::vector<std::uint32_t>{};
        std::cout << "ready" << std::endl;
        if (!bora::test::waitForFile(go))
            return 3;
        if (mode == "edit" && argc == 5)
            rc = edit(note, recnos, std::atoi(argv[4]));
        else if (mode == "delrows")
            rc = deleteRows(note, recnos);
        else if (mode == "addrows" && argc == 5)
            rc = addRows(note, std::atoi(argv[4]));
        else if (mode == "delnote") {
            data::DBCLOSE(std::string(tables::DDTCLID));
            (void)data::workspace().select(tables::DDTCLI);
            std::cout << (sales::delivery_notes::ELIMINA(note.code) ? "deleted" : "refused") << std::endl;
            rc = 0;
        } else if (mode == "add" && argc == 5)
            rc = addNotes(number, std::atoi(argv[4]));
    }
    data::CLOSEALL();
    data::installUserInterface(nullptr);
    return rc;
}
