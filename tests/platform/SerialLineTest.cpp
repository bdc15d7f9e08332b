#include "platform/SerialLine.h"
#include "platform/PortHolder.h"
#include "support/ScriptedDevice.h"

#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(SerialLine, OpensByPathAndRefusesWhatDoesNotExist) {
    TSerialLine line;
    EXPECT_FALSE(line.Open(QStringLiteral("/dev/no-such-tty")));
    EXPECT_FALSE(line.IsOpen());
    EXPECT_FALSE(line.ErrorText().isEmpty());
    EXPECT_FALSE(line.Open(QString()));
    EXPECT_EQ(line.BytesWaiting(), -1);
    EXPECT_EQ(line.OutputPending(), -1);
    EXPECT_EQ(line.Read(nullptr, 0), -1);
}

// A device already open is "in use", with the holder's pid, not a permission fault: the lock file
// QSerialPort took names this process. A missing device is neither.
TEST(SerialLine, ADeviceAlreadyOpenIsInUseNotAPermissionFault) {
    TScriptedDevice dev;
    ASSERT_TRUE(dev.Ok());
    TSerialLine first, second;
    ASSERT_TRUE(first.Open(dev.PortPath())) << first.ErrorText().toStdString();
    EXPECT_FALSE(PortLockFiles(dev.PortPath()).isEmpty());
    EXPECT_FALSE(second.Open(dev.PortPath()));
    EXPECT_TRUE(second.InUse());
    EXPECT_FALSE(second.PermissionDenied());
    EXPECT_EQ(second.HolderPid(), qint64(::getpid()));
    EXPECT_TRUE(second.ErrorText().startsWith(
        QStringLiteral("the port is already open in this program (pid %1").arg(::getpid())))
        << second.ErrorText().toStdString();
    first.Close();
    EXPECT_TRUE(second.Open(dev.PortPath())) << second.ErrorText().toStdString();
    EXPECT_FALSE(second.InUse());

    TSerialLine none;
    EXPECT_FALSE(none.Open(QStringLiteral("/dev/no-such-tty")));
    EXPECT_FALSE(none.InUse());
    EXPECT_FALSE(none.PermissionDenied());
}

// A lock file left by a process that is gone holds nothing; one of a live process names it.
TEST(SerialLine, OnlyALiveLockFileNamesAHolder) {
    TScriptedDevice dev;
    ASSERT_TRUE(dev.Ok());
    EXPECT_FALSE(FindPortHolder(dev.PortPath()).has_value());
    const QString lock =
        QStringLiteral("/tmp/LCK..") + dev.PortPath().mid(5).replace(QLatin1Char('/'), QLatin1Char('_'));
    QFile f(lock);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("999999999\nold\nhost\n");
    f.close();
    EXPECT_TRUE(PortLockFiles(dev.PortPath()).contains(lock));
    EXPECT_FALSE(FindPortHolder(dev.PortPath()).has_value());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(qint64(::getppid())) + "\n");
    f.close();
    const auto holder = FindPortHolder(dev.PortPath());
    QFile::remove(lock);
    ASSERT_TRUE(holder.has_value());
    EXPECT_EQ(holder->Pid, qint64(::getppid()));
    EXPECT_EQ(PortInUseText(*holder).left(42), QStringLiteral("the port is in use by another program (pid"));
}

TEST(SerialLine, BusSpeedsParitiesAndStopBits) {
    TScriptedDevice dev;
    ASSERT_TRUE(dev.Ok());
    TSerialLine line;
    ASSERT_TRUE(line.Open(dev.PortPath())) << line.ErrorText().toStdString();
    TLineSettings s;
    for (quint32 speed : {110u, 9600u, 14400u, 56000u, 153600u, 345600u, 576000u, 691200u, 921600u}) {
        s.BaudRate = speed;
        EXPECT_TRUE(line.Apply(s)) << speed << ": " << line.ErrorText().toStdString();
    }
    for (auto p :
         {TLineParity::None, TLineParity::Odd, TLineParity::Even, TLineParity::Mark, TLineParity::Space}) {
        s.Parity = p;
        EXPECT_TRUE(line.Apply(s)) << int(p) << ": " << line.ErrorText().toStdString();
    }
    // A pseudo-terminal keeps no mark/space flag, so re-applying one is refused there; carry on without.
    s.Parity = TLineParity::None;
    s.StopBits = TLineStopBits::Two;
    EXPECT_TRUE(line.Apply(s)) << line.ErrorText().toStdString();
    // 1.5 stop bits exist only with 5-bit characters; otherwise the settings fail with a reason and
    // the line stays usable.
    s.StopBits = TLineStopBits::OneAndHalf;
    EXPECT_FALSE(line.Apply(s));
    EXPECT_FALSE(line.ErrorText().isEmpty());
    EXPECT_TRUE(line.IsOpen());
    s.DataBits = 5;
    EXPECT_TRUE(line.Apply(s)) << line.ErrorText().toStdString();
    s.DataBits = 8;
    s.StopBits = TLineStopBits::One;
    s.DataBits = 9;
    EXPECT_FALSE(line.Apply(s));
    s.DataBits = 8;
    s.Rts = TLineRts::Toggle; // a pseudo-terminal has no RS-485 mode: RTS is raised around writes
    EXPECT_TRUE(line.Apply(s)) << line.ErrorText().toStdString();
    EXPECT_FALSE(line.KernelRs485());

    const quint8 bytes[3] = {1, 2, 3};
    EXPECT_EQ(line.Write(bytes, 3), 3);
    ASSERT_TRUE(dev.WaitForRequests(1, 2000));
    EXPECT_EQ(dev.Requests()[0], QByteArray("\x01\x02\x03", 3));
}

TEST(SerialLine, VanishedDeviceIsReportedAsFailed) {
    TScriptedDevice dev;
    ASSERT_TRUE(dev.Ok());
    TSerialLine line;
    ASSERT_TRUE(line.Open(dev.PortPath()));
    ASSERT_TRUE(line.Apply(TLineSettings{}));
    dev.Vanish();
    for (int i = 0; i < 20 && !line.Failed(); ++i)
        line.WaitForInput(5, false);
    EXPECT_TRUE(line.Failed());
    EXPECT_EQ(line.BytesWaiting(), -1);
}

} // namespace
