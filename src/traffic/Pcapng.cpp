#include "traffic/Pcapng.h"

#include "traffic/TrafficDecoder.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// Block types and option codes of the pcapng format.
constexpr quint32 kSectionHeader = 0x0A0D0D0A;
constexpr quint32 kInterfaceDescription = 0x00000001;
constexpr quint32 kEnhancedPacket = 0x00000006;
constexpr quint32 kByteOrderMagic = 0x1A2B3C4D;
constexpr quint16 kOptEnd = 0;
constexpr quint16 kShbUserAppl = 4;
constexpr quint16 kIfName = 2;
constexpr quint16 kIfDescription = 3;
constexpr quint16 kIfSpeed = 8;
constexpr quint16 kIfTsResol = 9;
constexpr quint16 kEpbFlags = 2;
// Enough gathered to be worth a write of its own.
constexpr int kFlushBytes = 64 * 1024;

void Put16(QByteArray& B, quint16 V) {
    B.append(char(V & 0xFF));
    B.append(char(V >> 8));
}

void Put32(QByteArray& B, quint32 V) {
    for (int i = 0; i < 4; ++i)
        B.append(char((V >> (8 * i)) & 0xFF));
}

void Put64(QByteArray& B, quint64 V) {
    for (int i = 0; i < 8; ++i)
        B.append(char((V >> (8 * i)) & 0xFF));
}

void Pad(QByteArray& B) {
    while (B.size() % 4 != 0)
        B.append('\0');
}

void Option(QByteArray& B, quint16 Code, const QByteArray& Value) {
    // An option's value is at most 65535 bytes; a longer name is cut.
    const QByteArray value = Value.left(0xFFFC);
    Put16(B, Code);
    Put16(B, quint16(value.size()));
    B.append(value);
    Pad(B);
}

// A whole block: type, total length, Body (padded), total length again.
void Block(QByteArray& Out, quint32 Type, const QByteArray& Body) {
    const quint32 total = quint32(12 + Body.size());
    Put32(Out, Type);
    Put32(Out, total);
    Out.append(Body);
    Put32(Out, total);
}

} // namespace

TPcapFrameKind PcapFrameKind(TTransferProtocol Line, const quint8* Data, int Length) {
    bool intact = false;
    const TTransferProtocol protocol = PackageProtocol(Line, Data, Length, &intact);
    if (!intact) {
        // A damaged frame of the line's own length is still shown as one (its check sum flagged);
        // anything else is noise.
        if (protocol == tpModbus ? Length < 4 : Length != 11)
            return TPcapFrameKind::Unknown;
    }
    return protocol == tpModbus ? TPcapFrameKind::ModbusRtu : TPcapFrameKind::Nerix;
}

TPcapngWriter::TPcapngWriter(QIODevice& Out, const QString& Application) : FOut(Out) {
    QByteArray body;
    Put32(body, kByteOrderMagic);
    Put16(body, 1);           // major version
    Put16(body, 0);           // minor version
    Put64(body, ~quint64(0)); // section length not given
    if (!Application.isEmpty()) {
        Option(body, kShbUserAppl, Application.toUtf8());
        Put16(body, kOptEnd);
        Put16(body, 0);
    }
    Block(FBuffer, kSectionHeader, body);
}

TPcapngWriter::~TPcapngWriter() {
    Flush();
}

int TPcapngWriter::AddInterface(const TPcapInterface& Interface) {
    QByteArray body;
    Put16(body, kPcapngLinkType);
    Put16(body, 0); // reserved
    Put32(body, 0); // no snapshot limit
    if (!Interface.Name.isEmpty())
        Option(body, kIfName, Interface.Name.toUtf8());
    if (!Interface.Description.isEmpty())
        Option(body, kIfDescription, Interface.Description.toUtf8());
    if (Interface.Speed > 0) {
        QByteArray speed;
        Put64(speed, Interface.Speed);
        Option(body, kIfSpeed, speed);
    }
    Option(body, kIfTsResol, QByteArray(1, char(6))); // 10^-6 s
    Put16(body, kOptEnd);
    Put16(body, 0);
    Block(FBuffer, kInterfaceDescription, body);
    return FInterfaces++;
}

void TPcapngWriter::AddFrame(int Interface, qint64 Microseconds, TPcapDirection Direction,
                             TPcapFrameKind Kind, TPcapRole Role, const quint8* Data, int Length) {
    if (FFailed || Interface < 0 || Interface >= FInterfaces)
        return;
    Length = Data ? std::clamp(Length, 0, 0xFFFF) : 0;
    const quint32 captured = quint32(Length + 1);
    const quint32 padded = (captured + 3) & ~3u;
    const bool flags = Direction != TPcapDirection::Unknown;
    const quint32 total = 28 + padded + (flags ? 12 : 0) + 4;
    const quint64 time = quint64(std::max<qint64>(Microseconds, 0));
    // The block is laid out in place: one resize and stores, as a frame may come 40 000 times a
    // second.
    const qsizetype start = FBuffer.size();
    FBuffer.resize(start + qsizetype(total));
    auto* b = reinterpret_cast<uchar*>(FBuffer.data() + start);
    std::memset(b, 0, total);
    qToLittleEndian<quint32>(kEnhancedPacket, b);
    qToLittleEndian<quint32>(total, b + 4);
    qToLittleEndian<quint32>(quint32(Interface), b + 8);
    qToLittleEndian<quint32>(quint32(time >> 32), b + 12);
    qToLittleEndian<quint32>(quint32(time & 0xFFFFFFFFu), b + 16);
    qToLittleEndian<quint32>(captured, b + 20);
    qToLittleEndian<quint32>(captured, b + 24);
    b[28] = quint8(quint8(Kind) | quint8(Role));
    if (Length > 0)
        std::memcpy(b + 29, Data, size_t(Length));
    uchar* option = b + 28 + padded;
    if (flags) {
        qToLittleEndian<quint16>(kEpbFlags, option);
        qToLittleEndian<quint16>(4, option + 2);
        qToLittleEndian<quint32>(quint32(Direction), option + 4); // bits 0-1: 1 inbound, 2 outbound
        option += 12;                                             // and the end of options, zero
    }
    qToLittleEndian<quint32>(total, option);
    ++FFrames;
    if (FBuffer.size() >= kFlushBytes)
        Flush();
}

bool TPcapngWriter::Flush() {
    if (FFailed)
        return false;
    if (FBuffer.isEmpty())
        return true;
    qsizetype done = 0;
    while (done < FBuffer.size()) {
        const qint64 n = FOut.write(FBuffer.constData() + done, FBuffer.size() - done);
        if (n <= 0) {
            FFailed = true;
            FError = FOut.errorString();
            FBuffer.clear();
            return false;
        }
        done += n;
    }
    FBuffer.clear();
    return true;
}
