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

// A device whose stored configuration changed between two backups of the fleet's store.
struct TAgentDrift {
    QString Line;
    int Address = 0;
    QString Model;
    QString Serial;
    QString Replaced;    // the serial number of the module that was there before; empty: the same one
    QStringList Changes; // "channel 2 range: 4..20 mA -> 0..10 V", a line per setting
    QString Rev;         // the store's commit that has it
};

// What a scheduled backup of every line did.
struct TAgentBackup {
    bool Committed = false; // the store took a commit (of what was backed up, even if not all)
    int BackedUp = 0;
    int Changed = 0;
    int Missed = 0;
    QString Text; // the commit's message, or why nothing was committed
    QString Rev;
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

    // Told on the agent's main thread, after the line stopped: its devices outside Keep (the
    // whole line, state and all, when Keep is null: the line was removed) are no longer watched,
    // so what is said of them is taken back.
    virtual void Forget(const QString& Line, const std::vector<int>* Keep) {}

    // Told on the agent's main thread, by the fleet's backup and the inventory:
    // A backup ended.
    virtual void BackupDone(const TAgentBackup& Backup) {}
    // A device's settings differ from its previous backup (or another module took its place).
    virtual void ConfigDrift(const TAgentDrift& Drift) {}
    // Another module of the same place than the inventory knew: Text "module replaced (serial 1250
    // -> 1301)".
    virtual void ModuleReplaced(const TAgentDevice& Device, const QString& Text) {}
    // The stored configuration of the place was put on a replaced module (Ok), or could not be.
    virtual void Restored(const QString& Line, int Address, bool Ok, const QString& Text) {}
};
