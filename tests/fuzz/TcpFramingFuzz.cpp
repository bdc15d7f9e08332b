// The emulator's TCP front end, whatever a master sends and however the stream is cut: raw, every
// answer is a whole bus frame with an intact CRC, bytes that start no request are skipped and only
// the start of a request still on its way is kept; Modbus TCP, every answer is a well-formed frame,
// no request gets two answers, and a header out of range closes the connection with nothing kept.
//
// Input: byte 0 bit 0 Modbus RTU (else Nerix), bit 1 Modbus TCP framing, bit 2 a correct CRC on the
// last two bytes of every chunk of three or more (so requests can be explored past the CRC); then
// chunks as they arrive, each a length byte and its bytes.
#include "emulator/EmulatorTcpServer.h"
#include "emulator/VirtualDeviceManager.h"
#include "protocol/Crc16.h"
#include "protocol/FrameLength.h"
#include "protocol/ModbusTcp.h"
#include "protocol/NerixBuffer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <cstdlib>

namespace {

// The longest request either framing can hold.
constexpr int kLongestRtuRequest = 7 + 255 + 2;

bool IsSuffix(const QByteArray& Whole, const QByteArray& Part) {
    return Part.size() <= Whole.size() && Whole.endsWith(Part);
}

// The answers a raw stream carries: whole frames of the protocol, each with an intact CRC.
bool WholeRtuAnswers(const QByteArray& Output, bool Modbus) {
    const auto* data = reinterpret_cast<const quint8*>(Output.constData());
    int at = 0;
    while (at < Output.size()) {
        const int left = int(Output.size()) - at;
        const int length = Modbus ? ModbusAnswerLength(data + at, left) : kNerixFrameSize;
        if (length <= 0 || length > left || Crc16(data + at, length) != 0)
            return false;
        at += length;
    }
    return true;
}

int MbapFrames(const QByteArray& Output) {
    const auto* data = reinterpret_cast<const quint8*>(Output.constData());
    int at = 0;
    int frames = 0;
    while (at < Output.size()) {
        ModbusTcp::THeader h;
        if (ModbusTcp::ParseHeader(data + at, int(Output.size()) - at, h) != ModbusTcp::TParse::Ok ||
            h.FrameSize() > int(Output.size()) - at)
            return -1;
        at += h.FrameSize();
        ++frames;
    }
    return frames;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "dvv_fuzz_tcp_framing";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    if (size < 1)
        return 0;
    const bool modbus = data[0] & 1;
    const bool mbap = data[0] & 2;
    TVirtualDeviceManager emulator;
    emulator.AddDevices(0, 1);
    emulator.AddDevices(7, 1);
    emulator.SetProtocol(modbus ? TVirtualDeviceManager::kProtocolModbus
                                : TVirtualDeviceManager::kProtocolNerix);
    TEmulatorTcpServer server(emulator);
    server.SetMbap(mbap);

    QByteArray input;
    for (size_t at = 1; at < size;) {
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        QByteArray chunk(reinterpret_cast<const char*>(data + at + 1), qsizetype(length));
        if ((data[0] & 4) && length >= 3)
            PutCrc16(reinterpret_cast<quint8*>(chunk.data()), int(length - 2));
        at += 1 + length;

        input += chunk;
        const QByteArray before = input;
        // Whole frames at the front of the stream: every one is served now, so at most one answer
        // each may come back.
        int wholeFrames = 0;
        if (mbap) {
            int offset = 0;
            ModbusTcp::THeader h;
            while (ModbusTcp::ParseHeader(reinterpret_cast<const quint8*>(before.constData()) + offset,
                                          int(before.size()) - offset, h) == ModbusTcp::TParse::Ok &&
                   h.FrameSize() <= int(before.size()) - offset) {
                ++wholeFrames;
                offset += h.FrameSize();
            }
        }
        QByteArray output;
        const bool open = server.ServeInput(input, output);
        if (!IsSuffix(before, input))
            std::abort(); // only whole requests or skipped bytes leave the front of the stream
        if (!mbap) {
            if (!open || !WholeRtuAnswers(output, modbus))
                std::abort();
            if (input.size() >= (modbus ? kLongestRtuRequest : kNerixFrameSize))
                std::abort(); // more than the start of one request was kept back
            continue;
        }
        const int frames = MbapFrames(output);
        if (frames < 0 || frames > wholeFrames)
            std::abort();
        if (!open) {
            if (!input.isEmpty())
                std::abort();
            return 0; // the connection is closed here
        }
        if (input.size() >= ModbusTcp::kMaxFrame)
            std::abort();
    }
    return 0;
}
