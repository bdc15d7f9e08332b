#pragma once

#include "bus/ComPortAccessPoint.h"
#include "bus/PowerRSBus.h"
#include "bus/SerialTypes.h"
#include "bus/TcpPortAccessPoint.h"
#include "bus/UdpPortAccessPoint.h"
#include "bus/UdpSockets.h"

#include <QString>

// Where the devices of a line hang and how they are reached: a serial port, a UDP gateway or a TCP
// converter (transparent, or Modbus TCP with Mbap), with the serial settings, time-out and tries.
struct TLineOptions {
    QString Port;    // "COMn" or a device path
    QString UdpHost; // instead of a port: a UDP gateway
    quint16 UdpPort = 0;
    int LocalPort = -1; // the gateway answers to this local port; -1: to the sender
    QString TcpHost;    // instead of a port: a serial device server or Modbus TCP gateway
    quint16 TcpPort = 0;
    bool Mbap = false;
    quint32 Baud = 9600;
    TParity Parity = ptNONE;
    TStopBits StopBits = sb1BITS;
    THwFlowControl Rts = hfRTSTOGGLE;
    bool Echo = false;
    int TimeoutMs = 200;
    int Tries = 2;

    bool Udp() const { return !UdpHost.isEmpty(); }
    bool Tcp() const { return !TcpHost.isEmpty(); }
};

// The serial bus as the options describe it: port, speed, framing, RTS, echo and time-out. Retries
// are the access point's, so the bus itself tries once.
void SetUpLineBus(TPowerRsBus& Bus, const TLineOptions& Options);

// One line with the objects that reach it: the serial bus and its access point, the UDP gateway's
// sockets and access point, the TCP converter's access point. The command line and the plant
// agent's line workers open every kind of line through it. Not thread-safe: one thread owns it (and
// creates it there).
class TLine {
public:
    explicit TLine(const TLineOptions& Options);
    ~TLine();
    TLine(const TLine&) = delete;
    TLine& operator=(const TLine&) = delete;

    const TLineOptions& Options() const { return FOptions; }
    bool Udp() const { return FOptions.Udp(); }
    bool Tcp() const { return FOptions.Tcp(); }

    // Opens the port, the gateway's sockets or the TCP connection; false with OpenError and
    // OpenErrorKey/OpenErrorValue (what the error is about: "port", "gateway", "host" or "tcp").
    bool Open();
    void Close();
    bool IsOpen() { return AP()->Active(); }
    QString OpenError() const { return FError; }
    QString OpenErrorKey() const { return FErrorKey; }
    QString OpenErrorValue() const { return FErrorValue; }
    // The serial device reported an I/O error (an unplugged adapter, a closed pseudo-terminal): it
    // reads nothing any more and must be closed and opened again.
    bool Vanished() const;

    TAccessPoint* AP() {
        if (Tcp())
            return &FTcpAP;
        return Udp() ? static_cast<TAccessPoint*>(&FUdpAP) : &FAP;
    }
    TComPortAccessPoint& ComAP() { return FAP; }
    TUdpPortAccessPoint& UdpAP() { return FUdpAP; }
    TTcpPortAccessPoint& TcpAP() { return FTcpAP; }
    TPowerRsBus& Bus() { return FBus; }
    // "/dev/ttyUSB0", "HOST:PORT": what the line is, for messages.
    QString Text() const;

private:
    bool Fail(const QString& Text, const QString& Key, const QString& Value);
    bool OpenUdp();

    const TLineOptions FOptions;
    TPowerRsBus FBus;
    TComPortAccessPoint FAP;
    TUdpClientSocket FClient;
    TUdpServerSocket FServer;
    TUdpPortAccessPoint FUdpAP;
    TTcpPortAccessPoint FTcpAP;
    QString FError;
    QString FErrorKey;
    QString FErrorValue;
};

// "cannot open /dev/x: No such file or directory" from the port's own error text, which already
// names the device.
QString CannotOpenText(const QString& Port, const QString& LastError);
