#include "model/Line.h"

#include "bus/SerialLineSettings.h"
#include "protocol/ModbusTcp.h"

#include <QHostAddress>
#include <algorithm>

void SetUpLineBus(TPowerRsBus& Bus, const TLineOptions& Options) {
    // The same conversion as the window's stored options go through; a path or a "COMn" name both
    // go by name here.
    TSerialLineSettings s;
    s.PortName = Options.Port;
    s.Baud = Options.Baud;
    s.Parity = Options.Parity;
    s.StopBits = Options.StopBits;
    s.HwFlow = Options.Rts;
    s.TimeoutMs = quint32(Options.TimeoutMs);
    s.LocalEcho = Options.Echo;
    s.ApplyTo(Bus);
    Bus.SetTryCount(0);
}

TLine::TLine(const TLineOptions& Options) : FOptions(Options) {
    if (Tcp()) {
        FTcpAP.SetHost(Options.TcpHost);
        FTcpAP.SetPort(Options.TcpPort);
        if (Options.Mbap)
            UseModbusTcp(FTcpAP);
        FTcpAP.SetTimeout(Options.TimeoutMs);
        FTcpAP.SetTryCount(Options.Tries);
        return;
    }
    if (Udp()) {
        FClient.SetHost(Options.UdpHost);
        FClient.SetRemotePort(Options.UdpPort);
        FServer.SetDefaultPort(quint16(std::max(Options.LocalPort, 0)));
        FUdpAP.SetUDPClient(&FClient);
        FUdpAP.SetUDPServer(&FServer);
        FUdpAP.SetUseLocalPort(Options.LocalPort >= 0);
        FUdpAP.SetTimeout(Options.TimeoutMs);
        FUdpAP.SetTryCount(Options.Tries);
        return;
    }
    SetUpLineBus(FBus, Options);
    FAP.SetBus(&FBus);
    FAP.SetTryCount(Options.Tries);
}

TLine::~TLine() {
    FBus.OnLocalEchoDetected = nullptr;
    AP()->OnTraffic = nullptr;
    AP()->SetActive(false);
}

QString TLine::Text() const {
    if (Tcp())
        return QStringLiteral("%1:%2").arg(FOptions.TcpHost).arg(FOptions.TcpPort);
    if (Udp())
        return QStringLiteral("%1:%2").arg(FOptions.UdpHost).arg(FOptions.UdpPort);
    return FOptions.Port;
}

QString CannotOpenText(const QString& Port, const QString& LastError) {
    // The port's error reads "PATH: reason" when the device exists by name, or says itself which
    // name it could not resolve.
    if (LastError.isEmpty())
        return QStringLiteral("cannot open %1").arg(Port);
    if (LastError.contains(QLatin1String(": ")))
        return QStringLiteral("cannot open ") + LastError;
    if (LastError.startsWith(Port))
        return LastError;
    return QStringLiteral("cannot open %1: %2").arg(Port, LastError);
}

bool TLine::Fail(const QString& Text, const QString& Key, const QString& Value) {
    FError = Text;
    FErrorKey = Key;
    FErrorValue = Value;
    return false;
}

bool TLine::Open() {
    FError.clear();
    FErrorKey.clear();
    FErrorValue.clear();
    if (Udp())
        return OpenUdp();
    if (Tcp()) {
        FTcpAP.SetActive(true);
        if (FTcpAP.Active())
            return true;
        return Fail(FTcpAP.LastError(), QStringLiteral("tcp"), FTcpAP.PeerText());
    }
    AP()->SetActive(true);
    if (AP()->Active())
        return true;
    QString message = CannotOpenText(FOptions.Port, FBus.LastError());
    if (FBus.LastErrorIsPermission())
        message +=
            QStringLiteral(" (the user must be in the \"dialout\" group: sudo adduser $USER dialout, then "
                           "log in again)");
    return Fail(message, QStringLiteral("port"), FOptions.Port);
}

void TLine::Close() {
    AP()->SetActive(false);
}

bool TLine::Vanished() const {
    return !Udp() && !Tcp() && FBus.LineFailed();
}

bool TLine::OpenUdp() {
    const QString gateway = QStringLiteral("%1:%2").arg(FOptions.UdpHost).arg(FOptions.UdpPort);
    // Names under ".invalid" never resolve (RFC 6761), so there is nothing to ask a name server.
    const bool reserved = FOptions.UdpHost.endsWith(QLatin1String(".invalid"), Qt::CaseInsensitive) ||
                          FOptions.UdpHost.compare(QLatin1String("invalid"), Qt::CaseInsensitive) == 0;
    // Resolved once here: a name that does not resolve would otherwise only show as "no answer".
    const QHostAddress address = reserved ? QHostAddress() : FClient.ResolveHost();
    if (address.isNull())
        return Fail(QStringLiteral("cannot resolve host %1").arg(FOptions.UdpHost), QStringLiteral("host"),
                    FOptions.UdpHost);
    FClient.SetHost(address.toString());
    AP()->SetActive(true);
    if (AP()->Active())
        return true;
    return Fail(QStringLiteral("cannot open the UDP connection to %1%2")
                    .arg(gateway, FOptions.LocalPort >= 0
                                      ? QStringLiteral(" with local port %1").arg(FOptions.LocalPort)
                                      : QString()),
                QStringLiteral("gateway"), gateway);
}
