// SPDX-License-Identifier: MIT
// The single door for every modal interaction, where a test can put a scripted user in place of a person.
#pragma once

#include <QDialog>
#include <QString>

namespace bora::kit {

enum class ModalKind {
    Dialog,   // a dialog from a template or any other QDialog
    Message,  // a QMessageBox (message or question)
    OpenFile, // a request for an existing file name
    SaveFile, // a request for a file name to write
    Folder,   // a request for an existing folder
    DropDown, // the drop-down list of a name field (DBCOMBO), modal in its own loop
    WaitBox,  // the wait box opened or given a new text: not modal, nothing to answer
    BusyBox,  // the box of a table operation waiting for other workstations: not modal either
};

// What appeared on screen, as the scripted user sees it.
struct ModalEvent {
    ModalKind kind = ModalKind::Dialog;
    QString name;   // the dialog's objectName (the template's resource name); a list's table
    QString title;  // the window title; for a list, the title of the window holding the field
    QString text;   // a message box's or wait box's text; a file dialog's starting folder; the
                    // field's text when its list opened
    QString filter; // a file dialog's name filter
};

// A stand-in for the person at the keyboard. Installed by tests; absent in normal runs.
class ModalUser {
public:
    virtual ~ModalUser() = default;
    // Acts on the dialog while it is shown modally (inside its event loop): types, picks, presses.
    // A dialog still open when act returns is reported through leftOpen and rejected.
    virtual void act(QDialog& dialog, const ModalEvent& event) = 0;
    // Answers a file dialog; an empty string means the person cancelled.
    virtual QString chooseFile(const ModalEvent& event) = 0;
    // Reports a dialog that act left open.
    virtual void leftOpen(const ModalEvent& event) = 0;
    // Acts on an open drop-down list (inside its loop): moves, types, clicks a row or presses
    // Escape. A list still open when it returns is reported through leftOpen and closed. This
    // default closes the list at once, so that no list waits for a person who is not there.
    virtual void actOnList(QWidget& list, const ModalEvent& event);
    // A box that asks nothing appeared or changed its text (the wait box, the busy box).
    virtual void noticed(const ModalEvent& event);
};

// Installs user in place of the person (nullptr restores the person). Returns the previous one.
ModalUser* setModalUser(ModalUser* user);
ModalUser* modalUser();

// Describes a dialog as a modal event (kind, name, title, message text).
ModalEvent describeModal(const QDialog& dialog);

// Shows dialog modally and returns its result code, like QDialog::exec.
int runModal(QDialog& dialog);

// Called by a drop-down list just before it waits in its own loop: the installed user acts on it
// from inside that loop. Nothing without one.
void offerList(QWidget& list, const ModalEvent& event);
// Tells the installed user that a box asking nothing was shown (kind WaitBox or BusyBox).
void noticeBox(const ModalEvent& event);

// File name chosen by the person (or the scripted user); empty when cancelled. The save dialog
// does not ask about an existing file: writers use askFileToWrite, which does.
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder = {},
                        const QString& filter = {});
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folder = {},
                        const QString& filter = {});
// Folder chosen by the person (or the scripted user), starting at folder; empty when cancelled.
QString getExistingFolder(QWidget* parent, const QString& caption, const QString& folder = {});

} // namespace bora::kit
