#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Who holds a serial device that would not open: the process named by a live lock file of the usual
// lock folders (the file QSerialPort itself takes, "LCK..ttyUSB0", and UUCP-style ones name the pid on
// their first line), else a process that has the device open (its /proc/PID/fd). Nothing when no
// holder can be seen: a process of another user hides its file descriptors, but not its lock file.
struct TPortHolder {
    qint64 Pid = 0;
    QString Program; // the file name it was started as (/proc/PID/cmdline); empty when unreadable
};
std::optional<TPortHolder> FindPortHolder(const QString& DevicePath);

// The lock files a device may have, in the lock folders that exist: "LCK.." and the device's path
// without "/dev/", "/" as "_" (as QSerialPort names them), for the path given and for the device it
// leads to.
QStringList PortLockFiles(const QString& DevicePath);

// "the port is in use by another program (pid 4242, dovuvavarovod-cli)", or "... by this program ..."
// when the holder is the calling process.
QString PortInUseText(const TPortHolder& Holder);
