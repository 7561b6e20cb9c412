// SPDX-License-Identifier: MIT
// A workstation that restores an archive and stops in the middle, for the restore tests:
//   backup_station restore <archive> <step>
//       runs UNZIP on the data folder it is started in, answering every message with OK and
//       printing its text, and kills itself (SIGKILL) right after step <step> of the restore's
//       file switch (a negative step: of its undo); 0 never kills. Prints "UNZIP" and the result.
#include "data/fs/file_switch.h"
#include "dbf/workspace/deleted_switch.h"
#include "kit/dialogs/modal.h"
#include "kit/text/text_codec.h"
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
    if (argc != 4 || std::string(argv[1]) != "restore") {
        std::cerr << "usage: backup_station restore <archive> <step>" << std::endl;
        return 1;
    }
    const int step = std::stoi(argv[3]);
    bora::data::fs::FileSwitch::setStepObserver([step](int done) {
        if (done == step)
            std::raise(SIGKILL);
    });
    PrintingUser user;
    const bool restored = bora::utils::UNZIP(argv[2]);
    std::cout << "UNZIP " << restored << std::endl;
    return 0;
}
