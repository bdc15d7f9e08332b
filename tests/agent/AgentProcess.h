#pragma once

#include "../cli/CliProcess.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <csignal>

// The agent and the command-line tool as a plant engineer runs them: separate processes (the
// command-line program through Cli of CliProcess.h).
using TRun = TCliRun;

inline TRun RunProgram(const QString& Program, const QStringList& Args) {
    QProcess p;
    p.start(Program, Args);
    TRun r;
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline TRun Agent(const QStringList& Args) {
    return RunProgram(QStringLiteral(DVV_AGENT_PATH), Args);
}

// The agent left running, as systemd runs it; killed at the end when still running.
class TAgentRun {
public:
    explicit TAgentRun(const QString& Config) {
        FProcess.start(QStringLiteral(DVV_AGENT_PATH), {QStringLiteral("--config"), Config});
    }
    ~TAgentRun() {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished();
        }
    }
    // Waits until stderr holds Text; false after Ms.
    bool WaitFor(const QString& Text, int Ms = 10000) {
        QElapsedTimer t;
        t.start();
        for (;;) {
            if (FErr.contains(Text))
                return true;
            if (t.elapsed() > Ms || FProcess.state() == QProcess::NotRunning)
                return false;
            FProcess.waitForReadyRead(50);
            FErr += QString::fromUtf8(FProcess.readAllStandardError());
        }
    }
    void Signal(int Number) { ::kill(pid_t(FProcess.processId()), Number); }
    bool Running() { return FProcess.state() == QProcess::Running; }
    // The exit code once it ended within Ms; -1 otherwise.
    int Finish(int Ms) {
        if (!FProcess.waitForFinished(Ms))
            return -1;
        FErr += QString::fromUtf8(FProcess.readAllStandardError());
        return FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -1;
    }
    const QString& Err() const { return FErr; }

private:
    QProcess FProcess;
    QString FErr;
};
