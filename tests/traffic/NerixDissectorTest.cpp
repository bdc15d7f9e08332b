// The Wireshark dissector of data/wireshark/nerix.lua, run by tshark on captures TPcapngWriter
// writes: what an engineer sees of our frames when opening a saved capture.
#include "protocol/ByteOrder.h"
#include "support/ModbusFrames.h"
#include "support/NerixFrames.h"
#include "support/Tshark.h"
#include "traffic/Pcapng.h"
#include "traffic/TrafficPcapng.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct TCapturedFrame {
    int Interface = 0;
    qint64 Microseconds = 0; // since the capture's start
    TPcapDirection Direction = TPcapDirection::Outbound;
    TPcapFrameKind Kind = TPcapFrameKind::Nerix;
    QByteArray Bytes;
};

constexpr qint64 kStart = 1'765'000'000'000'000; // µs since 1970

QByteArray Read(quint8 Address, quint8 Object, quint16 Property, quint32 Value = 0) {
    return NerixFrame(Address, 0, Object, Property, Value);
}
QByteArray Write(quint8 Address, quint8 Object, quint16 Property, quint32 Value) {
    return NerixFrame(Address, 1, Object, Property, Value);
}

// The CRC at the end of a frame, low byte first.
int CrcOf(const QByteArray& Frame) {
    return quint8(Frame[Frame.size() - 2]) | quint8(Frame[Frame.size() - 1]) << 8;
}

TCapturedFrame Sent(qint64 Us, const QByteArray& Bytes, int Interface = 0) {
    return {Interface, Us, TPcapDirection::Outbound, TPcapFrameKind::Nerix, Bytes};
}
TCapturedFrame Received(qint64 Us, const QByteArray& Bytes, int Interface = 0) {
    return {Interface, Us, TPcapDirection::Inbound, TPcapFrameKind::Nerix, Bytes};
}

class NerixDissector : public ::testing::Test {
protected:
    void SetUp() override {
        if (TsharkPath().isEmpty())
            GTEST_SKIP() << "tshark is not installed";
        ASSERT_TRUE(FDir.isValid());
    }

    // Writes Frames on Interfaces lines into a capture and returns its path.
    QString Capture(const std::vector<TCapturedFrame>& Frames, int Interfaces = 1) {
        const QString path = FDir.filePath(QStringLiteral("capture%1.pcapng").arg(++FFiles));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        TPcapngWriter writer(file, QStringLiteral("test"));
        for (int i = 0; i < Interfaces; ++i)
            writer.AddInterface({QStringLiteral("/dev/ttyUSB%1").arg(i), QStringLiteral("Nerix"), 9600});
        for (const TCapturedFrame& f : Frames)
            writer.AddFrame(f.Interface, kStart + f.Microseconds, f.Direction, f.Kind,
                            reinterpret_cast<const quint8*>(f.Bytes.constData()), int(f.Bytes.size()));
        EXPECT_TRUE(writer.Flush());
        return path;
    }

    // One line of "|"-separated fields per packet; fails the test when tshark or the script did.
    static QStringList Fields(const QString& File, const QStringList& Names,
                              const QString& Filter = QString()) {
        const TTsharkRun r = TsharkFields(File, Names, true, Filter);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("Lua"))) << r.err.toStdString();
        return r.Lines();
    }

    QTemporaryDir FDir;
    int FFiles = 0;
};

} // namespace

TEST_F(NerixDissector, ShowsEveryFieldOfARequestAndItsAnswer) {
    const QString file = Capture({
        Sent(0, Read(0x05, 1, 0x0010)),
        Received(12'000, Read(0x05, 1, 0x0010, 0x3F800000)),
        // A write of -2.5 to object 200, property 0x1234, from address 247.
        Sent(50'000, Write(247, 200, 0x1234, 0xC0200000)),
        Received(60'000, Write(247, 200, 0x1234, 0xC0200000)),
    });
    const QStringList lines = Fields(
        file, {"nerix.address", "nerix.op", "nerix.kind", "nerix.object", "nerix.property", "nerix.value",
               "nerix.value_uint", "nerix.value_float", "nerix.crc_ok", "_ws.col.Protocol", "_ws.col.Info"});
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "5|0|0|1|0x0010|0x00000000|0|0|1|Nerix|Read request 0x05 obj 1 prop 0x0010");
    EXPECT_EQ(lines[1], "5|0|1|1|0x0010|0x3f800000|1065353216|1|1|Nerix|Read answer 0x05 obj 1 prop 0x0010 = "
                        "0x3F800000 (1.0)");
    EXPECT_EQ(lines[2], "247|1|0|200|0x1234|0xc0200000|3223322624|-2.5|1|Nerix|"
                        "Write request 0xF7 obj 200 prop 0x1234 = 0xC0200000 (-2.5)");
    EXPECT_EQ(lines[3], "247|1|1|200|0x1234|0xc0200000|3223322624|-2.5|1|Nerix|"
                        "Write answer 0xF7 obj 200 prop 0x1234 = 0xC0200000 (-2.5)");
}

TEST_F(NerixDissector, ReadsTheValueInTheByteOrderOfThePreference) {
    // Pi in each of the four orders, laid out on the wire as the program lays them out.
    std::vector<TCapturedFrame> frames;
    for (int code = 0; code < 4; ++code) {
        quint8 wire[4];
        EncodeValue32(0x40490FDB, code, wire);
        const quint32 asSent =
            quint32(wire[0]) << 24 | quint32(wire[1]) << 16 | quint32(wire[2]) << 8 | wire[3];
        frames.push_back(Received(code * 1000, Read(1, 1, 1, asSent)));
    }
    const QString file = Capture(frames);
    const char* names[] = {"3210", "0123", "1032", "2301"};
    for (int code = 0; code < 4; ++code) {
        const TTsharkRun r =
            Tshark({"-o", QStringLiteral("nerix.value_order:") + names[code], "-r", file, "-T", "fields",
                    "-e", "nerix.value", "-Y", QStringLiteral("frame.number == %1").arg(code + 1)});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.trimmed(), "0x40490fdb") << names[code];
    }
}

TEST_F(NerixDissector, FlagsABadCrcWithTheValueItShouldHave) {
    const QByteArray request = Read(0x05, 1, 0x0010);
    QByteArray damaged = Read(0x05, 1, 0x0010, 0x3F800000);
    damaged[6] = char(0x81); // 0x3F810000, the CRC left as it was
    const int stored = CrcOf(damaged);
    const int computed = CrcOf(WithCrc(damaged.left(9)));
    ASSERT_NE(stored, computed);
    const QString file = Capture({Sent(0, request), Received(12'000, damaged)});
    const QStringList lines =
        Fields(file, {"nerix.crc_ok", "nerix.crc", "nerix.crc_computed", "_ws.expert.message",
                      "_ws.expert.severity", "nerix.request_in", "_ws.col.Info"});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0],
              QString::asprintf("1|0x%04x|||||Read request 0x05 obj 1 prop 0x0010", CrcOf(request)));
    // A warning (severity 0x00600000) with both values; a damaged answer is not taken for the
    // answer to the request.
    EXPECT_EQ(lines[1],
              QString::asprintf("0|0x%04x|0x%04x|Bad CRC 0x%04X, computed 0x%04X|6291456||Read answer "
                                "0x05 obj 1 prop 0x0010 = 0x3F810000 (1.0078125) [bad CRC]",
                                stored, computed, stored, computed));
}

TEST_F(NerixDissector, PairsEachAnswerWithTheLatestRequestInOnePassAndInTwo) {
    std::vector<TCapturedFrame> frames{
        Sent(0, Read(5, 1, 0x0010)),
        // The retry: the answer belongs to it.
        Sent(100'000, Read(5, 1, 0x0010)),
        // Another property of the same module, answered after the one above.
        Sent(111'000, Read(5, 1, 0x0011)),
        Received(112'345, Read(5, 1, 0x0010, 7)),
        Received(113'000, Read(5, 1, 0x0011, 8)),
        // A scan asks at address 0; module 9 answers.
        Sent(200'000, Read(0, 0, 0x0001)),
        Received(201'500, Read(9, 0, 0x0001, 9)),
        // An answer nobody asked for, and one to a write that was a read.
        Received(300'000, Read(6, 1, 0x0010, 1)),
        Received(310'000, Write(5, 1, 0x0011, 1)),
    };
    const QStringList names{"frame.number", "nerix.request_in", "nerix.response_in", "nerix.response_time"};
    auto twoPasses = [&](const QString& File, const QString& Filter) {
        QStringList args{"-2", "-r", File, "-T", "fields", "-E", "separator=|"};
        if (!Filter.isEmpty())
            args << "-Y" << Filter;
        for (const QString& n : names)
            args << "-e" << n;
        const TTsharkRun r = Tshark(args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.Lines();
    };
    // In one pass a request cannot yet know its answer; in two it can.
    const QStringList onePass{"1|||", "2|||",     "3|||", "4|2||12.345", "5|3||2",
                              "6|||", "7|6||1.5", "8|||", "9|||"};
    const QStringList twoPass{"1|||",  "2||4|",    "3||5|", "4|2||12.345", "5|3||2",
                              "6||7|", "7|6||1.5", "8|||",  "9|||"};
    const QString oneLine = Capture(frames);
    EXPECT_EQ(Fields(oneLine, names), onePass);
    EXPECT_EQ(twoPasses(oneLine, QString()), twoPass);

    // The same question on another line of the capture, after the retry, is not the one answered.
    frames.insert(frames.begin() + 2, Sent(110'000, Read(5, 1, 0x0010), 1));
    const QString twoLines = Capture(frames, 2);
    EXPECT_EQ(Fields(twoLines, names), QStringList({"1|||", "2|||", "3|||", "4|||", "5|2||12.345", "6|4||2",
                                                    "7|||", "8|7||1.5", "9|||", "10|||"}));
    // With a filter tshark's first pass builds the tree that tells the lines apart.
    EXPECT_EQ(twoPasses(twoLines, "frame"), QStringList({"1|||", "2||5|", "3|||", "4||6|", "5|2||12.345",
                                                         "6|4||2", "7||8|", "8|7||1.5", "9|||", "10|||"}));

    // An answer without a request is noted.
    EXPECT_EQ(Fields(oneLine, {"frame.number", "_ws.expert.message"}, "nerix.kind == 1"),
              QStringList({"4|", "5|", "7|", "8|Answer without a request before it",
                           "9|Answer without a request before it"}));
    // The pairing is filterable: the slow answers.
    EXPECT_EQ(Fields(oneLine, {"frame.number"}, "nerix.response_time > 10"), QStringList({"4"}));
}

TEST_F(NerixDissector, ReadsACaptureOfTheTrafficWindowAsTheWindowShowsIt) {
    // Requests as sent (direction 0), answers as received (1), with the live capture's ticks; a
    // Modbus read that passed on the Nerix line; a package cut short: what the converter tells
    // each one is, the dissector shows.
    TTrafficFile traffic;
    traffic.Line = tlCom;
    traffic.MasterPort = 3;
    traffic.Protocol = tpNerix;
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1'765'000'000'123, Qt::UTC);
    auto add = [&](quint8 Direction, const QByteArray& Data, qint64 Ticks) {
        TContainerItem item;
        item.Time = start.addMSecs((Ticks - 5'000'000'000) / 1'000'000);
        item.Ticks = Ticks;
        item.Direction = Direction;
        item.Data = Data;
        item.Length = quint16(Data.size());
        traffic.Packages.push_back(item);
    };
    add(0, Read(3, 4, 0x0102), 5'000'000'000);
    add(1, Read(3, 4, 0x0102, 0x42F60000), 5'012'345'678);
    add(0, WithCrc(QByteArray::fromHex("0303000000 01")), 5'100'000'000);
    add(1, QByteArray::fromHex("0300"), 5'110'000'000);
    const QString file = FDir.filePath(QStringLiteral("window.pcapng"));
    QString error;
    ASSERT_TRUE(SaveTrafficPcapng(file, traffic, TrafficInterface(traffic), &error)) << error.toStdString();
    // The response time as the capture's microseconds give it.
    const double ms =
        (PackageMicroseconds(traffic.Packages, 1) - PackageMicroseconds(traffic.Packages, 0)) / 1000.0;
    const QStringList lines = Fields(file, {"_ws.col.Protocol", "nerix.request_in", "nerix.response_time",
                                            "modbus.func_code", "_ws.col.Info"});
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "Nerix||||Read request 0x03 obj 4 prop 0x0102");
    EXPECT_EQ(lines[1],
              QStringLiteral("Nerix|1|%1||Read answer 0x03 obj 4 prop 0x0102 = 0x42F60000 (123.0)").arg(ms));
    EXPECT_TRUE(lines[2].startsWith("Modbus RTU|||3|")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "Unknown||||2 bytes that make no frame");
}

TEST_F(NerixDissector, HandsModbusFramesToWiresharksOwnDissector) {
    const QByteArray request = WithCrc(QByteArray::fromHex("0503001000 02"));
    const QByteArray answer = WithCrc(QByteArray::fromHex("050304 0001 0002"));
    const QString file = Capture({{0, 0, TPcapDirection::Outbound, TPcapFrameKind::ModbusRtu, request},
                                  {0, 9'000, TPcapDirection::Inbound, TPcapFrameKind::ModbusRtu, answer}});
    const QStringList lines =
        Fields(file, {"mbrtu.unit_id", "modbus.func_code", "modbus.reference_num", "modbus.word_cnt",
                      "modbus.regval_uint16", "nerix.address", "_ws.col.Protocol"});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "5|3|16|2|||Modbus RTU");
    EXPECT_EQ(lines[1], "5|3|||1,2||Modbus RTU");
}

TEST_F(NerixDissector, ShowsBytesThatMakeNoFrameAndShortNerixFramesWithoutFailing) {
    const QString file = Capture({
        {0, 0, TPcapDirection::Inbound, TPcapFrameKind::Unknown, QByteArray::fromHex("010203")},
        Received(1000, QByteArray::fromHex("050001")),
        Received(2000, QByteArray()),
        // Twelve bytes: a good frame with a byte of noise after it.
        Received(3000, Read(5, 1, 0x0010) + char(0x55)),
        // A Nerix frame after all that is read as ever.
        Received(4000, Read(5, 1, 0x0010, 1)),
    });
    const QStringList lines = Fields(file, {"frame.number", "nerix.address", "nerix.bytes", "data.data",
                                            "_ws.expert.message", "_ws.col.Info"});
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "1|||010203|bytes that make no frame|3 bytes that make no frame");
    EXPECT_EQ(lines[1], "2||050001||Nerix frame of 3 bytes, 11 expected|Malformed Nerix frame (3 bytes)");
    EXPECT_EQ(lines[2], "3||||Nerix frame of 0 bytes, 11 expected|Malformed Nerix frame (0 bytes)");
    EXPECT_TRUE(lines[3].startsWith("4||" + Hex(Read(5, 1, 0x0010)).replace(" ", "").toLower() + "55||"))
        << lines[3].toStdString();
    EXPECT_TRUE(lines[4].startsWith("5|5|||")) << lines[4].toStdString();

    // Nothing in the full tree reports a failing script.
    const TTsharkRun r = Tshark({"-V", "-r", file});
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(r.out.contains(QStringLiteral("Lua Error"))) << r.out.toStdString();
}

TEST_F(NerixDissector, AFilterOnThePropertySelectsOnlyItsFrames) {
    const QString file = Capture({
        Sent(0, Read(5, 1, 0x0010)),
        Received(10'000, Read(5, 1, 0x0010, 1)),
        Sent(20'000, Read(5, 1, 0x0100)),
        Received(30'000, Read(5, 1, 0x0100, 2)),
        Sent(40'000, Write(6, 2, 0x0010, 3)),
        {0, 50'000, TPcapDirection::Outbound, TPcapFrameKind::ModbusRtu,
         WithCrc(QByteArray::fromHex("0503001000 02"))},
    });
    EXPECT_EQ(Fields(file, {"frame.number"}, "nerix.property == 0x0010"), QStringList({"1", "2", "5"}));
    EXPECT_EQ(Fields(file, {"frame.number"}, "nerix.op == 1 && nerix.address == 6"), QStringList({"5"}));
    EXPECT_EQ(Fields(file, {"frame.number"}, "nerix"), QStringList({"1", "2", "3", "4", "5"}));
}
