#pragma once

#include "agent/AgentEvents.h"
#include "agent/Inventory.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// Hands every event of the lines to several sinks (the inventory, the log, the publishers, the
// metrics), in the order they were added. The lines call it from their threads at once; adding or
// removing a sink waits for the calls in progress.
class TAgentSinks : public TAgentSink {
public:
    void Add(TAgentSink* Sink);
    void Remove(TAgentSink* Sink);

    void LineState(const QString& Line, bool Open, const QString& Error) override;
    void DeviceFound(const TAgentDevice& Device) override;
    void DeviceState(const QString& Line, int Address, bool Online) override;
    void Value(const TAgentValue& Value) override;
    void Exchange(const QString& Line, int Address, TAgentExchange Outcome, int Tries, double Ms) override;
    void LinePaused(const QString& Line, bool Paused) override;
    void BackupDone(const TAgentBackup& Backup) override;
    void ConfigDrift(const TAgentDrift& Drift) override;
    void ModuleReplaced(const TAgentDevice& Device, const QString& Text) override;
    void Restored(const QString& Line, int Address, bool Ok, const QString& Text) override;
    void Forget(const QString& Line, const std::vector<int>* Keep) override;

private:
    QReadWriteLock FLock;
    std::vector<TAgentSink*> FSinks;
};

// One line on stderr (which journald keeps) for each event a person watching the plant cares
// about: a line opened or lost, a device found, lost or back, a line paused, a backup, a drift, a
// restore (a replaced module is logged by the inventory, which finds it). Polls and values are not
// logged. A line that keeps failing to open with the same error is logged once.
class TAgentLogSink : public TAgentSink {
public:
    void LineState(const QString& Line, bool Open, const QString& Error) override;
    void DeviceFound(const TAgentDevice& Device) override;
    void DeviceState(const QString& Line, int Address, bool Online) override;
    void LinePaused(const QString& Line, bool Paused) override;
    void BackupDone(const TAgentBackup& Backup) override;
    void ConfigDrift(const TAgentDrift& Drift) override;
    void Restored(const QString& Line, int Address, bool Ok, const QString& Text) override;

private:
    QMutex FMutex;
    QHash<QString, QString> FLineStates; // the last logged state of each line
    QHash<QString, bool> FDeviceStates;  // "line/address" → online
};

// Writes a log line to stderr, whole, whichever thread calls.
void AgentLog(const QString& Text);

// The inventory's side of the events. The lines report on their threads; the events are kept per
// place (the newest sighting and online state of each line/address) under a mutex and written on
// the thread the sink was made on, which owns the database connection. A database that cannot be
// reached keeps what is pending and is tried again every RetryMs; the lines never wait for it.
class TInventorySink : public QObject, public TAgentSink {
    Q_OBJECT
public:
    TInventorySink(QString Url, QString AgentName, int RetryMs = 5000);
    ~TInventorySink() override;

    void DeviceFound(const TAgentDevice& Device) override;
    void DeviceState(const QString& Line, int Address, bool Online) override;

    // Marks the devices of a line (every line when empty) offline, after what is pending: a line
    // that was removed or stopped. On the sink's thread.
    void LineGone(const QString& Line);
    // Writes what is pending now and marks every device of the agent offline (a clean stop). True
    // when the database took it all.
    bool Finish();
    // Opens the database (again) with another URL or agent name.
    void Reconfigure(const QString& Url, const QString& AgentName);

    bool Up() const { return FUp; }
    int Pending() const;
    TInventory* Inventory() { return FInventory.get(); }

    // The database came up or went down (for the metrics).
    std::function<void(bool Up, const QString& Error)> OnDatabaseState;
    // A module at a place was replaced (Text "module replaced (serial 1250 -> 1301)").
    std::function<void(const TAgentDevice& Device, const QString& Text)> OnReplaced;

private:
    struct TPlace {
        std::optional<TAgentDevice> Seen;
        std::optional<bool> Online;
    };
    using TKey = std::pair<QString, int>;

    void Schedule();
    void Drain();
    void SetUp(bool Up, const QString& Error);

    QString FUrl;
    QString FAgentName;
    int FRetryMs;
    std::unique_ptr<TInventory> FInventory;
    bool FUp = false;
    bool FEverTried = false;
    QString FLastError;
    QTimer FRetry;
    mutable QMutex FMutex;
    std::map<TKey, TPlace> FPending;
    QStringList FLinesGone; // on the sink's thread only
    bool FScheduled = false;
};
