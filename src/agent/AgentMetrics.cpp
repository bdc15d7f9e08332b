#include "agent/AgentMetrics.h"

#include <QDateTime>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QLocale>
#include <QTcpServer>
#include <algorithm>
#include <cmath>

namespace {

// Label values escape backslash, double quote and line feed; HELP texts backslash and line feed.
QByteArray Escaped(const QString& Text, bool Label) {
    QByteArray Out;
    const QByteArray Utf8 = Text.toUtf8();
    Out.reserve(Utf8.size());
    for (const char c : Utf8) {
        if (c == '\\')
            Out += "\\\\";
        else if (c == '\n')
            Out += "\\n";
        else if (c == '"' && Label)
            Out += "\\\"";
        else
            Out += c;
    }
    return Out;
}

QByteArray Number(double Value) {
    if (std::isnan(Value))
        return "NaN";
    if (std::isinf(Value))
        return Value > 0 ? "+Inf" : "-Inf";
    return QString::number(Value, 'g', QLocale::FloatingPointShortest).toLatin1();
}

void Header(QByteArray& Out, const char* Name, const char* Type, const char* Help) {
    Out += "# HELP ";
    Out += Name;
    Out += ' ';
    Out += Help;
    Out += "\n# TYPE ";
    Out += Name;
    Out += ' ';
    Out += Type;
    Out += '\n';
}

QByteArray DeviceLabels(const QString& Line, int Address, const QString& Model) {
    return "line=\"" + Escaped(Line, true) + "\",address=\"" + QByteArray::number(Address) + "\",model=\"" +
           Escaped(Model, true) + '"';
}

} // namespace

TAgentMetrics::TAgentMetrics() = default;
TAgentMetrics::~TAgentMetrics() = default;

void TAgentMetrics::LineState(const QString& Line, bool Open, const QString& Error) {
    std::lock_guard Lock(Mutex);
    Lines[Line] = Open;
}

void TAgentMetrics::DeviceFound(const TAgentDevice& Device) {
    std::lock_guard Lock(Mutex);
    Devices[{Device.Line, Device.Address}].Model = Device.Model;
}

void TAgentMetrics::DeviceState(const QString& Line, int Address, bool Online) {
    std::lock_guard Lock(Mutex);
    Devices[{Line, Address}].Up = Online ? 1 : 0;
}

void TAgentMetrics::Value(const TAgentValue& Value) {
    std::lock_guard Lock(Mutex);
    TChannel& Channel = Channels[{Value.Line, Value.Address, Value.Channel}];
    Channel.Value = Value.Value;
    Channel.Unit = Value.Unit;
}

void TAgentMetrics::Exchange(const QString& Line, int Address, TAgentExchange Outcome, int Tries, double Ms) {
    std::lock_guard Lock(Mutex);
    TDevice& Device = Devices[{Line, Address}];
    ++Device.Requests;
    if (Tries > 1)
        Device.Retries += Tries - 1;
    switch (Outcome) {
    case TAgentExchange::Answer: {
        ++Device.Answers;
        const double Seconds = Ms / 1000.0;
        for (size_t i = 0; i < Buckets.size(); ++i)
            if (Seconds <= Buckets[i]) {
                ++Device.BucketCounts[i];
                break;
            }
        ++Device.AnswerCount;
        Device.AnswerSum += Seconds;
        break;
    }
    case TAgentExchange::Timeout:
        ++Device.Timeouts;
        break;
    case TAgentExchange::CrcError:
        ++Device.CrcErrors;
        break;
    case TAgentExchange::Refused:
        ++Device.Refused;
        break;
    }
}

void TAgentMetrics::SetDatabaseUp(bool Up) {
    std::lock_guard Lock(Mutex);
    DatabaseUp = Up ? 1 : 0;
}

QByteArray TAgentMetrics::Render() const {
    // Asked before the lock: the publisher takes its own.
    bool MqttConnected = false;
    quint64 MqttLost = 0;
    const bool HasMqtt = static_cast<bool>(MqttStatus);
    if (HasMqtt)
        MqttStatus(MqttConnected, MqttLost);

    std::lock_guard Lock(Mutex);
    QByteArray Out;
    Out.reserve(512 + static_cast<qsizetype>(Devices.size()) * 2048 +
                static_cast<qsizetype>(Channels.size()) * 128);

    struct TCounter {
        const char* Name;
        const char* Help;
        quint64 TDevice::*Field;
    };
    static const TCounter Counters[] = {
        {"dvv_requests_total", "Requests sent to the device, each counted once whatever its tries.",
         &TDevice::Requests},
        {"dvv_answers_total", "Requests the device answered.", &TDevice::Answers},
        {"dvv_timeouts_total", "Requests left unanswered after every try.", &TDevice::Timeouts},
        {"dvv_crc_errors_total", "Requests whose answer failed its check after every try.",
         &TDevice::CrcErrors},
        {"dvv_refused_total", "Requests the device answered with an error.", &TDevice::Refused},
        {"dvv_retries_total", "Tries beyond the first.", &TDevice::Retries},
    };
    for (const TCounter& Counter : Counters) {
        Header(Out, Counter.Name, "counter", Counter.Help);
        for (const auto& [Key, Device] : Devices)
            Out += QByteArray(Counter.Name) + '{' + DeviceLabels(Key.first, Key.second, Device.Model) + "} " +
                   QByteArray::number(Device.*Counter.Field) + '\n';
    }

    Header(Out, "dvv_answer_seconds", "histogram", "Time from request to answer.");
    for (const auto& [Key, Device] : Devices) {
        const QByteArray Labels = DeviceLabels(Key.first, Key.second, Device.Model);
        quint64 Cumulative = 0;
        for (size_t i = 0; i < Buckets.size(); ++i) {
            Cumulative += Device.BucketCounts[i];
            Out += "dvv_answer_seconds_bucket{" + Labels + ",le=\"" + Number(Buckets[i]) + "\"} " +
                   QByteArray::number(Cumulative) + '\n';
        }
        Out += "dvv_answer_seconds_bucket{" + Labels + ",le=\"+Inf\"} " +
               QByteArray::number(Device.AnswerCount) + '\n';
        Out += "dvv_answer_seconds_sum{" + Labels + "} " + Number(Device.AnswerSum) + '\n';
        Out += "dvv_answer_seconds_count{" + Labels + "} " + QByteArray::number(Device.AnswerCount) + '\n';
    }

    Header(Out, "dvv_device_up", "gauge", "1 while the device answers, 0 after its tries went unanswered.");
    for (const auto& [Key, Device] : Devices)
        if (Device.Up >= 0)
            Out += "dvv_device_up{" + DeviceLabels(Key.first, Key.second, Device.Model) + "} " +
                   QByteArray::number(Device.Up) + '\n';

    Header(Out, "dvv_line_open", "gauge",
           "1 while the line's port is open, 0 when it could not be opened or is released.");
    for (const auto& [Line, Open] : Lines)
        Out += "dvv_line_open{line=\"" + Escaped(Line, true) + "\"} " + (Open ? "1" : "0") + '\n';

    Header(Out, "dvv_channel_value", "gauge", "The last value read from the channel.");
    for (const auto& [Key, Channel] : Channels)
        Out += "dvv_channel_value{line=\"" + Escaped(std::get<0>(Key), true) + "\",address=\"" +
               QByteArray::number(std::get<1>(Key)) + "\",channel=\"" + Escaped(std::get<2>(Key), true) +
               "\",unit=\"" + Escaped(Channel.Unit, true) + "\"} " + Number(Channel.Value) + '\n';

    if (HasMqtt) {
        Header(Out, "dvv_mqtt_connected", "gauge", "1 while the agent is connected to its MQTT broker.");
        Out += QByteArray("dvv_mqtt_connected ") + (MqttConnected ? "1" : "0") + '\n';
        Header(Out, "dvv_mqtt_lost_total", "counter",
               "Values replaced by a newer one before they could be sent to the broker.");
        Out += "dvv_mqtt_lost_total " + QByteArray::number(MqttLost) + '\n';
    }
    if (DatabaseUp >= 0) {
        Header(Out, "dvv_database_up", "gauge", "1 while the inventory database takes writes.");
        Out += "dvv_database_up " + QByteArray::number(DatabaseUp) + '\n';
    }

    // Every line counts from 0, so that a rate over the counter starts when the line does.
    const auto PerLine = [&](const char* Name, const char* Help, const std::map<QString, quint64>& Counts) {
        Header(Out, Name, "counter", Help);
        std::map<QString, quint64> All = Counts;
        for (const auto& [Line, Open] : Lines)
            All.try_emplace(Line, 0);
        for (const auto& [Line, Count] : All)
            Out += QByteArray(Name) + "{line=\"" + Escaped(Line, true) + "\"} " + QByteArray::number(Count) +
                   '\n';
    };
    PerLine("dvv_config_changed_total",
            "Devices whose settings differed from their previous backup in the configuration store.", Drifts);
    PerLine("dvv_module_replaced_total", "Modules found at a place where another module was known.",
            Replaced);
    if (HaveBackup) {
        Header(Out, "dvv_backup_devices", "gauge", "Devices of the last configuration backup, by outcome.");
        Out += "dvv_backup_devices{outcome=\"backed_up\"} " + QByteArray::number(LastBackup.BackedUp) + '\n';
        Out += "dvv_backup_devices{outcome=\"changed\"} " + QByteArray::number(LastBackup.Changed) + '\n';
        Out += "dvv_backup_devices{outcome=\"missed\"} " + QByteArray::number(LastBackup.Missed) + '\n';
        if (LastBackupTime > 0) {
            Header(Out, "dvv_backup_last_commit_timestamp_seconds", "gauge",
                   "When the configuration store last took a backup's commit.");
            Out += "dvv_backup_last_commit_timestamp_seconds " + QByteArray::number(LastBackupTime) + '\n';
        }
    }
    return Out;
}

void TAgentMetrics::BackupDone(const TAgentBackup& Backup) {
    std::lock_guard Lock(Mutex);
    HaveBackup = true;
    LastBackup = Backup;
    if (Backup.Committed)
        LastBackupTime = QDateTime::currentSecsSinceEpoch();
}

void TAgentMetrics::ConfigDrift(const TAgentDrift& Drift) {
    std::lock_guard Lock(Mutex);
    ++Drifts[Drift.Line];
}

void TAgentMetrics::Forget(const QString& Line, const std::vector<int>* Keep) {
    std::lock_guard Lock(Mutex);
    const auto Gone = [&](int Address) {
        return !Keep || std::find(Keep->begin(), Keep->end(), Address) == Keep->end();
    };
    for (auto It = Devices.begin(); It != Devices.end();)
        It = It->first.first == Line && Gone(It->first.second) ? Devices.erase(It) : std::next(It);
    for (auto It = Channels.begin(); It != Channels.end();)
        It = std::get<0>(It->first) == Line && Gone(std::get<1>(It->first)) ? Channels.erase(It)
                                                                            : std::next(It);
    if (!Keep) {
        Lines.erase(Line);
        Drifts.erase(Line);
        Replaced.erase(Line);
    }
}

void TAgentMetrics::ModuleReplaced(const TAgentDevice& Device, const QString&) {
    std::lock_guard Lock(Mutex);
    ++Replaced[Device.Line];
}

bool TAgentMetrics::ParseListen(const QString& Text, QHostAddress& Address, quint16& Port, QString& Error) {
    QString Host = QStringLiteral("127.0.0.1");
    QString PortText = Text.trimmed();
    const qsizetype Colon = PortText.lastIndexOf(u':');
    if (Colon >= 0) {
        Host = PortText.left(Colon);
        PortText = PortText.mid(Colon + 1);
        if (Host.startsWith(u'[') && Host.endsWith(u']'))
            Host = Host.mid(1, Host.size() - 2);
    }
    bool Ok = false;
    const uint Number = PortText.toUInt(&Ok);
    if (!Ok || Number > 65535) {
        Error = QStringLiteral("metrics: '%1' has no port").arg(Text);
        return false;
    }
    if (!Address.setAddress(Host)) {
        Error = QStringLiteral("metrics: '%1' is no address to listen on").arg(Host);
        return false;
    }
    Port = static_cast<quint16>(Number);
    return true;
}

bool TAgentMetrics::Listen(const QString& Text, QString& Error) {
    QHostAddress Address;
    quint16 Port = 0;
    if (!ParseListen(Text, Address, Port, Error))
        return false;
    auto NewServer = std::make_unique<QHttpServer>();
    NewServer->route("/metrics", QHttpServerRequest::Method::Get, [this]() {
        return QHttpServerResponse(QByteArrayLiteral("text/plain; version=0.0.4; charset=utf-8"), Render());
    });
    // Our own socket rather than QHttpServer::listen, which keeps no error to tell.
    auto* Socket = new QTcpServer(NewServer.get());
    if (!Socket->listen(Address, Port)) {
        Error = QStringLiteral("metrics: cannot listen on %1: %2").arg(Text, Socket->errorString());
        return false;
    }
    NewServer->bind(Socket);
    Server = std::move(NewServer);
    return true;
}

quint16 TAgentMetrics::ServerPort() const {
    return Server && !Server->servers().isEmpty() ? Server->servers().first()->serverPort() : 0;
}

QHostAddress TAgentMetrics::ServerAddress() const {
    return Server && !Server->servers().isEmpty() ? Server->servers().first()->serverAddress()
                                                  : QHostAddress();
}
