#pragma once

#include "agent/AgentConfig.h"
#include "agent/AgentLine.h"
#include "agent/AgentSinks.h"

class TAgentFleet;
class TAgentMetrics;
class TMqttPublisher;

#include <QObject>
#include <memory>
#include <vector>

// The agent's main thread: the configuration, the inventory, one line worker per configured line
// and the sinks they all report to. Runs in the thread's event loop.
class TAgentDaemon : public QObject {
    Q_OBJECT
public:
    explicit TAgentDaemon(TAgentConfig Config);
    ~TAgentDaemon() override;

    // Opens the inventory (in the background: a database that is down does not hold the lines),
    // the metrics listener and the MQTT publisher, and starts every line. False with Error when the
    // metrics cannot listen or the publisher cannot start (its password file unreadable): nothing
    // is left running then. A broker that is down is no failure: it is tried again.
    bool Start(QString& Error);
    // Reads the configuration file again. A file that does not pass is logged and the running
    // configuration kept; otherwise the lines that changed are restarted, the removed ones
    // stopped and the new ones started. False when the new file was refused.
    bool Reload();
    // Stops every line, commits a backup that was running and writes what the inventory still has
    // pending.
    void Stop();
    // Backs every line up into the configuration's store now (SIGUSR1); false when there is no
    // store or a backup is running.
    bool BackupNow();
    TAgentFleet* Fleet() const { return FFleet.get(); }

    const TAgentConfig& Config() const { return FConfig; }
    // Where publishers and metrics add themselves before Start.
    TAgentSinks& Sinks() { return FSinks; }
    TInventorySink& InventorySink() { return *FInventory; }

private:
    void StartLine(const TAgentLineConfig& Line);
    void StopLine(const QString& Name);
    TAgentLine* Line(const QString& Name) const;
    // Asked by the broker (on its network thread); carried out on this thread.
    void WriteRequest(const QString& Line, int Address, const QString& Channel, double Value,
                      std::function<void(const TAgentWriteResult&)> Done);
    void PauseRequest(const QString& Line, bool Paused);

    TAgentConfig FConfig;
    TAgentSinks FSinks;
    TAgentLogSink FLog;
    std::unique_ptr<TInventorySink> FInventory;
    std::unique_ptr<TAgentMetrics> FMetrics;
    std::unique_ptr<TMqttPublisher> FMqtt;
    std::vector<std::unique_ptr<TAgentLine>> FLines;
    std::unique_ptr<TAgentFleet> FFleet;
};

// Every field of two line configurations is the same: the line need not be restarted.
bool SameLineConfig(const TAgentLineConfig& A, const TAgentLineConfig& B);
