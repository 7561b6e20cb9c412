// SPDX-License-Identifier: MIT
// The wait box in text form (icon and text) and in print form (the PRINTDLG template).
#include "kit/messages/msg_box.h"

#include "kit/dialogs/dialog_template.h"
#include "kit/messages/input_block.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace bora::kit {
namespace {

constexpr int kTextLeft = 65;        // the text starts 65 pixels from the left
constexpr int kTextTop = 20;         // and 20 from the top
constexpr int kExtraWidth = 110;     // added to the widest line
constexpr int kExtraLines = 5;       // added to the number of lines
constexpr int kHiddenButtonRows = 33; // the print form loses its button row
constexpr int kPrintCounterId = 102;
constexpr int kPrintButtonId = 201;

constexpr int kExposeWaitMs = 2000;  // how long the box waits to be on screen before the work goes on

// The window the box stays above: the modal dialog or active window of the program, else any
// window of the program on screen.
QWidget* ownerWindow(const QWidget& box)
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &box)
        return modal;
    if (QWidget* active = QApplication::activeWindow(); active && active != &box)
        return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &box && w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
            w->objectName() != QLatin1String("TMsgBox"))
            return w;
    return nullptr;
}

// Shows the box's text on screen now: the work that follows may not let the event loop run for
// a long time. Waits (bounded) until the window system shows the window, then paints it.
void paintNow(QDialog& dialog)
{
    QElapsedTimer waited;
    waited.start();
    while (!(dialog.windowHandle() && dialog.windowHandle()->isExposed()) && waited.elapsed() < kExposeWaitMs) {
        QEventLoop pause;
        QTimer::singleShot(10, &pause, &QEventLoop::quit);
        pause.exec();
    }
    dialog.repaint();
    QCoreApplication::processEvents();
}

QFont boxFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    return font;
}

} // namespace

// Refuses every attempt of the user to close the box (window close, Escape) until released.
class TMsgBox::CloseGuard : public QObject {
public:
    using QObject::QObject;
    bool released = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (released)
            return false;
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            return key == Qt::Key_Escape || key == Qt::Key_F4;
        }
        return false;
    }
};

QSize TMsgBox::textFormSize(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    int widest = 0;
    if (text.trimmed().isEmpty()) {
        // A blank text opens a box as wide as its length less 100 pixels, which the archive
        // check uses to open a wide box before it puts its real text in.
        widest = int(text.size()) - 100;
    } else {
        const QFontMetrics metrics(QApplication::font());
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const int rows = text.trimmed().isEmpty() ? 1 : int(lines.size());
    return QSize(widest + kExtraWidth, (rows + kExtraLines) * QFontMetrics(boxFont()).height());
}

std::unique_ptr<TMsgBox> TMsgBox::New(const QString& text, const QString& title, bool print,
                                      std::optional<Range> progress)
{
    std::unique_ptr<TMsgBox> box(new TMsgBox);
    box->m_print = print;
    box->m_hWnd = QApplication::activeWindow();
    if (print)
        box->buildPrintForm();
    else
        box->buildTextForm(text);
    box->m_oDlg->setWindowTitle(title);
    if (progress)
        box->addProgress(*progress);
    box->show();
    return box;
}

void TMsgBox::buildTextForm(const QString& text)
{
    m_oDlg = std::make_unique<QDialog>();
    m_oDlg->setObjectName(QStringLiteral("TMsgBox"));
    const QSize size = textFormSize(text);
    m_oDlg->setFixedSize(size);
    auto* icon = new QLabel(m_oDlg.get());
    const int iconSide = 32;
    icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSide));
    icon->setGeometry(16, kTextTop, iconSide, iconSide);
    auto* label = new QLabel(text, m_oDlg.get());
    label->setObjectName(QStringLiteral("text"));
    label->setFont(boxFont());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(kTextLeft, kTextTop, std::max(1, size.width() - kTextLeft), std::max(1, size.height() - kTextTop));
}

void TMsgBox::buildPrintForm()
{
    m_oDlg = loadDialogTemplate(QStringLiteral("PRINTDLG"));
    if (QWidget* button = controlById(*m_oDlg, kPrintButtonId))
        button->hide();
    const QSize size = m_oDlg->size();
    m_oDlg->setFixedSize(size.width(), size.height() - kHiddenButtonRows);
    if (auto* counter = qobject_cast<QLabel*>(controlById(*m_oDlg, kPrintCounterId)))
        counter->setText(QString::number(m_nPag));
}

void TMsgBox::addProgress(Range range)
{
    m_oPrg = new QProgressBar(m_oDlg.get());
    m_oPrg->setRange(range.minimum, range.maximum);
    m_oPrg->setValue(range.minimum);
    const QSize size = m_oDlg->size();
    const int barHeight = 18;
    m_oPrg->setGeometry(kTextLeft, size.height() - barHeight - 10, size.width() - kTextLeft - 16, barHeight);
}

void TMsgBox::show()
{
    QDialog& dialog = *m_oDlg;
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setCursor(Qt::WaitCursor);
    m_guard = new CloseGuard(&dialog);
    dialog.installEventFilter(m_guard);
    m_inputBlock = std::make_unique<UserInputBlock>();
    // Transient for the program's window, so that the window manager keeps it above that window,
    // without being its child (the disabled window would disable the box too).
    if (QWidget* owner = ownerWindow(dialog)) {
        dialog.winId();
        dialog.windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
    if (m_hWnd)
        m_hWnd->setEnabled(false);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    dialog.show();
    dialog.activateWindow();
    dialog.setFocus(Qt::ActiveWindowFocusReason);
    paintNow(dialog);
}

void TMsgBox::End()
{
    if (m_ended || !m_guard)  // a box whose construction failed was never shown
        return;
    m_ended = true;
    if (m_hWnd)
        m_hWnd->setEnabled(true);
    m_inputBlock.reset(); // processes what is pending first, the input that came meanwhile dropped
    m_guard->released = true;
    m_oDlg->close();
}

TMsgBox::~TMsgBox()
{
    End();
}

void TMsgBox::SetMsg(const QString& text)
{
    if (auto* label = m_oDlg->findChild<QLabel*>(QStringLiteral("text"))) {
        label->setText(text);
        label->repaint(); // the new text is on screen before the work goes on
    }
}

void TMsgBox::SetPos(int position)
{
    if (m_oPrg)
        m_oPrg->setValue(position);
}

void TMsgBox::nextPage()
{
    ++m_nPag;
    if (auto* counter = qobject_cast<QLabel*>(controlById(*m_oDlg, kPrintCounterId))) {
        counter->setText(QString::number(m_nPag));
        counter->repaint();
    }
}

} // namespace bora::kit
