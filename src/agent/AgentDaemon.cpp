#include "agent/AgentDaemon.h"

#include "agent/AgentFleet.h"
#include "agent/AgentMetrics.h"
#include "agent/MqttPublisher.h"

#include <QDir>
#include <QMetaObject>

bool SameLineConfig(const TAgentLineConfig& A, const TAgentLineConfig& B) {
    return A.Name == B.Name && A.Port == B.Port && A.UdpHost == B.UdpHost && A.UdpPort == B.UdpPort &&
           A.TcpHost == B.TcpHost && A.TcpPort == B.TcpPort && A.Mbap == B.Mbap && A.Speed == B.Speed &&
           A.Protocol == B.Protocol && A.TimeoutMs == B.TimeoutMs && A.Tries == B.Tries &&
           A.PauseMs == B.PauseMs && A.Addresses == B.Addresses && A.PollMs == B.PollMs &&
           A.SearchEveryMin == B.SearchEveryMin && A.AutoRestore == B.AutoRestore;
}

TAgentDaemon::TAgentDaemon(TAgentConfig Config) : FConfig(std::move(Config)) {
    FSinks.Add(&FLog);
}

TAgentDaemon::~TAgentDaemon() {
    Stop();
}

bool TAgentDaemon::Start(QString& Error) {
    // The state folder is systemd's to make (StateDirectory=); started by hand it may be missing.
    QDir().mkpath(FConfig.StateDir);
    if (!FConfig.MetricsListen.isEmpty()) {
        FMetrics = std::make_unique<TAgentMetrics>();
        if (!FMetrics->Listen(FConfig.MetricsListen, Error)) {
            FMetrics.reset();
            return false;
        }
        AgentLog(QStringLiteral("metrics on http://%1:%2/metrics")
                     .arg(FMetrics->ServerAddress().toString())
                     .arg(FMetrics->ServerPort()));
    }
    if (!FConfig.Mqtt.Url.isEmpty()) {
        FMqtt = std::make_unique<TMqttPublisher>(FConfig);
        FMqtt->OnLog = [](const QString& Text) { AgentLog(Text); };
        // The broker's thread only hands the request over: lines are started and stopped here.
        FMqtt->OnWrite = [this](const QString& Line, int Address, const QString& Channel, double Value,
                                std::function<void(const TAgentWriteResult&)> Done) {
            QMetaObject::invokeMethod(
                this, [=, this] { WriteRequest(Line, Address, Channel, Value, Done); }, Qt::QueuedConnection);
        };
        FMqtt->OnPause = [this](const QString& Line, bool Paused) {
            QMetaObject::invokeMethod(
                this, [=, this] { PauseRequest(Line, Paused); }, Qt::QueuedConnection);
        };
        if (!FMqtt->Start(Error)) {
            FMqtt.reset();
            FMetrics.reset();
            return false;
        }
        FSinks.Add(FMqtt.get());
    }
    if (FMetrics) {
        if (FMqtt)
            FMetrics->MqttStatus = [this](bool& Connected, quint64& Lost) {
                Connected = FMqtt->Connected();
                Lost = FMqtt->Lost();
            };
        FSinks.Add(FMetrics.get());
    }
    FInventory = std::make_unique<TInventorySink>(FConfig.Inventory, FConfig.AgentName);
    if (FMetrics)
        FInventory->OnDatabaseState = [this](bool Up, const QString&) { FMetrics->SetDatabaseUp(Up); };
    FSinks.Add(FInventory.get());
    FFleet = std::make_unique<TAgentFleet>(FSinks, [this](const QString& Name) { return Line(Name); });
    // The inventory finds a replaced module on this thread.
    FInventory->OnReplaced = [this](const TAgentDevice& Device, const QString& Text) {
        FSinks.ModuleReplaced(Device, Text);
        if (FFleet)
            FFleet->Replaced(Device);
    };
    AgentLog(
        QStringLiteral("agent %1 starting: %2 %3 from %4")
            .arg(FConfig.AgentName)
            .arg(FConfig.Lines.size())
            .arg(FConfig.Lines.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines"), FConfig.File));
    for (const TAgentLineConfig& line : FConfig.Lines)
        StartLine(line);
    FFleet->Configure(FConfig);
    return true;
}

bool TAgentDaemon::BackupNow() {
    return FFleet && FFleet->BackupNow();
}

TAgentLine* TAgentDaemon::Line(const QString& Name) const {
    for (const auto& line : FLines)
        if (line->Config().Name == Name)
            return line.get();
    return nullptr;
}

void TAgentDaemon::WriteRequest(const QString& Line, int Address, const QString& Channel, double Value,
                                std::function<void(const TAgentWriteResult&)> Done) {
    TAgentLine* line = this->Line(Line);
    if (!line) {
        TAgentWriteResult result;
        result.Kind = TAgentWriteResult::Refused;
        result.Text = QStringLiteral("no line %1").arg(Line);
        Done(result);
        return;
    }
    line->Write(Address, Channel, Value, std::move(Done));
}

void TAgentDaemon::PauseRequest(const QString& Line, bool Paused) {
    if (TAgentLine* line = this->Line(Line))
        line->SetPaused(Paused);
    else
        AgentLog(QStringLiteral("%1: no such line to %2")
                     .arg(Line, Paused ? QStringLiteral("pause") : QStringLiteral("resume")));
}

void TAgentDaemon::StartLine(const TAgentLineConfig& Line) {
    FLines.push_back(std::make_unique<TAgentLine>(Line, FSinks));
    FLines.back()->Start();
}

void TAgentDaemon::StopLine(const QString& Name) {
    auto it =
        std::find_if(FLines.begin(), FLines.end(), [&](const auto& l) { return l->Config().Name == Name; });
    if (it == FLines.end())
        return;
    (*it)->Stop();
    FLines.erase(it);
    if (FInventory)
        FInventory->LineGone(Name);
}

bool TAgentDaemon::Reload() {
    TAgentConfig next;
    QString error;
    if (!LoadAgentConfig(FConfig.File, next, error)) {
        AgentLog(QStringLiteral("configuration not reloaded, keeping the running one: %1").arg(error));
        return false;
    }
    int changed = 0;
    // Lines gone or changed stop first, so a port moved from one line to another is free.
    for (const TAgentLineConfig& old : FConfig.Lines) {
        auto it = std::find_if(next.Lines.begin(), next.Lines.end(),
                               [&](const TAgentLineConfig& l) { return l.Name == old.Name; });
        if (it == next.Lines.end() || !SameLineConfig(*it, old)) {
            AgentLog(QStringLiteral("%1: line %2")
                         .arg(old.Name, it == next.Lines.end() ? QStringLiteral("removed")
                                                               : QStringLiteral("changed, restarting")));
            StopLine(old.Name);
            // What was said of the addresses it no longer watches is taken back.
            FSinks.Forget(old.Name, it == next.Lines.end() ? nullptr : &it->Addresses);
            ++changed;
        }
    }
    if (FInventory)
        FInventory->Reconfigure(next.Inventory, next.AgentName);
    if (next.Mqtt.Url != FConfig.Mqtt.Url || next.Mqtt.Prefix != FConfig.Mqtt.Prefix ||
        next.MetricsListen != FConfig.MetricsListen)
        AgentLog(
            QStringLiteral("configuration: changes of mqtt and metrics take effect when the agent restarts"));
    const std::vector<TAgentLineConfig> oldLines = FConfig.Lines;
    const QString file = FConfig.File;
    FConfig = std::move(next);
    FConfig.File = file;
    for (const TAgentLineConfig& line : FConfig.Lines) {
        const bool running = std::any_of(FLines.begin(), FLines.end(),
                                         [&](const auto& l) { return l->Config().Name == line.Name; });
        if (!running) {
            if (std::none_of(oldLines.begin(), oldLines.end(),
                             [&](const TAgentLineConfig& l) { return l.Name == line.Name; })) {
                AgentLog(QStringLiteral("%1: line added").arg(line.Name));
                ++changed;
            }
            StartLine(line);
        }
    }
    if (FFleet)
        FFleet->Configure(FConfig);
    AgentLog(QStringLiteral("configuration reloaded from %1: %2 %3 changed")
                 .arg(FConfig.File)
                 .arg(changed)
                 .arg(changed == 1 ? QStringLiteral("line") : QStringLiteral("lines")));
    return true;
}

void TAgentDaemon::Stop() {
    if (FLines.empty() && !FInventory && !FMqtt && !FMetrics && !FFleet)
        return;
    // Every line is asked first, so they wind down together rather than one after the other. The
    // lines go before the publisher: a write's answer refers to it.
    for (auto& line : FLines)
        line->RequestStop();
    for (auto& line : FLines)
        line->Stop();
    FLines.clear();
    // A backup that was running commits what its lines did, and is told while the sinks are here.
    FFleet.reset();
    if (FMetrics)
        FMetrics->MqttStatus = nullptr;
    if (FInventory) {
        FInventory->OnDatabaseState = nullptr;
        FInventory->OnReplaced = nullptr;
    }
    if (FMqtt) {
        FSinks.Remove(FMqtt.get());
        FMqtt->Stop();
        FMqtt.reset();
    }
    if (FMetrics) {
        FSinks.Remove(FMetrics.get());
        FMetrics.reset();
    }
    if (FInventory) {
        if (!FInventory->Finish())
            AgentLog(QStringLiteral("inventory: stopped with %1 change(s) unwritten: the database is down")
                         .arg(FInventory->Pending()));
        FSinks.Remove(FInventory.get());
        FInventory.reset();
    }
    AgentLog(QStringLiteral("agent %1 stopped").arg(FConfig.AgentName));
}
