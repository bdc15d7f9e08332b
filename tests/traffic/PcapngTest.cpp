#include "traffic/Pcapng.h"
#include "protocol/Crc16.h"
#include "support/Tshark.h"
#include "traffic/TrafficDecoder.h"
#include "traffic/TrafficPcapng.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Frame(std::initializer_list<int> Bytes) {
    QByteArray b;
    for (int v : Bytes)
        b.append(char(v));
    PutCrc16(reinterpret_cast<quint8*>(b.data()), int(b.size()) - 2);
    return b;
}

// A Nerix read of object 1, property 0x0010, and its answer 1.0f; an 8-byte Modbus read.
QByteArray NerixRequest() {
    return Frame({0x05, 0, 1, 0x00, 0x10, 0, 0, 0, 0, 0, 0});
}
QByteArray NerixAnswer() {
    return Frame({0x05, 0, 1, 0x00, 0x10, 0x3F, 0x80, 0, 0, 0, 0});
}
QByteArray ModbusRead() {
    return Frame({0x05, 0x03, 0x00, 0x10, 0x00, 0x02, 0, 0});
}

const quint8* Bytes(const QByteArray& B) {
    return reinterpret_cast<const quint8*>(B.constData());
}

} // namespace

TEST(PackageProtocol, APackageIsReadInTheProtocolItsBytesCarryOnTheLine) {
    bool intact = false;
    // A Modbus read on a Nerix line (the oscilloscope's) is Modbus; a Nerix frame on a Modbus line
    // is Nerix; each in its own line's protocol stays so.
    EXPECT_EQ(PackageProtocol(tpNerix, Bytes(ModbusRead()), 8, &intact), tpModbus);
    EXPECT_TRUE(intact);
    EXPECT_EQ(PackageProtocol(tpModbus, Bytes(NerixAnswer()), 11, &intact), tpNerix);
    EXPECT_TRUE(intact);
    EXPECT_EQ(PackageProtocol(tpNerix, Bytes(NerixAnswer()), 11, &intact), tpNerix);
    EXPECT_EQ(PackageProtocol(tpModbus, Bytes(ModbusRead()), 8, &intact), tpModbus);
    // An 11-byte Modbus write of one register is Modbus on a Modbus line, though its CRC is good for
    // a Nerix reading too.
    const QByteArray write = Frame({0x05, 0x10, 0x00, 0x10, 0x00, 0x01, 0x02, 0x12, 0x34, 0, 0});
    EXPECT_EQ(PackageProtocol(tpModbus, Bytes(write), 11, &intact), tpModbus);
    // A damaged frame fits neither and stays in the line's protocol.
    QByteArray bad = NerixAnswer();
    bad[6] = char(0x81);
    EXPECT_EQ(PackageProtocol(tpNerix, Bytes(bad), 11, &intact), tpNerix);
    EXPECT_FALSE(intact);
    EXPECT_EQ(PcapFrameKind(tpNerix, Bytes(bad), 11), TPcapFrameKind::Nerix);
    EXPECT_EQ(PcapFrameKind(tpNerix, Bytes(bad), 7), TPcapFrameKind::Unknown);
    EXPECT_EQ(PcapFrameKind(tpNerix, Bytes(ModbusRead()), 8), TPcapFrameKind::ModbusRtu);
}

TEST(Pcapng, TsharkReadsEveryFrameWithItsInterfaceTimeAndDirection) {
    if (TsharkPath().isEmpty())
        GTEST_SKIP() << "tshark is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two-lines.pcapng"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        TPcapngWriter writer(file, QStringLiteral("test"));
        const int com =
            writer.AddInterface({QStringLiteral("/dev/ttyUSB0"), QStringLiteral("Nerix, 8N1"), 9600});
        const int udp = writer.AddInterface({QStringLiteral("UDP 4001"), QStringLiteral("Modbus RTU"), 0});
        const qint64 t0 = 1'765'000'000'123'456; // µs
        writer.AddFrame(com, t0, TPcapDirection::Outbound, TPcapFrameKind::Nerix, Bytes(NerixRequest()), 11);
        writer.AddFrame(com, t0 + 12'345, TPcapDirection::Inbound, TPcapFrameKind::Nerix,
                        Bytes(NerixAnswer()), 11);
        writer.AddFrame(udp, t0 + 20'000, TPcapDirection::Outbound, TPcapFrameKind::ModbusRtu,
                        Bytes(ModbusRead()), 8);
        // Nothing is written of a frame on an interface never described.
        writer.AddFrame(7, t0, TPcapDirection::Inbound, TPcapFrameKind::Nerix, Bytes(NerixAnswer()), 11);
        EXPECT_EQ(writer.FrameCount(), 3);
        ASSERT_TRUE(writer.Flush());
    }
    const TTsharkRun r =
        TsharkFields(path,
                     {QStringLiteral("frame.interface_name"), QStringLiteral("frame.interface_description"),
                      QStringLiteral("frame.time_epoch"), QStringLiteral("frame.packet_flags_direction"),
                      QStringLiteral("frame.len")},
                     false);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.Lines();
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("/dev/ttyUSB0|Nerix, 8N1|1765000000.123456000|0x00000002|12"));
    EXPECT_EQ(lines[1], QStringLiteral("/dev/ttyUSB0|Nerix, 8N1|1765000000.135801000|0x00000001|12"));
    EXPECT_EQ(lines[2], QStringLiteral("UDP 4001|Modbus RTU|1765000000.143456000|0x00000002|9"));
    // The interface's speed and the writing program are kept in their blocks.
    const TTsharkRun info = Capinfos(path);
    EXPECT_TRUE(info.out.contains(QStringLiteral("Speed = 9600"))) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("Capture application: test"))) << info.out.toStdString();
}

TEST(Pcapng, ALiveCaptureKeepsTheMicrosecondsOfItsTicksAndAFailedDeviceIsReported) {
    std::vector<TContainerItem> packages(3);
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1'765'000'000'123, Qt::UTC);
    packages[0].Time = start;
    packages[0].Ticks = 5'000'000'000;
    packages[1].Time = start.addMSecs(12);
    packages[1].Ticks = 5'012'345'678;
    // Loaded from a file: no ticks, its own millisecond time.
    packages[2].Time = start.addMSecs(40);
    EXPECT_EQ(PackageMicroseconds(packages, 0), 1'765'000'000'123'000);
    EXPECT_EQ(PackageMicroseconds(packages, 1), 1'765'000'000'135'345);
    EXPECT_EQ(PackageMicroseconds(packages, 2), 1'765'000'000'163'000);

    QBuffer closed; // not open: every write fails
    TTrafficFile file;
    file.Packages = packages;
    for (auto& p : file.Packages)
        p.Data = NerixRequest();
    QString error;
    EXPECT_FALSE(WriteTrafficPcapng(closed, file, TrafficInterface(file), &error));
    EXPECT_FALSE(error.isEmpty());
}
