#include "agent/AgentFleet.h"

#include "agent/AgentLine.h"
#include "agent/AgentSinks.h"
#include "fleet/FleetStore.h"

#include <QMetaObject>
#include <QTime>
#include <QTimeZone>
#include <algorithm>
#include <mutex>

namespace {

// The timer is set at most this far ahead and the schedule looked at again: a QTimer holds some
// 24 days at most, and a clock set forward is noticed within the hour.
constexpr qint64 kLongestWaitMs = 3600 * 1000;
// A backup that is due at start waits this long, so that the lines have searched their devices.
constexpr int kStartDelaySecs = 60;

} // namespace

QDateTime NextBackupTime(const TAgentBackupConfig& Backup, const QDateTime& Now, const QDateTime& Last) {
    const qint64 step = qint64(std::max(Backup.EveryHours, 1)) * 3600;
    const QDateTime soon = Now.addSecs(kStartDelaySecs);
    if (Backup.At.isEmpty()) {
        if (!Last.isValid())
            return soon;
        const QDateTime due = Last.addSecs(step);
        return due < soon ? soon : due;
    }
    // The grid At + n * step: anchored on today, or for steps of days on the day of the last backup,
    // so that "every 48h" goes on from it.
    const QTime at = QTime::fromString(Backup.At, QStringLiteral("HH:mm"));
    const QDateTime local = Now.toLocalTime();
    const QDate day = Last.isValid() && step > 86400 ? Last.toLocalTime().date() : local.date();
    QDateTime slot(day, at.isValid() ? at : QTime(0, 0), local.timeZone());
    // The slot now running: the grid's last point at or before Now.
    const qint64 since = slot.secsTo(local);
    slot = slot.addSecs((since >= 0 ? since / step : -((-since + step - 1) / step)) * step);
    // A slot with no backup in it (the agent was down, or the store is new) is made up for soon.
    if (!Last.isValid() || Last < slot)
        return soon;
    return slot.addSecs(step);
}

// One backup of every line: each line's result comes back from the line's thread.
struct TAgentFleet::TRun {
    std::shared_ptr<TFleetStore> Store;
    std::mutex Lock;
    int Pending = 0;
    std::vector<TFleetLineResult> Results;
    bool Completed = false;
};

TAgentFleet::TAgentFleet(TAgentSink& Sinks, std::function<TAgentLine*(const QString&)> Line)
    : FSinks(Sinks), FLine(std::move(Line)) {
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        if (FNext.isValid() && QDateTime::currentDateTime() >= FNext.addMSecs(-500)) {
            FNext = QDateTime();
            BackupNow();
        }
        Schedule();
    });
}

TAgentFleet::~TAgentFleet() {
    Finish();
}

void TAgentFleet::Configure(const TAgentConfig& Config) {
    FConfig = Config;
    FNext = QDateTime();
    Schedule();
}

void TAgentFleet::Schedule() {
    FTimer.stop();
    if (FConfig.Backup.Store.isEmpty())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    if (!FNext.isValid()) {
        QDateTime last;
        TFleetStore store;
        QString error;
        if (store.Open(FConfig.Backup.Store, error)) {
            last = store.LastCommitTime();
        } else {
            AgentLog(QStringLiteral("fleet: the backup store cannot take backups: %1").arg(error));
            // Tried again at the next slot, not every minute: the log says it once a slot.
            last = now;
        }
        FNext = NextBackupTime(FConfig.Backup, now, last);
        AgentLog(QStringLiteral("fleet: next backup into %1 at %2")
                     .arg(FConfig.Backup.Store, FNext.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    }
    FTimer.start(int(std::clamp<qint64>(now.msecsTo(FNext), 0, kLongestWaitMs)));
}

bool TAgentFleet::Running() const {
    return FRun != nullptr;
}

bool TAgentFleet::BackupNow() {
    if (FConfig.Backup.Store.isEmpty()) {
        AgentLog(QStringLiteral("fleet: no backup: the configuration has no backup store"));
        return false;
    }
    if (FRun) {
        AgentLog(QStringLiteral("fleet: a backup is running already"));
        return false;
    }
    auto store = std::make_shared<TFleetStore>();
    QString error;
    if (!store->Open(FConfig.Backup.Store, error)) {
        TAgentBackup outcome;
        outcome.Text = error;
        FSinks.BackupDone(outcome);
        return false;
    }
    auto run = std::make_shared<TRun>();
    run->Store = store;
    run->Pending = int(FConfig.Lines.size());
    FRun = run;
    AgentLog(
        QStringLiteral("fleet: backing %1 %2 up into %3")
            .arg(FConfig.Lines.size())
            .arg(FConfig.Lines.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines"), store->Dir()));
    if (FConfig.Lines.empty()) {
        Complete(*run);
        FRun.reset();
        return true;
    }
    for (const TAgentLineConfig& config : FConfig.Lines) {
        // The addresses that answer now, and the places the store knows that do not: those are
        // named as missed rather than passed over.
        std::vector<int> known;
        for (int address : config.Addresses)
            if (store->PlaceAt(config.Name, address))
                known.push_back(address);
        const QString name = config.Name;
        const TTransferProtocol protocol = config.Protocol;
        auto done = [this, run](TFleetLineResult Result) {
            {
                std::lock_guard<std::mutex> guard(run->Lock);
                run->Results.push_back(std::move(Result));
                if (--run->Pending > 0)
                    return;
            }
            QMetaObject::invokeMethod(
                this, [this, run] { LineDone(run); }, Qt::QueuedConnection);
        };
        auto failed = [done, name, known, store](const QString& Why) {
            TFleetLineResult result;
            result.Line = name;
            result.LineError = Why;
            for (int address : known)
                if (const auto place = store->PlaceAt(name, address))
                    result.Missed.push_back({place->Text(), Why});
            done(std::move(result));
        };
        TAgentLine* line = FLine(name);
        if (!line) {
            failed(QStringLiteral("the line is not running"));
            continue;
        }
        line->Run(
            [done, name, protocol, known, store](TAgentLineAccess& Access) {
                std::vector<int> addresses = Access.Online;
                for (int address : known)
                    if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
                        addresses.push_back(address);
                done(BackupDevices(Access.AP, name, protocol, addresses, *store, &Access.Stopping));
            },
            failed);
    }
    return true;
}

void TAgentFleet::LineDone(const std::shared_ptr<TRun>& Run) {
    if (Run != FRun)
        return; // finished already at a stop
    Complete(*Run);
    FRun.reset();
    Schedule();
}

void TAgentFleet::Finish() {
    FTimer.stop();
    if (!FRun)
        return;
    // The lines have stopped: every one of them has put its result (or its failure) in.
    Complete(*FRun);
    FRun.reset();
}

void TAgentFleet::Complete(TRun& Run) {
    std::vector<TFleetLineResult> results;
    {
        std::lock_guard<std::mutex> guard(Run.Lock);
        if (Run.Completed)
            return;
        Run.Completed = true;
        results = Run.Results;
    }
    std::sort(results.begin(), results.end(),
              [](const TFleetLineResult& A, const TFleetLineResult& B) { return A.Line < B.Line; });
    TAgentBackup outcome;
    for (const TFleetLineResult& r : results) {
        outcome.BackedUp += int(r.BackedUp.size());
        outcome.Changed += int(r.Changed.size());
        outcome.Missed += int(r.Missed.size());
    }
    const QString message = FleetCommitMessage(results);
    if (outcome.BackedUp == 0) {
        // As the command line: a backup in which no device answered leaves the store as it was.
        outcome.Text = QStringLiteral("no device answered: nothing committed (%1)")
                           .arg(message.section(QLatin1Char('\n'), 0, 0));
        FSinks.BackupDone(outcome);
        return;
    }
    QString error;
    outcome.Committed = Run.Store->Commit(message, outcome.Rev, error);
    outcome.Text = outcome.Committed ? message.section(QLatin1Char('\n'), 0, 0) : error;
    if (outcome.Committed) {
        // What this commit changed against the one before, device by device.
        for (const TFleetDrift& d : Run.Store->Changes(QString(), error)) {
            if (d.Kind != TFleetDrift::TKind::Changed && d.Kind != TFleetDrift::TKind::Replaced)
                continue;
            TAgentDrift drift;
            drift.Line = d.Place.Line;
            drift.Address = d.Place.Address;
            drift.Model = d.Place.Model;
            drift.Serial = QString::number(d.Place.Serial);
            if (d.Before)
                drift.Replaced = QString::number(d.Before->Serial);
            for (const TConfigChange& c : d.Changes)
                drift.Changes << c.Line();
            drift.Rev = outcome.Rev;
            FSinks.ConfigDrift(drift);
        }
    }
    FSinks.BackupDone(outcome);
}

void TAgentFleet::Replaced(const TAgentDevice& Device) {
    const auto config = std::find_if(FConfig.Lines.begin(), FConfig.Lines.end(),
                                     [&](const TAgentLineConfig& l) { return l.Name == Device.Line; });
    if (config == FConfig.Lines.end() || !config->AutoRestore)
        return;
    const QString place = QStringLiteral("%1/%2").arg(Device.Line).arg(Device.Address);
    auto tell = [this, line = Device.Line, address = Device.Address](bool Ok, const QString& Text) {
        FSinks.Restored(line, address, Ok, Text);
    };
    if (FConfig.Backup.Store.isEmpty()) {
        tell(false, QStringLiteral("auto_restore needs a backup store in the configuration"));
        return;
    }
    TFleetStore store;
    QString error;
    if (!store.OpenReadOnly(FConfig.Backup.Store, error)) {
        tell(false, error);
        return;
    }
    const auto document = store.Last(Device.Line, Device.Address);
    const auto stored = store.PlaceAt(Device.Line, Device.Address);
    if (!document || !stored) {
        tell(false, QStringLiteral("the store %1 has no configuration of %2").arg(store.Dir(), place));
        return;
    }
    // Backed up since it came: the store's newest document of the place is the new module's own.
    if (QString::number(stored->Serial) == Device.Serial) {
        tell(false, QStringLiteral("the store's configuration of %1 is this module's own (%2)")
                        .arg(place, stored->Text()));
        return;
    }
    TAgentLine* line = FLine(Device.Line);
    if (!line) {
        tell(false, QStringLiteral("the line is not running"));
        return;
    }
    const TTransferProtocol protocol = config->Protocol;
    const int address = Device.Address;
    const QString from = stored->Text();
    auto report = [this, tell](bool Ok, const QString& Text) {
        QMetaObject::invokeMethod(
            this, [tell, Ok, Text] { tell(Ok, Text); }, Qt::QueuedConnection);
    };
    AgentLog(QStringLiteral("%1: putting the stored configuration of %2 on the new module").arg(place, from));
    line->Run(
        [report, protocol, address, from, document = *document](TAgentLineAccess& Access) {
            TRestoreOptions options;
            // A module set up again must keep it after a power cut.
            options.Flash = true;
            const TFleetRestoreResult r = RestoreDevice(Access.AP, protocol, address, document, options);
            if (r.Report.Written > 0 || r.Ok())
                Access.Forget(address);
            if (!r.Ok()) {
                report(false, QStringLiteral("%1 (%2 of %3 settings written from %4)")
                                  .arg(r.Error)
                                  .arg(r.Report.Written)
                                  .arg(r.Report.Changes.size())
                                  .arg(from));
                return;
            }
            if (r.Report.Changes.empty())
                report(true, QStringLiteral("the module has the stored settings of %1 already").arg(from));
            else
                report(true, QStringLiteral("restored from %1: %2 written and verified%3")
                                 .arg(from)
                                 .arg(r.Report.Written)
                                 .arg(r.Report.Flashed ? QStringLiteral(", saved to flash") : QString()));
        },
        [report](const QString& Why) { report(false, Why); });
}
