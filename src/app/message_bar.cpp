// SPDX-License-Identifier: MIT
#include "app/message_bar.h"

#include "kit/barrier/qt_barrier.h"

#include <QDateTime>
#include <QLabel>

namespace bora::app {

// The placeholder texts fix each indicator's minimum width before the first refresh replaces them.
MessageBar::MessageBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    m_num = addIndicator(kNumName, QStringLiteral("Num"));
    m_caps = addIndicator(kCapsName, QStringLiteral("Caps"));
    m_date = addIndicator(kDateName, QStringLiteral("00/00/0000"));
    m_time = addIndicator(kTimeName, QStringLiteral("00:00:00"));
    // Every timer tick reads the lock toggles and the clock again.
    connect(&m_clock, &QTimer::timeout, this, kit::guarded([this] { refresh(); }));
    // Twice a second, so that a lock toggle shows without a noticeable delay.
    m_clock.start(500);
    // An immediate refresh, so the placeholders are not shown until the first tick.
    refresh();
}

QLabel* MessageBar::addIndicator(const char* name, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    // Width of the placeholder plus 12 pixels; the date and time texts have the placeholders'
    // lengths, so the bar does not resize as they change.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 12);
    addPermanentWidget(label);
    return label;
}

void MessageBar::refresh()
{
    // Where the platform cannot tell the toggles, the indicators stay unlit.
    const LockState locks = m_locks.read().value_or(LockState{});
    // A lit toggle shows as an enabled label, an unlit one as a disabled label.
    m_num->setEnabled(locks.num);
    m_caps->setEnabled(locks.caps);
    const QDateTime now = QDateTime::currentDateTime();
    m_date->setText(now.date().toString(QStringLiteral("dd/MM/yyyy")));
    m_time->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
}

} // namespace bora::app
