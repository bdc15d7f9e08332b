#include "platform/PortHolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

bool Alive(qint64 Pid) {
    // EPERM: the process exists but belongs to another user.
    return Pid > 0 && (::kill(pid_t(Pid), 0) == 0 || errno == EPERM);
}

QString ProgramOf(qint64 Pid) {
    // The program's file name as started (comm cuts it to 15 characters), else comm.
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(Pid));
    if (cmdline.open(QIODevice::ReadOnly)) {
        const QByteArray first = cmdline.read(4096).split('\0').value(0);
        if (!first.isEmpty())
            return QFileInfo(QString::fromLocal8Bit(first)).fileName();
    }
    QFile comm(QStringLiteral("/proc/%1/comm").arg(Pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

// The pid on a lock file's first line (QLockFile: "PID\nAPP\nHOST\n"; UUCP: a ten-column decimal).
qint64 LockPid(const QString& Path) {
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 pid = QString::fromLatin1(f.readLine(64)).trimmed().toLongLong(&ok);
    return ok ? pid : 0;
}

QString LockName(QString Path) {
    if (Path.startsWith(QLatin1String("/dev/")))
        Path = Path.mid(5);
    return QStringLiteral("LCK..") + Path.replace(QLatin1Char('/'), QLatin1Char('_'));
}

} // namespace

QStringList PortLockFiles(const QString& DevicePath) {
    QStringList names = {LockName(DevicePath)};
    const QString target = QFileInfo(DevicePath).canonicalFilePath();
    if (!target.isEmpty() && target != DevicePath)
        names << LockName(target);
    QStringList folders = {
        QStringLiteral("/var/lock"),         QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
        QStringLiteral("/var/spool/uucp"),   QStringLiteral("/tmp"),       QStringLiteral("/var/tmp"),
        QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock")};
    if (!folders.contains(QDir::tempPath()))
        folders << QDir::tempPath();
    QStringList files;
    for (const QString& folder : folders)
        for (const QString& name : names) {
            const QString file = folder + QLatin1Char('/') + name;
            if (QFileInfo::exists(file) && !files.contains(file))
                files << file;
        }
    return files;
}

std::optional<TPortHolder> FindPortHolder(const QString& DevicePath) {
    for (const QString& file : PortLockFiles(DevicePath)) {
        const qint64 pid = LockPid(file);
        if (Alive(pid))
            return TPortHolder{pid, ProgramOf(pid)};
    }
    // No live lock: a program that locks otherwise (flock, TIOCEXCL) still has the device open.
    const QString target = QFileInfo(DevicePath).canonicalFilePath();
    if (target.isEmpty())
        return std::nullopt;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& process : processes) {
        bool ok = false;
        const qint64 pid = process.toLongLong(&ok);
        // This process's own descriptors are not a holder: a pseudo-terminal pair it made keeps its
        // far end open (a second open here is caught by the lock file above).
        if (!ok || pid == qint64(::getpid()))
            continue;
        const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
        for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
            if (QFile::symLinkTarget(fds + QLatin1Char('/') + fd) == target)
                return TPortHolder{pid, ProgramOf(pid)};
    }
    return std::nullopt;
}

QString PortInUseText(const TPortHolder& Holder) {
    const QString who = Holder.Program.isEmpty()
                            ? QStringLiteral("pid %1").arg(Holder.Pid)
                            : QStringLiteral("pid %1, %2").arg(Holder.Pid).arg(Holder.Program);
    if (Holder.Pid == qint64(::getpid()))
        return QStringLiteral("the port is already open in this program (%1)").arg(who);
    return QStringLiteral("the port is in use by another program (%1)").arg(who);
}
