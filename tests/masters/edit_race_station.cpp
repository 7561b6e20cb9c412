// SPDX-License-Identifier: MIT
// A workstation for the edit-while-deleted race: a separate process in the data folder it is
// started in, on products or customers, in one of two roles, in step with the other station by
// signal files in the data folder.
//   edit_race_station <products|customers> editor <rounds>
//       round n: adds "Pezzo<n>" through the editor (the physically last record), opens it for
//       changes, creates "editing<n>", waits for "done<n>", changes the second field and confirms.
//       A message is answered with OK, a reopened editor cancelled. Prints "saved <n>" or
//       "refused <n> <message>".
//   edit_race_station <products|customers> remover <rounds>
//       round n: waits for "editing<n>", deletes "Pezzo<n>" (answering OK), then by n % 3 adds
//       "PEZZO<n>" (the same name in other case), adds "Altro<n>", or adds nothing; creates
//       "done<n>" and prints "removed <n>".
// Every wait is bounded: a station gives up after 60 seconds.
#include "masters/station_user.h"
#include "support/wait_for_file.h"
#include "common/lookups/expression_functions.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "masters/customers/customers.h"
#include "masters/products/products.h"

#include <QApplication>
#include <fstream>

using namespace bora;

namespace {

namespace tables = data::tables;
namespace indexes = data::indexes;

// The person at the station: a fresh editor gets field 101 = name and 102 = detail; an editor
// opened for changes (hold set) first signals and waits, then changes 102; a reopened editor is
// cancelled; every message is confirmed and remembered.
class RaceUser : public kit::ModalUser {
public:
    void start(std::string name, std::string detail, std::string signal = {}, std::string waitFor = {})
    {
        m_name = std::move(name);
        m_detail = std::move(detail);
        m_signal = std::move(signal);
        m_waitFor = std::move(waitFor);
        m_typed = false;
        m_message.clear();
    }
    const std::string& message() const { return m_message; }

    void act(QDialog& dialog, const kit::ModalEvent& event) override
    {
        if (event.kind == kit::ModalKind::Message) {
            m_message = kit::fromQt(event.text);
            dialog.done(QMessageBox::Ok);
            return;
        }
        if (m_typed) {
            qobject_cast<QAbstractButton*>(kit::controlById(dialog, 202))->click();
            return;
        }
        m_typed = true;
        if (!m_signal.empty()) {
            std::ofstream(m_signal) << "editing";
            if (!bora::test::waitForFile(m_waitFor))
                std::exit(3);
        } else {
            kit::Control::of(kit::controlById(dialog, 101))->setValue(bora::Value(m_name));
        }
        kit::Control::of(kit::controlById(dialog, 102))->setValue(bora::Value(m_detail));
        qobject_cast<QAbstractButton*>(kit::controlById(dialog, 201))->click();
    }
    QString chooseFile(const kit::ModalEvent&) override { return {}; }
    void leftOpen(const kit::ModalEvent& event) override { std::cerr << "left open: " << event.name.toStdString() << std::endl; }

private:
    std::string m_name, m_detail, m_signal, m_waitFor;
    bool m_typed = false;
    std::string m_message;
};

void open(std::string_view table, std::string_view alias, std::string_view index)
{
    data::DBOPEN(true, "", std::string(table), std::string(alias), true, false);
    data::ORDADD(std::string(index));
}

struct Kind {
    std::string_view nameField;
    bool (*edit)(bool add);
    bool (*remove)();
};

const Kind kProducts{data::fields::PRODOTTO, [](bool add) { return masters::products::MAGAZZINO2(add); },
                     [] { return data::DELREC(); }};
const Kind kCustomers{data::fields::CLIENTE, [](bool add) { return masters::customers::CLIENTE(add); },
                      [] { return masters::customers::ELIMINA(); }};

// Makes the visible record named name current; false when there is none.
bool find(const Kind& kind, const std::string& name)
{
    dbf::workspace::WorkArea& area = data::workspace().currentArea();
    for (area.goTop(); !area.eof(); area.skip(1)) {
        std::string stored = area.fieldValue(kind.nameField).text();
        stored.erase(stored.find_last_not_of(' ') + 1);
        if (stored == name)
            return true;
    }
    return false;
}

int runEditor(const Kind& kind, RaceUser& user, int rounds)
{
    for (int n = 1; n <= rounds; ++n) {
        const std::string round = std::to_string(n);
        user.start("Pezzo" + round, "Nuovo " + round);
        if (!kind.edit(true)) {
            std::cout << "not added " << n << " " << user.message() << std::endl;
            return 5;
        }
        user.start({}, "Cambiato " + round, "editing" + round, "done" + round);
        if (kind.edit(false))
            std::cout << "saved " << n << std::endl;
        else
            std::cout << "refused " << n << " " << user.message() << std::endl;
    }
    return 0;
}

int runRemover(const Kind& kind, RaceUser& user, int rounds)
{
    for (int n = 1; n <= rounds; ++n) {
        const std::string round = std::to_string(n);
        if (!bora::test::waitForFile("editing" + round))
            return 3;
        user.start({}, {});
        if (!find(kind, "Pezzo" + round) || !kind.remove())
            return 6;
        const char* again[] = {"PEZZO", "Altro", nullptr};
        if (const char* prefix = again[n % 3]) {
            user.start(prefix + round, "Aggiunto " + round);
            if (!kind.edit(true))
                return 7;
        }
        std::ofstream("done" + round) << "done";
        std::cout << "removed " << n << std::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 4)
        return 2;
    masters::test::installStationHandlers();
    common::registerLookupFunctions();
    RaceUser user;
    kit::setModalUser(&user);
    const bool products = std::string_view(argv[1]) == "products";
    const Kind& kind = products ? kProducts : kCustomers;
    if (products) {
        open(tables::MAGAZZINO, {}, indexes::MAGAZZINO);
    } else {
        open(tables::MAGAZZINO, "MAGAZZINO_", indexes::MAGAZZINO);
        open(tables::LISTCLI, "LISTCLI_", indexes::LISTCLI);
        open(tables::CLIENTI, {}, indexes::CLIENTI);
    }
    std::cout << "ready" << std::endl;
    const int rounds = std::atoi(argv[3]);
    const int result = std::string_view(argv[2]) == "editor" ? runEditor(kind, user, rounds) : runRemover(kind, user, rounds);
    data::CLOSEALL();
    kit::setModalUser(nullptr);
    return result;
}
