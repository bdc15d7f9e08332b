#pragma once

#include "support/PtyBridge.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>

// A line of emulated devices with real-line timing at 9600 bit/s: the command-line emulator on one
// end of a pseudo-terminal bridge, the program measured on the other (Bridge.PathB()).
struct TEmulatedBus {
    TPtyBridge Bridge;
    QProcess Emulator;

    // Devices as emulate --devices takes them ("KVD-AIK-BUS=10"); false when it did not start.
    bool Start(const QString& Devices) {
        if (!Bridge.Ok())
            return false;
        Emulator.start(QStringLiteral(DVV_CLI_PATH),
                       {QStringLiteral("emulate"), QStringLiteral("--port"), Bridge.PathA(),
                        QStringLiteral("--devices"), Devices, QStringLiteral("--line-time"),
                        QStringLiteral("--baud"), QStringLiteral("9600")});
        QString out;
        QElapsedTimer t;
        t.start();
        while (!out.contains(QLatin1String("emulating")) && t.elapsed() < 10000 &&
               Emulator.state() != QProcess::NotRunning) {
            Emulator.waitForReadyRead(100);
            out += QString::fromUtf8(Emulator.readAllStandardOutput());
        }
        return out.contains(QLatin1String("emulating"));
    }
    ~TEmulatedBus() {
        Emulator.terminate();
        if (!Emulator.waitForFinished(3000)) {
            Emulator.kill();
            Emulator.waitForFinished();
        }
    }
};
