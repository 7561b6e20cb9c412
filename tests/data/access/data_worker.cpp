// SPDX-License-Identifier: MIT
// A second workstation for the table-access tests: a separate process that opens, locks and
// appends on the data folder it is started in, and reports on its standard output.
//   data_worker hold <table> <exclusive|shared|record> <release-file>
//       opens the table (and locks record 1 for "record"), prints "ready", and keeps it until
//       release-file exists.
//   data_worker checks <folder>
//       runs ISPROTECTED and ISFULL on folder, answering every message box with OK and printing
//       its text, then prints the results.
//   data_worker createdb
//       runs the archive check over the whole schema, printing each message, then its result.
//   data_worker createdb-killed <step>
//       runs the archive check and kills itself (SIGKILL) right after step <step> of the first
//       file switch, as a workstation that stops in the middle of an upgrade.
//   data_worker append <table> <count>
//       count times: DBAPP, NEXTCODE into CODICE, commit, unlock; prints each code.
// Every wait is bounded: the worker gives up after 60 seconds.
#include "data/access/current_workspace.h"
#include "data/access/drive_checks.h"
#include "kit/dialogs/modal.h"
#include "kit/text/text_codec.h"
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/fs/file_switch.h"
#include "data/schema/schema.h"
#include "data/schema/schema_names.h"
#include "dbf/workspace/deleted_switch.h"

#include <QApplication>
#include <QMessageBox>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

using namespace bora;

namespace {

int hold(const std::string& table, const std::string& mode, const std::string& releaseFile)
{
    data::DBOPEN(true, "", table, "", mode != "exclusive");
    if (mode == "record") {
        data::workspace().currentArea().goTo(1);
        data::DBLOCK(true);
    }
    std::cout << "ready" << std::endl;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(releaseFile)) {
        if (std::chrono::steady_clock::now() > deadline)
            return 2;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    data::DBCLOSE();
    return 0;
}

int append(const std::string& table, int count)
{
    data::DBOPEN(true, "", table);
    auto& area = data::workspace().currentArea();
    for (int i = 0; i < count; ++i) {
        data::DBAPP();
        const std::string code = data::NEXTCODE();
        area.putField(data::fields::CODICE, bora::Value(code));
        area.commit();
        area.unlockAll();
        std::cout << code << std::endl;
    }
    data::DBCLOSE();
    return 0;
}

// Stands in for the person: prints each message and presses OK.
class PrintingUser : public kit::ModalUser {
public:
    void act(QDialog& dialog, const kit::ModalEvent& event) override
    {
        std::cout << "message: " << kit::fromQt(event.text) << std::endl;
        dialog.done(QMessageBox::Ok);
    }
    QString chooseFile(const kit::ModalEvent&) override { return {}; }
    void leftOpen(const kit::ModalEvent&) override {}
};

int checks(const std::string& folder)
{
    PrintingUser user;
    kit::setModalUser(&user);
    const bool protectedDrive = data::ISPROTECTED(folder);
    std::cout << "ISPROTECTED " << protectedDrive << std::endl;
    const bool full = data::ISFULL(folder, 1);
    std::cout << "ISFULL " << full << std::endl;
    kit::setModalUser(nullptr);
    return 0;
}

int createdb()
{
    PrintingUser user;
    kit::setModalUser(&user);
    const bool completed = data::CREATEDB(data::kTables);
    std::cout << "CREATEDB " << completed << std::endl;
    kit::setModalUser(nullptr);
    return 0;
}

int createdbKilled(int step)
{
    data::fs::FileSwitch::setStepObserver([step](int done) {
        if (done == step)
            std::raise(SIGKILL);
    });
    return createdb();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    dbf::workspace::setDeletedHidden(true);
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "hold" && argc == 5)
            return hold(argv[2], argv[3], argv[4]);
        if (command == "checks" && argc == 3)
            return checks(argv[2]);
        if (command == "createdb" && argc == 2)
            return createdb();
        if (command == "createdb-killed" && argc == 3)
            return createdbKilled(std::stoi(argv[2]));
        if (command == "append" && argc == 4)
            return append(argv[2], std::stoi(argv[3]));
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
        return 3;
    }
    std::cerr << "usage: data_worker hold <table> <mode> <release> | append <table> <count>" << std::endl;
    return 1;
}
