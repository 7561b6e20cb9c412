// SPDX-License-Identifier: MIT
// POPMSG: message boxes through the modal door, and the one wait box of the program.
#include "kit/messages/popmsg.h"

#include "common/format/accents.h"
#include "kit/dialogs/modal.h"
#include "kit/messages/msg_box.h"
#include "kit/text/text_codec.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QMessageBox>
#include <memory>

namespace bora::kit {
namespace {

std::unique_ptr<TMsgBox> g_waitBox;
std::string g_waitText;
ModalKind g_waitKind = ModalKind::WaitBox;

// Tells a scripted user what the wait box shows now.
void noticeWaitBox()
{
    const QDialog& dialog = *g_waitBox->oDlg();
    noticeBox(ModalEvent{g_waitKind, dialog.objectName(), dialog.windowTitle(), messageText(g_waitText), {}});
}

void closeWaitBox()
{
    if (g_waitBox) {
        g_waitBox->End();
        g_waitBox.reset();
    }
    g_waitText.clear();
}

// The window system draws the title in the box's frame, beside its buttons, in a font of its own
// that is often bold and larger than the box's, and cuts it short ("Atte…one") when the box is
// narrower; Qt only keeps a small margin for it. An invisible item as wide as the title with
// room for the frame's icon and buttons keeps the box wide enough.
void leaveRoomForTitle(QMessageBox& box)
{
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    else
        titleFont.setPixelSize(titleFont.pixelSize() * 5 / 4);
    const QFontMetrics metrics(titleFont);
    const int frameButtons = 4 * 2 * metrics.height();
    const int width = metrics.horizontalAdvance(box.windowTitle()) + frameButtons;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid)
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

// Modes 2 and 5 ask a question: OK/Cancel and Yes/No (No by default); any other mode informs.
bool showModal(const PopMsgArgs& args)
{
    closeWaitBox();
    const int mode = *args.mode;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(toQt(args.title.value_or("Attenzione")));
    box.setTextFormat(Qt::PlainText);
    box.setText(messageText(args.text.value_or(std::string())));
    if (mode == 2) {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
    } else if (mode == 5) {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
    } else {
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
    }
    leaveRoomForTitle(box);
    if (mode == 2 || mode == 5)
        QApplication::beep();  // the short tick that announces a question
    const int answer = runModal(box);
    return (mode == 2 && answer == QMessageBox::Ok) || (mode == 5 && answer == QMessageBox::Yes);
}

void openWaitBox(const PopMsgArgs& args)
{
    std::optional<TMsgBox::Range> range;
    if (args.minimum && args.maximum)
        range = TMsgBox::Range{*args.minimum, *args.maximum};
    const std::string text = args.text.value_or(std::string());
    g_waitBox = TMsgBox::New(messageText(text), toQt(args.title.value_or("Attendere")), args.print, range);
    g_waitText = text;
    g_waitKind = args.busy ? ModalKind::BusyBox : ModalKind::WaitBox;
    noticeWaitBox();
}

void driveWaitBox(const PopMsgArgs& args)
{
    if (!args.text && !args.print && !args.nextPage) {
        closeWaitBox();
        return;
    }
    if (!g_waitBox) {
        openWaitBox(args);
    } else {
        if (args.update && args.text.value_or(std::string()) != g_waitText) {
            g_waitText = args.text.value_or(std::string());
            g_waitBox->SetMsg(messageText(g_waitText));
            noticeWaitBox();
        }
        if (args.nextPage && g_waitBox->isPrintForm())
            g_waitBox->nextPage();
    }
    if (args.position)
        g_waitBox->SetPos(*args.position);
}

} // namespace

QString messageText(std::string_view text)
{
    return toQt(common::O2A(text)).replace(QLatin1Char(';'), QLatin1Char('\n'));
}

bool POPMSG(const PopMsgArgs& args)
{
    bool result = false;
    if (args.mode)
        result = showModal(args);
    else
        driveWaitBox(args);
    QCoreApplication::processEvents();
    return result;
}

TMsgBox* waitBox()
{
    return g_waitBox.get();
}

const std::string& waitBoxText()
{
    return g_waitText;
}

} // namespace bora::kit
