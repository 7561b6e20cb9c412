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
//   data_worker createdb-killed <step|message>
//       runs the archive check and kills itself (SIGKILL) right after step <step> of its file
//       switches (counted over the whole run), or when it is to show a message, as a workstation
//       that stops in the middle of an upgrade.
//   data_worker append <table> <count> [pause-ms]
//       count times: DBAPP, NEXTCODE into CODICE, commit, unlock; prints each code; pauses
//       between two records when asked, as a person's saves come.
//   data_worker increment <table> <code> <count>
//       count times, as a stock movement does: opens the table with its index files <table>1
//       (first) and <table>2, seeks code, DBLOCK(true), adds 1 to QTA and names the record
//       "N" + the new quantity, commits, closes; prints "done".
//   data_worker view <table> <condition> <release-file>
//       opens the table in work area 1, builds a view with the condition, prints the view file's
//       name and "ready", waits for release-file, then prints the NOME of the view's records
//       (joined by ",").
// Every wait is bounded: the worker gives up after 60 seconds.
#include "data/access/current_workspace.h"
#include "data/access/drive_checks.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/views/views.h"
#include "data/archive/archive_check.h"
#include "data/fs/file_switch.h"
#include "data/schema/schema.h"
#include "data/schema/schema_names.h"
#include "data/user/user_interface.h"
#include "data/support/report_to_user.h"
#include "dbf/workspace/deleted_switch.h"

#include <QCoreApplication>
#include <algorithm>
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

int append(const std::string& table, int count, int pauseMs = 0)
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
        if (pauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    data::DBCLOSE();
    return 0;
}

int increment(const std::string& table, const std::string& code, int count)
{
    for (int i = 0; i < count; ++i) {
        data::DBOPEN(true, "", table);
        data::ORDADD(table + "1");
        data::ORDADD(table + "2");
        auto& area = data::workspace().currentArea();
        if (!data::orderSet(area).seek(bora::Value(code)))
            return 4;
        data::DBLOCK(true);
        const double quantity = area.fieldValue("QTA").number() + 1;
        area.putField("QTA", bora::Value(quantity));
        area.putField("NOME", bora::Value("N" + std::to_string(static_cast<long>(quantity))));
        data::DBCLOSE();
    }
    std::cout << "done" << std::endl;
    return 0;
}

int view(const std::string& table, const std::string& condition, const std::string& releaseFile)
{
    data::workspace().select(1);
    data::DBOPEN(false, "", table);
    data::DBSETVIEW(nullptr, condition, {}, true);
    std::cout << data::viewIndexFile(1) << std::endl << "ready" << std::endl;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(releaseFile)) {
        if (std::chrono::steady_clock::now() > deadline)
            return 2;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    auto& area = data::workspace().currentArea();
    std::string names;
    for (area.goTop(); !area.eof(); area.skip()) {
        const std::string name = area.fieldValue("NOME").text();
        names += (names.empty() ? "" : ",") + name.substr(0, name.find_last_not_of(' ') + 1);
    }
    std::cout << names << std::endl;
    data::CLOSEALL();
    return 0;
}

// Stands in for the person: prints each message (';' as a line break, as a box shows it) and
// answers every question with OK.
class PrintingUser : public data::UserInterface {
public:
    PrintingUser() { m_previous = data::installUserInterface(this); }
    ~PrintingUser() override { data::installUserInterface(m_previous); }
    void message(const std::string& text) override
    {
        if (s_killOnMessage)
            std::raise(SIGKILL);
        print(text);
    }
    static inline bool s_killOnMessage = false;
    bool question(const std::string& text, Question) override
    {
        print(text);
        return true;
    }
    void openWaitBox(const std::string& text, const std::optional<std::string>&) override
    {
        if (!m_wait)
            m_wait = text;
    }
    void updateWaitBox(const std::string& text) override { m_wait = text; }
    void closeWaitBox() override { m_wait.reset(); }
    std::optional<std::string> waitBoxText() const override { return m_wait; }
    void processPending() override {}
    void beep(int) override {}

private:
    static void print(std::string text)
    {
        std::replace(text.begin(), text.end(), ';', '\n');
        std::cout << "message: " << text << std::endl;
    }
    UserInterface* m_previous = nullptr;
    std::optional<std::string> m_wait;
};


int checks(const std::string& folder)
{
    PrintingUser user;
    const bool protectedDrive = data::ISPROTECTED(folder);
    std::cout << "ISPROTECTED " << protectedDrive << std::endl;
    const bool full = data::ISFULL(folder, 1);
    std::cout << "ISFULL " << full << std::endl;
    return 0;
}

int createdb()
{
    PrintingUser user;
    const bool completed = data::CREATEDB(data::kTables);
    std::cout << "CREATEDB " << completed << std::endl;
    return 0;
}

int createdbKilled(const std::string& at)
{
    if (at == "message") {
        PrintingUser::s_killOnMessage = true;
        return createdb();
    }
    const int step = std::stoi(at);
    data::fs::FileSwitch::setStepObserver([step, done = 0](int number) mutable {
        if (number > 0 && ++done == step)
            std::raise(SIGKILL);
    });
    return createdb();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bora::setErrorReporter(data::test::reportToUser);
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
            return createdbKilled(argv[2]);
        if (command == "append" && (argc == 4 || argc == 5))
            return append(argv[2], std::stoi(argv[3]), argc == 5 ? std::stoi(argv[4]) : 0);
        if (command == "increment" && argc == 5)
            return increment(argv[2], argv[3], std::stoi(argv[4]));
        if (command == "view" && argc == 5)
            return view(argv[2], argv[3], argv[4]);
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
        return 3;
    }
    std::cerr << "usage: data_worker hold <table> <mode> <release> | checks <folder> | createdb | createdb-killed <step>"
                 " | append <table> <count> [pause-ms]"
                 " | increment <table> <code> <count> | view <table> <condition> <release>"
              << std::endl;
    return 1;
}
