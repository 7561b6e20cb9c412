// SPDX-License-Identifier: MIT
// A workstation that saves or restores the data folder it is started in, for the backup tests;
// every message is answered with OK and its text printed:
//   backup_station restore <archive> <step>
//       runs UNZIP and kills itself (SIGKILL) right after step <step> of the restore's file
//       switch (a negative step: of its undo); 0 never kills. Prints "UNZIP" and the result.
//   backup_station save <archive>
//       runs ZIP of every "*.DB?" file; prints "ZIP" and the result.
#include "data/fs/file_switch.h"
#include "dbf/workspace/deleted_switch.h"
#include "kit/dialogs/modal.h"
#include "kit/text/text_codec.h"
#include "utils/backup/wildexp.h"
#include "utils/backup/zip_archive.h"

#include <QApplication>
#include <QMessageBox>
#include <csignal>
#include <iostream>
#include <string>

namespace {

using namespace bora;

// Answers every message box with OK and prints its text.
class PrintingUser : public kit::ModalUser {
public:
    PrintingUser() : m_previous(kit::setModalUser(this)) {}
    ~PrintingUser() override { kit::setModalUser(m_previous); }
    void act(QDialog& dialog, const kit::ModalEvent& event) override
    {
        std::cout << "message: " << event.text.toStdString() << std::endl;
        dialog.done(QMessageBox::Ok);
    }
    QString chooseFile(const kit::ModalEvent&) override { return {}; }
    void leftOpen(const kit::ModalEvent&) override {}

private:
    kit::ModalUser* m_previous;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bora::dbf::workspace::setDeletedHidden(true);
    PrintingUser user;
    if (argc == 3 && std::string(argv[1]) == "save") {
        const bool saved = bora::utils::ZIP(argv[2], bora::utils::WILDEXP({"*.DB?"}));
        std::cout << "ZIP " << saved << std::endl;
        return 0;
    }
    if (argc != 4 || std::string(argv[1]) != "restore") {
        std::cerr << "usage: backup_station restore <archive> <step> | save <archive>" << std::endl;
        return 1;
    }
    const int step = std::stoi(argv[3]);
    bora::data::fs::FileSwitch::setStepObserver([step](int done) {
        if (done == step)
            std::raise(SIGKILL);
    });
    const bool restored = bora::utils::UNZIP(argv[2]);
    std::cout << "UNZIP " << restored << std::endl;
    return 0;
}
