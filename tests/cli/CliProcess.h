#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

// One run of the command-line program as a separate process, as a user or a script runs it.
struct TCliRun {
    int code = -1; // -1: it crashed or did not end within 20 s
    QString out;
    QString err;
};

inline TCliRun Cli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(DVV_CLI_PATH), args);
    TCliRun r;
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

// A command-line process left running, ready once its output (or, with ReadyOnStderr, its error
// output) holds Ready. StdoutFile sends its standard output to a file instead (a capture written to
// "-"). Killed on destruction when still running.
class TCliProcess {
public:
    TCliProcess(const QStringList& Args, const QString& Ready, bool ReadyOnStderr = false,
                const QString& StdoutFile = QString()) {
        if (!StdoutFile.isEmpty())
            FProcess.setStandardOutputFile(StdoutFile);
        FProcess.start(QStringLiteral(DVV_CLI_PATH), Args);
        QElapsedTimer t;
        t.start();
        auto ready = [&] { return (ReadyOnStderr ? FErr : FOut).contains(Ready); };
        while (!ready() && t.elapsed() < 10000 && FProcess.state() != QProcess::NotRunning) {
            FProcess.waitForReadyRead(100);
            FOut += QString::fromUtf8(FProcess.readAllStandardOutput());
            FErr += QString::fromUtf8(FProcess.readAllStandardError());
        }
        FReady = ready();
    }
    ~TCliProcess() {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished();
        }
    }
    TCliProcess(const TCliProcess&) = delete;
    TCliProcess& operator=(const TCliProcess&) = delete;
    bool Ready() const { return FReady; }
    // SIGTERM; the exit code, -1 when it did not end normally within Ms.
    int Terminate(int Ms = 5000) {
        FProcess.terminate();
        if (!FProcess.waitForFinished(Ms))
            return -1;
        FOut += QString::fromUtf8(FProcess.readAllStandardOutput());
        FErr += QString::fromUtf8(FProcess.readAllStandardError());
        return FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -1;
    }
    QString Out() const { return FOut; }
    QString Err() const { return FErr; }

private:
    QProcess FProcess;
    QString FOut;
    QString FErr;
    bool FReady = false;
};

// The command-line emulator answering on Port as Devices ("KVD-AIK-BUS=2,KVD-DIO-BUS"), with More
// options, ready once it says it emulates.
class TCliEmulator : public TCliProcess {
public:
    TCliEmulator(const QString& Port, const QString& Devices, const QStringList& More = {})
        : TCliProcess(QStringList{QStringLiteral("emulate"), QStringLiteral("--port"), Port,
                                  QStringLiteral("--devices"), Devices} +
                          More,
                      QStringLiteral("emulating")) {}
};
