#pragma once

#include "traffic/Pcapng.h"
#include "traffic/TrafficSerializer.h"

#include <QString>

class QIODevice;

// The interface a capture's line gets in a pcapng file: its kind and port ("COM3", "UDP 4001",
// "TCP 4001", or the port name the capture keeps, the emulator's) as the traffic window names it,
// and its protocol.
TPcapInterface TrafficInterface(const TTrafficFile& File);

// Writes a capture (as the traffic window holds it or a traffic file keeps it) as pcapng on one
// interface: requests outbound, answers inbound, each frame's kind told from its bytes on the
// capture's line. Packages captured live carry monotonic ticks; their time stamps are taken from
// the first package's wall clock and the ticks since, which keeps the microseconds the wall clock
// does not. False with Error when the device refused to be written.
bool WriteTrafficPcapng(QIODevice& Out, const TTrafficFile& File, const TPcapInterface& Line,
                        QString* Error = nullptr);
// The same into a file, atomically (a failed save leaves the previous file as it was).
bool SaveTrafficPcapng(const QString& Path, const TTrafficFile& File, const TPcapInterface& Line,
                       QString* Error = nullptr);

// Microseconds since 1970-01-01 UTC of package Index of Packages, as WriteTrafficPcapng stamps it.
qint64 PackageMicroseconds(const std::vector<TContainerItem>& Packages, size_t Index);

// The name the pcapng section header gives as the application that wrote it.
QString PcapApplicationName();
