#pragma once

#include "bus/ComPortAccessPoint.h"
#include "bus/PowerRSBus.h"
#include "bus/TcpPortAccessPoint.h"
#include "bus/UdpPortAccessPoint.h"
#include "bus/UdpSockets.h"
#include "cli/CliArgs.h"
#include "model/Line.h"

#include <QTextStream>

class TCliIo;

// The options of the line: --port, --udp with --local-port or --tcp with --mbap, the serial
// settings, time-out, tries
// and protocol. A command that only listens (emulate) takes the first three alone.
TCliOption PortOption();
TCliOption ProtocolOption(const QString& Help);
TCliOption BaudOption();
std::vector<TCliOption> LineOptions();
// --mbap, on its own for the emulator.
TCliOption MbapOption();
// "HOST:PORT" with a port of 1 .. 65535 (an IPv6 host in brackets); false for anything else.
bool ParseHostPort(const QString& Text, QString& Host, quint16& Port);
// The checks that span the line's options: exactly one of --port, --udp and --tcp, and what goes
// with UDP and TCP.
QString CheckLine(const TCliLineOptions& Line);

// The line options as the core's line takes them.
TLineOptions LineOptionsOf(const TCliLineOptions& Line);
// The serial bus as the line options describe it: port, speed, framing, RTS, echo and time-out.
// Retries are the access point's, so the bus itself tries once.
void SetUpBus(TPowerRsBus& Bus, const TCliLineOptions& Line);

// The line a command talks over: a serial port, a UDP gateway or a TCP converter (the core's TLine,
// which the plant agent opens its lines with too); with --log, every request and answer goes to
// stderr.
class TCliLine {
public:
    explicit TCliLine(const TCliLineOptions& Line);
    ~TCliLine();
    TCliLine(const TCliLine&) = delete;
    TCliLine& operator=(const TCliLine&) = delete;

    bool Udp() const { return FLine.Udp(); }
    bool Tcp() const { return FLine.Tcp(); }
    // Opens the port, the gateway's sockets or the TCP connection; false after telling Io why.
    bool Open(TCliIo& Io);
    // Prints every request sent and answer received on Err, with a time stamp.
    void LogTraffic(QTextStream& Err);

    TAccessPoint* AP() { return FCore.AP(); }
    TComPortAccessPoint& ComAP() { return FCore.ComAP(); }
    TUdpPortAccessPoint& UdpAP() { return FCore.UdpAP(); }
    TTcpPortAccessPoint& TcpAP() { return FCore.TcpAP(); }
    TPowerRsBus& Bus() { return FCore.Bus(); }
    TLine& Core() { return FCore; }

private:
    const TCliLineOptions FLine;
    TLine FCore;
};
