#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <vector>

// What the lines of the agent tell the rest of it (the MQTT publisher, the metrics, the inventory),
// and what the rest asks of a line. A line runs on its own thread; a sink is called on that thread
// and must take the event quickly (copy it, queue it) and never block on the network.

// A device as found on a line.
struct TAgentDevice {
    QString Line;
    int Address = 0;
    QString Model; // the catalogue's model name, "KVD-AIK-BUS"
    int TypeCode = 0;
    QString Serial; // as the device tells it; empty when it has none
    QString Firmware;
    QStringList Channels; // "ai1", "ai2", "do5" …: what is polled and may be written
};

// Where a polled value stands: read now, kept from an earlier read that a later one did not
// renew, or not read at all because the device did not answer.
enum class TAgentQuality { Good, Stale, Timeout };

struct TAgentValue {
    QString Line;
    int Address = 0;
    QString Channel; // "ai1", "ao2", "di3", "do4", "t5", "h6", "cnt1"
    double Value = 0;
    QString Unit;   // "mA", "°C", "" for a discrete state
    QDateTime Time; // UTC, when it was read
    TAgentQuality Quality = TAgentQuality::Good;
};

// One exchange's outcome, for the counters and the answer-time histogram.
enum class TAgentExchange { Answer, Timeout, CrcError, Refused };

// The answer to a write asked of a line.
struct TAgentWriteResult {
    enum TKind { Done, Refused, Failed } Kind = Failed;
    QString Text;     // "done", or why it was refused or failed
    double Value = 0; // Done: the value read back after the write
};

// What a line reports. Every member has an empty default; a sink overrides what it needs.
class TAgentSink {
public:
    virtual ~TAgentSink() = default;
    // The line's port opened (Error empty) or could not be opened / went away (Error says why).
    virtual void LineState(const QString& Line, bool Open, const QString& Error) {}
    virtual void DeviceFound(const TAgentDevice& Device) {}
    // Online after a first answer or a return; offline after its tries went unanswered.
    virtual void DeviceState(const QString& Line, int Address, bool Online) {}
    virtual void Value(const TAgentValue& Value) {}
    // Every request: its outcome, the tries it took (1 = no retry), and the answer time in ms.
    virtual void Exchange(const QString& Line, int Address, TAgentExchange Outcome, int Tries, double Ms) {}
    // The line was released to a person (Paused) or taken back.
    virtual void LinePaused(const QString& Line, bool Paused) {}
};
