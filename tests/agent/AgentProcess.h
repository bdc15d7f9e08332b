#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

// The agent and the command-line tool as a plant engineer runs them: separate processes.
struct TRun {
    int code = -1; // -1: crashed or still running after 20 s
    QString out;
    QString err;
};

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
inline TRun Cli(const QStringList& Args) {
    return RunProgram(QStringLiteral(DVV_CLI_PATH), Args);
}
