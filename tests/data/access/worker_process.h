// SPDX-License-Identifier: MIT
// A data_worker process: a second workstation on the test's data folder.
#pragma once

#include "kit/messages/popmsg.h"

#include <QProcess>
#include <QTimer>
#include <fstream>
#include <string>
#include <QStringList>
#include <gtest/gtest.h>

namespace bora::data::test {

// A worker process started in the data folder; killed if still running at the end.
class Worker {
public:
    explicit Worker(const QStringList& arguments)
    {
        m_process.setProgram(BORA_DATA_WORKER);
        m_process.setArguments(arguments);
        m_process.start();
    }
    ~Worker()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Waits (at most 20 s) for the worker to print "ready".
    bool ready()
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(20000))
                return false;
        return m_process.readLine().trimmed() == "ready";
    }
    // The next line the worker prints (waiting at most 20 s); empty when none comes.
    QString line()
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(20000))
                return {};
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }
    // Ends the worker at once, as a workstation that crashes.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Waits (at most 60 s) for the end of a worker that is meant to be killed; true once it is gone.
    bool killed()
    {
        if (m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(60000);
        return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::CrashExit;
    }
    // Waits (at most 60 s) for the end; the lines it printed, empty on failure.
    QStringList finish()
    {
        if (m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(60000);
        if (m_process.state() != QProcess::NotRunning || m_process.exitStatus() != QProcess::NormalExit ||
            m_process.exitCode() != 0) {
            ADD_FAILURE() << "exit " << m_process.exitCode() << ": " << m_process.readAllStandardError().toStdString();
            return {};
        }
        return QString::fromLatin1(m_process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QProcess m_process;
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
