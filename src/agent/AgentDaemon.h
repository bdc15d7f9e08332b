#pragma once

#include "agent/AgentConfig.h"
#include "agent/AgentLine.h"
#include "agent/AgentSinks.h"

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

    // Opens the inventory (in the background: a database that is down does not hold the lines)
    // and starts every line.
    void Start();
    // Reads the configuration file again. A file that does not pass is logged and the running
    // configuration kept; otherwise the lines that changed are restarted, the removed ones
    // stopped and the new ones started. False when the new file was refused.
    bool Reload();
    // Stops every line and writes what the inventory still has pending.
    void Stop();

    const TAgentConfig& Config() const { return FConfig; }
    // Where publishers and metrics add themselves before Start.
    TAgentSinks& Sinks() { return FSinks; }
    TInventorySink& InventorySink() { return *FInventory; }

private:
    void StartLine(const TAgentLineConfig& Line);
    void StopLine(const QString& Name);

    TAgentConfig FConfig;
    TAgentSinks FSinks;
    TAgentLogSink FLog;
    std::unique_ptr<TInventorySink> FInventory;
    std::vector<std::unique_ptr<TAgentLine>> FLines;
};

// Every field of two line configurations is the same: the line need not be restarted.
bool SameLineConfig(const TAgentLineConfig& A, const TAgentLineConfig& B);
