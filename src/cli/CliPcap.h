#pragma once

#include "cli/CliArgs.h"
#include "traffic/Pcapng.h"

#include <QFile>
#include <QString>
#include <memory>

// The pcapng capture a command writes as it goes: a file, or standard output for "-" (for
// "| wireshark -k -i -"). A broken pipe is a failed write, not the end of the process.
class TCliPcap {
public:
    TCliPcap();
    ~TCliPcap();
    TCliPcap(const TCliPcap&) = delete;
    TCliPcap& operator=(const TCliPcap&) = delete;

    // Opens Path (created or emptied) and writes the section header and Line's interface block.
    // False with ErrorText ("cannot write PATH: reason").
    bool Open(const QString& Path, const TPcapInterface& Line);
    bool IsOpen() const { return FWriter != nullptr; }
    bool ToStandardOutput() const { return FPath == QLatin1String("-"); }

    // One frame on the line, at Microseconds since 1970 UTC; written out by Flush.
    void Add(qint64 Microseconds, TPcapDirection Direction, TPcapFrameKind Kind, TPcapRole Role,
             const quint8* Data, int Length);
    // Writes what is gathered; false with ErrorText once a write failed.
    bool Flush();
    int FrameCount() const;
    QString ErrorText() const { return FError; }

private:
    QString FPath;
    QFile FFile;
    std::unique_ptr<TPcapngWriter> FWriter;
    int FInterface = 0;
    QString FError;
    bool FSigPipeIgnored = false;
    void (*FOldSigPipe)(int) = nullptr;
};

// --pcap FILE|- of the commands that capture as they go.
TCliOption PcapOption(const QString& Help);
