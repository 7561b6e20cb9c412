// SPDX-License-Identifier: MIT
// A workstation for the customer tests: a separate process in the data folder it is started in.
//   customers_station <go-file> delete <customer> <delay-ms>
//       waits until go-file exists and delay-ms more, then deletes the customer with ELIMINA
//       (answering OK) and prints "deleted" or "kept".
//   customers_station <go-file> add <customer> <product>...
//       with the customer's price list open, waits until go-file exists, then adds each product
//       through LISTCLI2 (a message is answered with OK, a reopened editor cancelled) and prints
//       "saved <product>" or "refused <product> <message>".
// Every wait is bounded: the station gives up after 60 seconds.
#include "masters/station_user.h"
#include "support/wait_for_file.h"
#include "common/lookups/expression_functions.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "kit/controls/control.h"
#include "kit/dialogs/dialog_template.h"
#include "kit/dialogs/modal.h"
#include "kit/text/text_codec.h"
#include "masters/customers/customers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

using namespace bora;

namespace {

void open(std::string_view table, std::string_view alias, std::string_view index)
{
    data::DBOPEN(true, "", std::string(table), std::string(alias), true, false);
    data::ORDADD(std::string(index));
}

// Makes the customer named name current in CLIENTI; false when it is not there.
bool findCustomer(const std::string& name)
{
    dbf::workspace::WorkArea& area = data::workspace().currentArea();
    for (area.goTop(); !area.eof(); area.skip(1)) {
        std::string stored = area.fieldValue(data::fields::CLIENTE).text();
        stored.erase(stored.find_last_not_of(' ') + 1);
        if (stored == name)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 5)
        return 2;
    masters::test::installStationHandlers();
    common::registerLookupFunctions();
    masters::test::StationUser user;
    kit::setModalUser(&user);
    const std::string mode = argv[2];
    namespace tables = data::tables;
    namespace indexes = data::indexes;
    open(tables::MAGAZZINO, "MAGAZZINO_", indexes::MAGAZZINO);
    open(tables::LISTCLI, "LISTCLI_", indexes::LISTCLI);
    open(tables::CLIENTI, {}, indexes::CLIENTI);
    if (!findCustomer(argv[3]))
        return 4;
    if (mode == "delete") {
        std::cout << "ready" << std::endl;
        if (!bora::test::waitForFile(argv[1]))
            return 3;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[4])));
        std::cout << (masters::customers::ELIMINA() ? "deleted" : "kept") << std::endl;
    } else {
        const app::RowOwner owner = app::currentOwner(data::fields::CLIENTE);
        open(tables::LISTCLI, {}, indexes::LISTCLI);
        data::orderSet(data::workspace().currentArea()).setScope(bora::Value(owner.code), bora::Value(owner.code));
        std::cout << "ready" << std::endl;
        if (!bora::test::waitForFile(argv[1]))
            return 3;
        for (int i = 4; i < argc; ++i) {
            user.start(argv[i]);
            if (masters::customers::LISTCLI2(owner, true))
                std::cout << "saved " << argv[i] << std::endl;
            else
                std::cout << "refused " << argv[i] << " " << user.message() << std::endl;
        }
    }
    data::CLOSEALL();
    kit::setModalUser(nullptr);
    return 0;
}
