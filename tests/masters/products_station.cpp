// SPDX-License-Identifier: MIT
// A second workstation for the product tests: a separate process that adds products through the
// product editor in the data folder it is started in, and reports each outcome.
//   products_station <go-file> <name>...
//       waits until go-file exists, then for each name opens MAGAZZINO2 in add mode, types the
//       name and a description and confirms; a message is answered with OK and a reopened
//       editor is cancelled. Prints "saved <name>" or "refused <name> <message>" per name.
// Every wait is bounded: the station gives up after 60 seconds.
#include "masters/station_user.h"
#include "support/wait_for_file.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "kit/controls/control.h"
#include "kit/dialogs/dialog_template.h"
#include "kit/dialogs/modal.h"
#include "kit/text/text_codec.h"
#include "masters/products/products.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

using namespace bora;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 3)
        return 2;
    masters::test::installStationHandlers();
    masters::test::StationUser user;
    kit::setModalUser(&user);
    const std::string table(data::tables::MAGAZZINO);
    data::DBOPEN(true, "", table, table, true, false);
    data::ORDADD(std::string(data::indexes::MAGAZZINO));
    std::cout << "ready" << std::endl;
    if (!bora::test::waitForFile(argv[1]))
        return 3;
    for (int i = 2; i < argc; ++i) {
        user.start(argv[i]);
        if (masters::products::MAGAZZINO2(true))
            std::cout << "saved " << argv[i] << std::endl;
        else
            std::cout << "refused " << argv[i] << " " << user.message() << std::endl;
    }
    data::DBCLOSE(table);
    kit::setModalUser(nullptr);
    return 0;
}
