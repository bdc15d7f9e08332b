#pragma once

#include "agent/AgentConfig.h"
#include "agent/AgentEvents.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class TAgentLine;

// When the next scheduled backup is due. With At ("02:00", local time) the backups have slots
// starting at At + n * EveryHours: the next slot's start, or a minute after Now when the slot now
// running has no backup yet (a new store, or the agent was down at its start; the lines have found
// their devices by then). Without At: EveryHours after the Last one, or a minute after Now. Last is
// the store's newest commit.
QDateTime NextBackupTime(const TAgentBackupConfig& Backup, const QDateTime& Now, const QDateTime& Last);

// The agent's side of the configuration store, on the daemon's thread: backs every line up on
// the schedule of the configuration's backup: section (or when asked), each line on its own thread
// between two polling rounds, commits what came back (also when a line failed part-way), and tells
// the sinks the backup's outcome and every device whose settings changed since the backup before.
// A module found in another one's place is set up again from the store when its line has
// auto_restore.
class TAgentFleet : public QObject {
    Q_OBJECT
public:
    // Line(name) finds a running line; the daemon keeps the lines.
    TAgentFleet(TAgentSink& Sinks, std::function<TAgentLine*(const QString&)> Line);
    ~TAgentFleet() override;

    // Takes a (new) configuration: the schedule is computed again.
    void Configure(const TAgentConfig& Config);
    // Starts a backup of every line now. False (and logged) when no store is configured or one is
    // running.
    bool BackupNow();
    bool Running() const;
    QDateTime NextBackup() const { return FNext; }
    // Commits what a running backup has (the lines were stopped): at the agent's stop.
    void Finish();

    // The inventory found another module at a place: with auto_restore on its line, the place's
    // stored configuration is put on it.
    void Replaced(const TAgentDevice& Device);

private:
    struct TRun;
    void Schedule();
    void LineDone(const std::shared_ptr<TRun>& Run);
    void Complete(TRun& Run);

    TAgentSink& FSinks;
    std::function<TAgentLine*(const QString&)> FLine;
    TAgentConfig FConfig;
    QTimer FTimer;
    QDateTime FNext;
    std::shared_ptr<TRun> FRun;
};
