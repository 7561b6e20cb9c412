// SPDX-License-Identifier: MIT
// A data_worker process: a second workstation on the test's data folder.
#pragma once

#include "kit/messages/popmsg.h"
#include "support/child_process.h"

#include <QProcess>
#include <QTimer>
#include <fstream>
#include <string>
#include <QStringList>
#include <gtest/gtest.h>

namespace bora::data::test {

// A data_worker process started in the data folder.
class Worker : public bora::test::ChildProcess {
public:
    explicit Worker(const QStringList& arguments) : ChildProcess(BORA_DATA_WORKER, arguments) {}
};

// While the operation waits, checks the wait box it shows and then lets the worker go.
inline void releaseWhenWaitBoxShows(const std::string& expected, const std::string& releaseFile, std::string& seen)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [=, &seen] {
        if (kit::waitBoxText() == expected || timer->property("ticks").toInt() > 400) {
            seen = kit::waitBoxText();
            std::ofstream(releaseFile) << "go";
            timer->stop();
            timer->deleteLater();
        }
        timer->setProperty("ticks", timer->property("ticks").toInt() + 1);
    });
    timer->start(50);
}

} // namespace bora::data::test
