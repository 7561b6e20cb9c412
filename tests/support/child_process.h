// SPDX-License-Identifier: MIT
// A second workstation for a test: a helper program run as its own process, talked to by lines.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace bora::test {

// A helper process started in the current folder; killed if still running at the end.
class ChildProcess {
public:
    ChildProcess(const QString& program, const QStringList& arguments)
    {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.start();
    }
    ~ChildProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Waits (at most 20 s) for the process to print "ready".
    bool ready()
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(20000))
                return false;
        return m_process.readLine().trimmed() == "ready";
    }
    // The next line the process prints (waiting at most 20 s); empty when none comes.
    QString line()
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(20000))
                return {};
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }
    // Ends the process at once, as a workstation that crashes.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Waits (at most 60 s) for the end of a process that is meant to be killed; true once it is gone.
    bool killed()
    {
        if (m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(60000);
        return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::CrashExit;
    }
    // Waits (at most timeoutMs) for the end; the lines it printed, empty on failure.
    QStringList finish(int timeoutMs = 60000)
    {
        if (m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(timeoutMs);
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

} // namespace bora::test
