// SPDX-License-Identifier: MIT
// Modal dialogs and file dialogs, shown to the person or handed to an installed scripted user.
#include "kit/dialogs/modal.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace bora::kit {
namespace {

ModalUser* g_user = nullptr;

QString askFile(ModalKind kind, QWidget* parent, const QString& caption, const QString& folder,
                const QString& filter)
{
    if (g_user)
        return g_user->chooseFile(ModalEvent{kind, QString(), caption, folder, filter});
    if (kind == ModalKind::OpenFile)
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    if (kind == ModalKind::Folder)
        return QFileDialog::getExistingDirectory(parent, caption, folder);
    // The question about an existing file is asked by askFileToWrite, where a scripted user sees it.
    return QFileDialog::getSaveFileName(parent, caption, folder, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

} // namespace

ModalUser* setModalUser(ModalUser* user)
{
    ModalUser* previous = g_user;
    g_user = user;
    return previous;
}

ModalUser* modalUser()
{
    return g_user;
}

ModalEvent describeModal(const QDialog& dialog)
{
    ModalEvent event;
    event.name = dialog.objectName();
    event.title = dialog.windowTitle();
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog)) {
        event.kind = ModalKind::Message;
        event.text = box->text();
    }
    return event;
}

int runModal(QDialog& dialog)
{
    if (!g_user)
        return dialog.exec();
    // The scripted user acts from inside the dialog's own event loop, as a person would, so a
    // button that opens another modal dialog nests exactly as in a normal run.
    ModalUser* user = g_user;
    QPointer<QDialog> guard(&dialog);
    QTimer::singleShot(0, &dialog, [user, guard] {
        const ModalEvent event = describeModal(*guard);
        user->act(*guard, event);
        if (guard && guard->isVisible()) {
            user->leftOpen(event);
            guard->reject();
        }
    });
    return dialog.exec();
}

void ModalUser::actOnList(QWidget& list, const ModalEvent&)
{
    list.close();
}

void ModalUser::noticed(const ModalEvent&)
{
}

void offerList(QWidget& list, const ModalEvent& event)
{
    if (!g_user)
        return;
    ModalUser* user = g_user;
    QPointer<QWidget> guard(&list);
    QTimer::singleShot(0, &list, [user, guard, event] {
        user->actOnList(*guard, event);
        if (guard && guard->isVisible()) {
            user->leftOpen(event);
            guard->close();
        }
    });
}

void noticeBox(const ModalEvent& event)
{
    if (g_user)
        g_user->noticed(event);
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return askFile(ModalKind::OpenFile, parent, caption, folder, filter);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return askFile(ModalKind::SaveFile, parent, caption, folder, filter);
}

QString getExistingFolder(QWidget* parent, const QString& caption, const QString& folder)
{
    return askFile(ModalKind::Folder, parent, caption, folder, {});
}

} // namespace bora::kit
