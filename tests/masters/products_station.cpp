// SPDX-License-Identifier: MIT
// A second workstation for the product tests: a separate process that adds products through the
// product editor in the data folder it is started in, and reports each outcome.
//   products_station <go-file> <name>...
//       waits until go-file exists, then for each name opens MAGAZZINO2 in add mode, types the
//       name and a description and confirms; a message is answered with OK and a reopened
//       editor is cancelled. Prints "saved <name>" or "refused <name> <message>" per name.
// Every wait is bounded: the station gives up after 60 seconds.
#include "app/errors/error_handler.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "dbf/workspace/deleted_switch.h"
#include "kit/controls/control.h"
#include "kit/dialogs/dialog_template.h"
#include "kit/dialogs/modal.h"
#include "kit/messages/popmsg_user_interface.h"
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

namespace {

// Types the name into a fresh editor and confirms; cancels an editor that comes back.
class StationUser : public kit::ModalUser {
public:
    void start(const std::string& name)
    {
        m_name = name;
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
        if (!m_typed) {
            m_typed = true;
            kit::Control::of(kit::controlById(dialog, 101))->setValue(bora::Value(m_name));
            kit::Control::of(kit::controlById(dialog, 102))->setValue(bora::Value("Prodotto " + m_name));
            qobject_cast<QAbstractButton*>(kit::controlById(dialog, 201))->click();
        } else {
            qobject_cast<QAbstractButton*>(kit::controlById(dialog, 202))->click();
        }
    }
    QString chooseFile(const kit::ModalEvent&) override { return {}; }
    void leftOpen(const kit::ModalEvent& event) override
    {
        std::cerr << "left open: " << event.name.toStdString() << std::endl;
    }

private:
    std::string m_name;
    bool m_typed = false;
    std::string m_message;
};

bool waitFor(const std::string& file)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 3)
        return 2;
    app::installErrorHandler();
    kit::installPopMsgUserInterface();
    dbf::workspace::setDeletedHidden(true);
    StationUser user;
    kit::setModalUser(&user);
    const std::string table(data::tables::MAGAZZINO);
    data::DBOPEN(true, "", table, table, true, false);
    data::ORDADD(std::string(data::indexes::MAGAZZINO));
    std::cout << "ready" << std::endl;
    if (!waitFor(argv[1]))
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
