#pragma once

#include "protocol/TransferProtocol.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

// Captures in the pcapng form that Wireshark and tshark read. Each frame travels in a user link
// type (DLT_USER0): its first byte says the frame's protocol (the low seven bits, TPcapFrameKind)
// and whether a device gave it (bit 7, TPcapRole), the frame's own bytes follow. The role is kept
// apart from the packet's direction, which says who recorded: the emulator hears requests
// inbound, this program as master sends them outbound. The dissector in
// data/wireshark/nerix.lua reads that byte; keep the two in step.
inline constexpr quint16 kPcapngLinkType = 147;

// The first byte of each packet.
enum class TPcapFrameKind : quint8 {
    Nerix = 0,
    ModbusRtu = 1,
    // Bytes that make no frame of the line's protocol (noise, a frame cut short).
    Unknown = 0x7F,
};

// Whether the frame is a master's request or a device's answer: bit 7 of the first byte.
enum class TPcapRole : quint8 { Request = 0, Answer = 0x80 };

// Who spoke, as seen by the station that recorded: a request this program sent, or an answer the
// emulator gave, is outbound; what came in from the line is inbound.
enum class TPcapDirection : quint8 { Unknown = 0, Inbound = 1, Outbound = 2 };

// The kind a frame's bytes carry on a line of the given protocol: that protocol when the bytes fit
// it, the other when they fit only the other, Unknown when they fit neither.
TPcapFrameKind PcapFrameKind(TTransferProtocol Line, const quint8* Data, int Length);

// One line of a capture: an interface description block.
struct TPcapInterface {
    QString Name;        // the port or address ("/dev/ttyUSB0", "udp 192.168.1.10:4001")
    QString Description; // the framing, e.g. "Nerix, 9600 bit/s, 8N1"
    quint64 Speed = 0;   // bit/s; 0 leaves the option out
};

// Writes a section header, interface description blocks and enhanced packet blocks (time stamps in
// microseconds, the direction in the packet flags) to a device that is open for writing. Blocks are
// gathered in memory and written by Flush (and whenever a good amount has piled up), so that a frame
// costs no system call of its own; call Flush where a reader waits (a pipe to Wireshark).
class TPcapngWriter {
public:
    explicit TPcapngWriter(QIODevice& Out, const QString& Application = QString());
    ~TPcapngWriter();
    TPcapngWriter(const TPcapngWriter&) = delete;
    TPcapngWriter& operator=(const TPcapngWriter&) = delete;

    // The number the interface's frames name it by (0, 1, ...).
    int AddInterface(const TPcapInterface& Interface);
    // One frame on interface Interface, at Microseconds since 1970-01-01 UTC.
    void AddFrame(int Interface, qint64 Microseconds, TPcapDirection Direction, TPcapFrameKind Kind,
                  TPcapRole Role, const quint8* Data, int Length);
    // The same, recorded by the master of the line: what went out is a request, what came in an
    // answer.
    void AddFrame(int Interface, qint64 Microseconds, TPcapDirection Direction, TPcapFrameKind Kind,
                  const quint8* Data, int Length) {
        AddFrame(Interface, Microseconds, Direction, Kind,
                 Direction == TPcapDirection::Inbound ? TPcapRole::Answer : TPcapRole::Request, Data, Length);
    }
    // Writes what is gathered; false (with ErrorText) when the device refused it. Once failed, the
    // writer writes nothing more.
    bool Flush();
    bool Failed() const { return FFailed; }
    QString ErrorText() const { return FError; }
    int FrameCount() const { return FFrames; }

private:
    QIODevice& FOut;
    QByteArray FBuffer;
    int FInterfaces = 0;
    int FFrames = 0;
    bool FFailed = false;
    QString FError;
};
