#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

// tshark, Wireshark's reader, run on a capture as an engineer would: the independent judge of the
// pcapng files this program writes. The nerix dissector of the source tree is loaded unless
// WithPlugin is false.
struct TTsharkRun {
    int code = -1;
    QString out;
    QString err;
    // One line per packet, as -T fields prints them.
    QStringList Lines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

inline QString TsharkPath() {
    const QString path = QStringLiteral("/usr/bin/tshark");
    return QFileInfo(path).isExecutable() ? path : QString();
}

inline QString NerixDissectorPath() {
    return QStringLiteral(DVV_SOURCE_DIR "/data/wireshark/nerix.lua");
}

// Program with Args, waited for up to a minute.
inline TTsharkRun RunWiresharkTool(const QString& Program, const QStringList& Args) {
    QProcess p;
    p.start(Program, Args);
    TTsharkRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline TTsharkRun Tshark(const QStringList& Args, bool WithPlugin = true) {
    QStringList args;
    if (WithPlugin)
        args << QStringLiteral("-X") << QStringLiteral("lua_script:") + NerixDissectorPath();
    args << Args;
    return RunWiresharkTool(TsharkPath(), args);
}

// capinfos, which tells what the section and interface blocks of File say.
inline TTsharkRun Capinfos(const QString& File) {
    return RunWiresharkTool(QStringLiteral("/usr/bin/capinfos"), {File});
}

// The fields of every packet of File, separated by "|".
inline TTsharkRun TsharkFields(const QString& File, const QStringList& Fields, bool WithPlugin = true,
                               const QString& Filter = QString()) {
    QStringList args{QStringLiteral("-r"), File,
                     QStringLiteral("-T"), QStringLiteral("fields"),
                     QStringLiteral("-E"), QStringLiteral("separator=|")};
    if (!Filter.isEmpty())
        args << QStringLiteral("-Y") << Filter;
    for (const QString& f : Fields)
        args << QStringLiteral("-e") << f;
    return Tshark(args, WithPlugin);
}
