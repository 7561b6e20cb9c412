// SPDX-License-Identifier: MIT
#include "print/progress_window.h"

#include "kit/barrier/qt_barrier.h"

#include "kit/dialogs/dialog_template.h"

#include <QAbstractButton>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>

namespace bora::print {
namespace {

// Control ids in the PRINTDLG template for the picture label, the page number label and the cancel
// button.
constexpr int kBitmap = 101;
constexpr int kPageNumber = 102;
constexpr int kCancel = 201;

void showBitmap(QDialog& dialog)
{
    auto* label = qobject_cast<QLabel*>(kit::controlById(dialog, kBitmap));
    // A label that is missing, or that already shows a picture, is left as it is.
    if (!label || !label->pixmap().isNull())
        return;
    // Tries the resource image formats in this order and shows the first one found, scaled to the
    // label while keeping its proportions.
    for (const char* ext : {".svg", ".png", ".bmp"}) {
        const QString path = QStringLiteral(":/bitmaps/PRINT") + QLatin1String(ext);
        if (QFile::exists(path)) {
            label->setPixmap(QPixmap(path).scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            return;
        }
    }
}

} // namespace

ProgressWindow::ProgressWindow(const QString& title, std::function<void()> onCancel)
    : m_dialog(kit::loadDialogTemplate(QStringLiteral("PRINTDLG")))
{
    m_dialog->setWindowTitle(title);
    m_dialog->setFont(QFont(QStringLiteral("Arial"), 11));
    // Until the destructor runs, the filter swallows Escape and every close request, so only the
    // job can take the window away.
    m_dialog->installEventFilter(this);
    showBitmap(*m_dialog);
    // A template without the cancel control leaves the user no way to cancel.
    if (auto* cancel = qobject_cast<QAbstractButton*>(kit::controlById(*m_dialog, kCancel)))
        QObject::connect(cancel, &QAbstractButton::clicked, this, kit::guarded([onCancel = std::move(onCancel)] { onCancel(); }));
    m_dialog->setModal(false);
    m_dialog->show();
}

ProgressWindow::~ProgressWindow()
{
    // Set before closing, together with removing the filter, so that this close goes through
    // instead of being ignored.
    m_closing = true;
    m_dialog->removeEventFilter(this);
    m_dialog->close();
}

void ProgressWindow::setPage(int page)
{
    // A template without this label simply shows no page number.
    if (auto* label = qobject_cast<QLabel*>(kit::controlById(*m_dialog, kPageNumber)))
        label->setText(QString::number(page));
}

bool ProgressWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dialog.get() && !m_closing) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace bora::print
