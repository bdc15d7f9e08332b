#include "cli/CliPcap.h"

#include "traffic/TrafficPcapng.h"

#include <csignal>
#include <unistd.h>

TCliPcap::TCliPcap() = default;

TCliPcap::~TCliPcap() {
    Flush();
    FWriter.reset();
    if (FSigPipeIgnored)
        std::signal(SIGPIPE, FOldSigPipe);
}

bool TCliPcap::Open(const QString& Path, const TPcapInterface& Line) {
    FPath = Path;
    bool opened = false;
    if (ToStandardOutput()) {
        // A reader that goes away (Wireshark closed) must show as a failed write that the command
        // reports, not kill the process before it can say so.
        FOldSigPipe = std::signal(SIGPIPE, SIG_IGN);
        FSigPipeIgnored = true;
        opened = FFile.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    } else {
        FFile.setFileName(Path);
        opened = FFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    }
    if (!opened) {
        FError = QStringLiteral("cannot write %1: %2")
                     .arg(ToStandardOutput() ? QStringLiteral("standard output") : Path, FFile.errorString());
        return false;
    }
    FWriter = std::make_unique<TPcapngWriter>(FFile, PcapApplicationName());
    FInterface = FWriter->AddInterface(Line);
    return Flush();
}

void TCliPcap::Add(qint64 Microseconds, TPcapDirection Direction, TPcapFrameKind Kind, TPcapRole Role,
                   const quint8* Data, int Length) {
    if (FWriter)
        FWriter->AddFrame(FInterface, Microseconds, Direction, Kind, Role, Data, Length);
}

bool TCliPcap::Flush() {
    if (!FWriter)
        return false;
    if (FWriter->Flush())
        return true;
    if (FError.isEmpty())
        FError = QStringLiteral("cannot write %1: %2")
                     .arg(ToStandardOutput() ? QStringLiteral("the capture to standard output") : FPath,
                          FWriter->ErrorText());
    return false;
}

int TCliPcap::FrameCount() const {
    return FWriter ? FWriter->FrameCount() : 0;
}

TCliOption PcapOption(const QString& Help) {
    return {QStringLiteral("pcap"), QStringLiteral("FILE|-"), Help, false,
            [](TCliOptions& o, const QString& v) -> QString {
                if (v.isEmpty())
                    return QStringLiteral("--pcap needs a file name, or \"-\" for standard output");
                o.PcapFile = v;
                return {};
            }};
}
