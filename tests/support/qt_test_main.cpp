// SPDX-License-Identifier: MIT
// Test entry for GUI tests: one QApplication for the whole run, and every Qt warning fails the
// test that caused it, so that model and widget misuse cannot pass unnoticed.
#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>

namespace {

void failOnQtWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    const QByteArray text = message.toLocal8Bit();
    // The offscreen platform reports features it lacks; they are not faults of ours.
    if (text.contains("This plugin does not support") || text.contains("propagateSizeHints"))
        return;
    ADD_FAILURE() << "Qt message: " << text.constData();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    qInstallMessageHandler(failOnQtWarning);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
