#include "agent/AgentSinks.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QReadLocker>
#include <QUrl>
#include <QWriteLocker>
#include <cstdio>

void TAgentSinks::Add(TAgentSink* Sink) {
    QWriteLocker lock(&FLock);
    FSinks.push_back(Sink);
}

void TAgentSinks::Remove(TAgentSink* Sink) {
    QWriteLocker lock(&FLock);
    FSinks.erase(std::remove(FSinks.begin(), FSinks.end(), Sink), FSinks.end());
}

void TAgentSinks::LineState(const QString& Line, bool Open, const QString& Error) {
    QReadLocker lock(&FLock);
    for (TAgentSink* s : FSinks)
        s->LineState(Line, Open, Error);
}

void TAgentSinks::DeviceFound(const TAgentDevice& Device) {
    QReadLocker lock(&FLock);
    for (TAgentSink* s : FSinks)
        s->DeviceFound(Device);
}

void TAgentSinks::DeviceState(const QString& Line, int Address, bool Online) {
    QReadLocker lock(&FLock);
    for (TAgentSink* s : FSinks)
        s->DeviceState(Line, Address, Online);
}

void TAgentSinks::Value(const TAgentValue& Value) {
    QReadLocker lock(&FLock);
    for (TAgentSink* s : FSinks)
        s->Value(Value);
}

void TAgentSinks::Exchange(const QString& Line, int Address, TAgentExchange Outcome, int Tries, double Ms) {
    QReadLocker lock(&FLock);
    for (TAgentSink* s : FSinks)
        s->Exchange(Line, Address, Outcome, Tries, Ms);
}

void TAgentSinks::LinePaused(const QString& Line, bool Paused) {
    QReadLocker lock(&FLock);
    for (TAgentSink* s : FSinks)
        s->LinePaused(Line, Paused);
}

void TAgentSinks::BackupDone(const TAgentBackup& Backup) {
    QReadLocker lock(&FLock);
    for (TAgentSink* s : FSinks)
        s->BackupDone(Backup);
}

void TAgentSinks::ConfigDrift(const TAgentDrift& Drift) {
    QReadLocker lock(&FLock);
    for (TAgentSink* s : FSinks)
        s->ConfigDrift(Drift);
}

void TAgentSinks::ModuleReplaced(const TAgentDevice& Device, const QString& Text) {
    QReadLocker lock(&FLock);
    for (TAgentSink* s : FSinks)
        s->ModuleReplaced(Device, Text);
}

void TAgentSinks::Restored(const QString& Line, int Address, bool Ok, const QString& Text) {
    QReadLocker lock(&FLock);
    for (TAgentSink* s : FSinks)
        s->Restored(Line, Address, Ok, Text);
}

void TAgentSinks::Forget(const QString& Line, const std::vector<int>* Keep) {
    QReadLocker lock(&FLock);
    for (TAgentSink* s : FSinks)
        s->Forget(Line, Keep);
}

void AgentLog(const QString& Text) {
    static QMutex mutex;
    const QByteArray line = Text.toUtf8() + '\n';
    QMutexLocker lock(&mutex);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

void TAgentLogSink::LineState(const QString& Line, bool Open, const QString& Error) {
    const QString state = Open ? QStringLiteral("open") : Error;
    {
        QMutexLocker lock(&FMutex);
        auto it = FLineStates.find(Line);
        if (it != FLineStates.end() && *it == state)
            return;
        FLineStates.insert(Line, state);
    }
    AgentLog(Open ? QStringLiteral("%1: line open").arg(Line)
                  : QStringLiteral("%1: line down: %2")
                        .arg(Line, Error.isEmpty() ? QStringLiteral("closed") : Error));
}

void TAgentLogSink::DeviceFound(const TAgentDevice& Device) {
    {
        QMutexLocker lock(&FMutex);
        FDeviceStates.insert(QStringLiteral("%1/%2").arg(Device.Line).arg(Device.Address), true);
    }
    QStringList details;
    if (!Device.Serial.isEmpty())
        details << QStringLiteral("serial %1").arg(Device.Serial);
    if (!Device.Firmware.isEmpty())
        details << QStringLiteral("firmware %1").arg(Device.Firmware);
    AgentLog(QStringLiteral("%1/%2: found %3%4")
                 .arg(Device.Line)
                 .arg(Device.Address)
                 .arg(Device.Model.isEmpty() ? QStringLiteral("a device") : Device.Model,
                      details.isEmpty() ? QString()
                                        : QStringLiteral(" (%1)").arg(details.join(QStringLiteral(", ")))));
}

void TAgentLogSink::DeviceState(const QString& Line, int Address, bool Online) {
    const QString key = QStringLiteral("%1/%2").arg(Line).arg(Address);
    {
        QMutexLocker lock(&FMutex);
        auto it = FDeviceStates.find(key);
        if (it != FDeviceStates.end() && *it == Online)
            return;
        FDeviceStates.insert(key, Online);
    }
    AgentLog(
        QStringLiteral("%1: %2").arg(key, Online ? QStringLiteral("online") : QStringLiteral("offline")));
}

void TAgentLogSink::LinePaused(const QString& Line, bool Paused) {
    AgentLog(Paused ? QStringLiteral("%1: line released to a person").arg(Line)
                    : QStringLiteral("%1: line taken back").arg(Line));
}

void TAgentLogSink::BackupDone(const TAgentBackup& Backup) {
    AgentLog(Backup.Committed ? QStringLiteral("%1 (commit %2)").arg(Backup.Text, Backup.Rev.left(10))
                              : QStringLiteral("fleet backup not committed: %1").arg(Backup.Text));
}

void TAgentLogSink::ConfigDrift(const TAgentDrift& Drift) {
    const QString place =
        QStringLiteral("%1/%2 %3 %4").arg(Drift.Line).arg(Drift.Address).arg(Drift.Model, Drift.Serial);
    if (!Drift.Replaced.isEmpty())
        AgentLog(QStringLiteral("%1: stored in place of serial %2").arg(place, Drift.Replaced));
    for (const QString& change : Drift.Changes)
        AgentLog(QStringLiteral("%1: %2").arg(place, change));
}

void TAgentLogSink::Restored(const QString& Line, int Address, bool Ok, const QString& Text) {
    AgentLog(QStringLiteral("%1/%2: %3%4")
                 .arg(Line)
                 .arg(Address)
                 .arg(Ok ? QString() : QStringLiteral("not restored: "), Text));
}

namespace {

// The URL as a log may show it: without the password.
QString Shown(const QString& Url) {
    if (Url.startsWith(QLatin1String("sqlite:")))
        return Url;
    return QUrl(Url).toDisplayString(QUrl::RemovePassword);
}

} // namespace

TInventorySink::TInventorySink(QString Url, QString AgentName, int RetryMs)
    : FUrl(std::move(Url)), FAgentName(std::move(AgentName)), FRetryMs(RetryMs) {
    FRetry.setSingleShot(true);
    connect(&FRetry, &QTimer::timeout, this, [this] { Drain(); });
    // The database is opened at once, from the event loop, so a start never waits for it.
    QMetaObject::invokeMethod(
        this, [this] { Drain(); }, Qt::QueuedConnection);
}

TInventorySink::~TInventorySink() = default;

void TInventorySink::DeviceFound(const TAgentDevice& Device) {
    {
        QMutexLocker lock(&FMutex);
        TPlace& p = FPending[{Device.Line, Device.Address}];
        p.Seen = Device;
        // A sighting is online; a state reported before it is history.
        p.Online.reset();
    }
    Schedule();
}

void TInventorySink::DeviceState(const QString& Line, int Address, bool Online) {
    {
        QMutexLocker lock(&FMutex);
        FPending[{Line, Address}].Online = Online;
    }
    Schedule();
}

void TInventorySink::Schedule() {
    QMutexLocker lock(&FMutex);
    if (FScheduled)
        return;
    FScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            {
                QMutexLocker lock(&FMutex);
                FScheduled = false;
            }
            // While the database is down the retry timer drains; events only wait for it.
            if (FUp || !FRetry.isActive())
                Drain();
        },
        Qt::QueuedConnection);
}

int TInventorySink::Pending() const {
    QMutexLocker lock(&FMutex);
    return int(FPending.size()) + int(FLinesGone.size());
}

void TInventorySink::LineGone(const QString& Line) {
    {
        // What is still pending of the line ends offline too: the line is no longer watched.
        QMutexLocker lock(&FMutex);
        for (auto& [key, place] : FPending)
            if (Line.isEmpty() || key.first == Line)
                place.Online = false;
    }
    FLinesGone << Line;
    Drain();
}

bool TInventorySink::Finish() {
    // A database known to be down is not tried again here: a stop must not wait for its time-out.
    if (!FUp)
        return false;
    LineGone(QString());
    return FUp && Pending() == 0;
}

void TInventorySink::Reconfigure(const QString& Url, const QString& AgentName) {
    if (Url == FUrl && AgentName == FAgentName)
        return;
    FUrl = Url;
    FAgentName = AgentName;
    FInventory.reset();
    FUp = false;
    Drain();
}

void TInventorySink::SetUp(bool Up, const QString& Error) {
    // Only a change is logged: a server that stays away says so once, not at every retry.
    const bool changed = Up != FUp || !FEverTried;
    FEverTried = true;
    FUp = Up;
    FLastError = Error;
    if (!changed)
        return;
    if (Up)
        AgentLog(QStringLiteral("inventory: database up (%1)").arg(Shown(FUrl)));
    else
        AgentLog(QStringLiteral("inventory: database down (%1): %2; trying again every %3 s")
                     .arg(Shown(FUrl), Error)
                     .arg(FRetryMs / 1000.0));
    if (OnDatabaseState)
        OnDatabaseState(Up, Error);
}

void TInventorySink::Drain() {
    FRetry.stop();
    if (!FInventory) {
        QString error;
        FInventory = TInventory::Open(FUrl, FAgentName, &error);
        if (!FInventory) {
            SetUp(false, error);
            FRetry.start(FRetryMs);
            return;
        }
        if (FInventory->MigrationsApplied() > 0)
            AgentLog(
                QStringLiteral("inventory: schema brought to version %1").arg(FInventory->SchemaVersion()));
        SetUp(true, {});
        // At a (re)start nothing of this agent is known to answer until its line finds it again.
        FLinesGone.prepend(QString());
    }
    auto fail = [this] {
        SetUp(false, FInventory->LastError());
        FRetry.start(FRetryMs);
    };
    while (!FLinesGone.isEmpty()) {
        if (!FInventory->SetAllOffline(FLinesGone.first()))
            return fail();
        FLinesGone.removeFirst();
    }
    for (;;) {
        TKey key;
        TPlace place;
        {
            QMutexLocker lock(&FMutex);
            if (FPending.empty())
                break;
            key = FPending.begin()->first;
            place = FPending.begin()->second;
        }
        if (place.Seen) {
            TInventoryChange change;
            if (!FInventory->DeviceSeen(*place.Seen, &change))
                return fail();
            if (!change.Text.isEmpty()) {
                AgentLog(QStringLiteral("%1/%2: %3").arg(key.first).arg(key.second).arg(change.Text));
                if (change.Replaced && OnReplaced)
                    OnReplaced(*place.Seen, change.Text);
            }
        }
        if (place.Online && !FInventory->SetOnline(key.first, key.second, *place.Online)) {
            // The sighting is in; only the state is left to write.
            QMutexLocker lock(&FMutex);
            auto it = FPending.find(key);
            if (it != FPending.end() && it->second.Seen && place.Seen &&
                it->second.Seen->Serial == place.Seen->Serial)
                it->second.Seen.reset();
            return fail();
        }
        QMutexLocker lock(&FMutex);
        auto it = FPending.find(key);
        // Newer events of the place that came meanwhile stay pending.
        if (it != FPending.end()) {
            if (it->second.Seen && place.Seen && it->second.Seen->Serial == place.Seen->Serial &&
                it->second.Seen->Firmware == place.Seen->Firmware &&
                it->second.Seen->Model == place.Seen->Model)
                it->second.Seen.reset();
            if (it->second.Online == place.Online)
                it->second.Online.reset();
            if (!it->second.Seen && !it->second.Online)
                FPending.erase(it);
        }
    }
    SetUp(true, {});
}
