#include "agent/PgCluster.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QVersionNumber>
#include <unistd.h>

namespace {

// The newest server installed (Debian keeps each major version in its own folder).
QString PostgresBin() {
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QString best;
    QVersionNumber bestVersion;
    for (const QString& v : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString bin = root.filePath(v + QStringLiteral("/bin"));
        const QVersionNumber n = QVersionNumber::fromString(v);
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")) &&
            QFileInfo::exists(bin + QStringLiteral("/pg_ctl")) && n > bestVersion) {
            best = bin;
            bestVersion = n;
        }
    }
    return best;
}

quint16 FreePort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

} // namespace

TPgCluster::TPgCluster() {
    FBin = PostgresBin();
    if (FBin.isEmpty()) {
        FSkip = true;
        FError = QStringLiteral(
            "no PostgreSQL server programs in /usr/lib/postgresql/*/bin (apt install postgresql)");
        return;
    }
    FRoot = ::geteuid() == 0;
    if (FRoot && QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty()) {
        FSkip = true;
        FError = QStringLiteral("running as root without runuser: PostgreSQL cannot be started");
        return;
    }
    FDir = std::make_unique<QTemporaryDir>();
    FData = FDir->filePath(QStringLiteral("data"));
    if (FRoot && !Run(QStringLiteral("/bin/chown"), {QStringLiteral("nobody"), FDir->path()}))
        return;
    if (!Run(FBin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), FData, QStringLiteral("-U"), QStringLiteral("postgres"),
              QStringLiteral("--auth=trust"), QStringLiteral("--no-sync"), QStringLiteral("-E"),
              QStringLiteral("UTF8")}))
        return;
    FPort = FreePort();
    Start();
}

TPgCluster::~TPgCluster() {
    if (FPort && !FData.isEmpty())
        Stop();
}

bool TPgCluster::Run(const QString& Program, const QStringList& Args, QString* Output) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(FDir ? FDir->path() : QDir::tempPath());
    if (FRoot && Program != QLatin1String("/bin/chown"))
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), Program} +
                    Args);
    else
        p.start(Program, Args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        FError = QStringLiteral("%1 %2 failed: %3")
                     .arg(Program, Args.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    if (Output)
        *Output = QString::fromLocal8Bit(p.readAll());
    return true;
}

bool TPgCluster::Start() {
    const QString options =
        QStringLiteral("-p %1 -k %2 -h 127.0.0.1 -c fsync=off").arg(FPort).arg(FDir->path());
    if (!Run(FBin + QStringLiteral("/pg_ctl"),
             {QStringLiteral("-D"), FData, QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("30"),
              QStringLiteral("-l"), FDir->filePath(QStringLiteral("server.log")), QStringLiteral("-o"),
              options, QStringLiteral("start")}))
        return false;
    FError.clear();
    return true;
}

bool TPgCluster::Stop() {
    return Run(FBin + QStringLiteral("/pg_ctl"),
               {QStringLiteral("-D"), FData, QStringLiteral("-w"), QStringLiteral("-m"),
                QStringLiteral("fast"), QStringLiteral("stop")});
}

QString TPgCluster::CreateDatabase(const QString& Name) {
    if (!Run(FBin + QStringLiteral("/createdb"),
             {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(FPort),
              QStringLiteral("-U"), QStringLiteral("postgres"), Name}))
        return {};
    return QStringLiteral("postgresql://postgres@127.0.0.1:%1/%2").arg(FPort).arg(Name);
}
