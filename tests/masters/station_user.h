// SPDX-License-Identifier: MIT
// The person at a master-file station process: answers messages, fills a fresh editor once; and
// what the program installs at start.
#pragma once

#include "app/errors/error_handler.h"
#include "core/value.h"
#include "dbf/workspace/deleted_switch.h"
#include "kit/controls/control.h"
#include "kit/dialogs/dialog_template.h"
#include "kit/dialogs/modal.h"
#include "kit/messages/popmsg_user_interface.h"
#include "kit/text/text_codec.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <iostream>
#include <string>

namespace bora::masters::test {

// What the program installs at start, in a station process: its error handler, its message boxes
// and deleted records hidden. REQUIRES: the QApplication.
inline void installStationHandlers()
{
    app::installErrorHandler();
    kit::installPopMsgUserInterface();
    dbf::workspace::setDeletedHidden(true);
}

// Confirms every message (remembering its text); in the first editor sets field 101 to the name
// and 102 to "Prodotto " + name and confirms; cancels an editor that comes back.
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

} // namespace bora::masters::test
