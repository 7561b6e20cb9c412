// SPDX-License-Identifier: MIT
// The main window's message bar: the highlighted menu item's message at the left and, at the
// right end, the Num and Caps indicators, the date and the time.
#pragma once

#include "app/keyboard_locks.h"

#include <QStatusBar>
#include <QTimer>

class QLabel;

namespace bora::app {

class MessageBar : public QStatusBar {
    Q_OBJECT
public:
    explicit MessageBar(QWidget* parent = nullptr);

    // Object names of the four indicators, left to right.
    static constexpr char kNumName[] = "indicatorNum";
    static constexpr char kCapsName[] = "indicatorCaps";
    static constexpr char kDateName[] = "indicatorDate";
    static constexpr char kTimeName[] = "indicatorTime";

private:
    void refresh();
    QLabel* addIndicator(const char* name, const QString& text);

    KeyboardLocks m_locks;
    QLabel* m_num = nullptr;
    QLabel* m_caps = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_time = nullptr;
    QTimer m_clock;
};

} // namespace bora::app
