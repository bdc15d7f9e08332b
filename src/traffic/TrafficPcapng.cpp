#include "traffic/TrafficPcapng.h"

#include <QCoreApplication>
#include <QSaveFile>

QString PcapApplicationName() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("dovuvavarovod")
                             : QStringLiteral("dovuvavarovod %1").arg(version);
}

TPcapInterface TrafficInterface(const TTrafficFile& File) {
    TPcapInterface line;
    switch (File.Line) {
    case tlUdp:
        line.Name = QStringLiteral("UDP %1").arg(File.MasterPort);
        break;
    case tlTcp:
        line.Name = QStringLiteral("TCP %1").arg(File.MasterPort);
        break;
    case tlCom:
    case tlUnknown:
        line.Name = QStringLiteral("COM%1").arg(File.MasterPort + 1);
        break;
    }
    if (!File.PortName.isEmpty())
        line.Name = File.PortName;
    line.Description = TransferProtocolName(File.Protocol == int(tpModbus) ? tpModbus : tpNerix);
    return line;
}

qint64 PackageMicroseconds(const std::vector<TContainerItem>& Packages, size_t Index) {
    const TContainerItem& item = Packages[Index];
    const qint64 own = item.Time.toMSecsSinceEpoch() * 1000;
    if (item.Ticks < 0)
        return own;
    // The wall clock of the first package of the same live run (its ticks known and not after
    // these), and the monotonic time since.
    size_t first = Index;
    while (first > 0 && Packages[first - 1].Ticks >= 0 && Packages[first - 1].Ticks <= Packages[first].Ticks)
        --first;
    if (first == Index)
        return own;
    const TContainerItem& start = Packages[first];
    return start.Time.toMSecsSinceEpoch() * 1000 + (item.Ticks - start.Ticks) / 1000;
}

bool WriteTrafficPcapng(QIODevice& Out, const TTrafficFile& File, const TPcapInterface& Line,
                        QString* Error) {
    const TTransferProtocol protocol = File.Protocol == int(tpModbus) ? tpModbus : tpNerix;
    TPcapngWriter writer(Out, PcapApplicationName());
    const int interface = writer.AddInterface(Line);
    for (size_t i = 0; i < File.Packages.size(); ++i) {
        const TContainerItem& item = File.Packages[i];
        const auto* data = reinterpret_cast<const quint8*>(item.Data.constData());
        const int length = int(item.Data.size());
        writer.AddFrame(interface, PackageMicroseconds(File.Packages, i),
                        item.Direction == 1 ? TPcapDirection::Inbound : TPcapDirection::Outbound,
                        PcapFrameKind(protocol, data, length), data, length);
    }
    if (!writer.Flush()) {
        if (Error)
            *Error = writer.ErrorText();
        return false;
    }
    return true;
}

bool SaveTrafficPcapng(const QString& Path, const TTrafficFile& File, const TPcapInterface& Line,
                       QString* Error) {
    QSaveFile file(Path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (Error)
            *Error = file.errorString();
        return false;
    }
    if (!WriteTrafficPcapng(file, File, Line, Error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (Error)
            *Error = file.errorString();
        return false;
    }
    return true;
}
