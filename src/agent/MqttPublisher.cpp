#include "agent/MqttPublisher.h"

#include "agent/MqttClient.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSysInfo>
#include <QtDebug>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <mosquitto.h>

namespace {

// The keep-alive decides how soon a broker that vanished without closing the connection is noticed
// (one and a half times it): short enough that values are kept for a restarted broker, long enough
// that a plant network's hiccup does not look like one.
constexpr int KeepAliveSeconds = 10;

void AppendJsonString(QByteArray& Out, const QString& Text) {
    Out += '"';
    for (const char c : Text.toUtf8()) {
        switch (c) {
        case '"':
            Out += "\\\"";
            break;
        case '\\':
            Out += "\\\\";
            break;
        case '\n':
            Out += "\\n";
            break;
        case '\r':
            Out += "\\r";
            break;
        case '\t':
            Out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                Out += "\\u00" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            else
                Out += c;
        }
    }
    Out += '"';
}

void AppendJsonNumber(QByteArray& Out, double Value) {
    // JSON has no NaN or infinity: a broken sensor's NaN goes out as null.
    if (!std::isfinite(Value))
        Out += "null";
    else
        Out += QString::number(Value, 'g', QLocale::FloatingPointShortest).toLatin1();
}

const char* QualityText(TAgentQuality Quality) {
    switch (Quality) {
    case TAgentQuality::Good:
        return "good";
    case TAgentQuality::Stale:
        return "stale";
    case TAgentQuality::Timeout:
        return "timeout";
    }
    return "timeout";
}

QString Quoted(const QByteArray& Payload) {
    QString Text = QString::fromUtf8(Payload.left(40));
    if (Payload.size() > 40)
        Text += QStringLiteral("…");
    return u'\'' + Text + u'\'';
}

} // namespace

TMqttPublisher::TMqttPublisher(const TAgentConfig& Config)
    : Config(Config), Prefix(Config.Mqtt.Prefix.toUtf8()),
      AgentName((Config.AgentName.isEmpty() ? QSysInfo::machineHostName() : Config.AgentName).toUtf8()) {}

TMqttPublisher::~TMqttPublisher() {
    Stop();
}

QByteArray TMqttPublisher::AgentStateTopic() const {
    return Prefix + "/_agent/" + AgentName + "/state";
}

bool TMqttPublisher::Connected() const {
    std::lock_guard Lock(Mutex);
    return IsConnected;
}

quint64 TMqttPublisher::Lost() const {
    std::lock_guard Lock(Mutex);
    return LostCount;
}

void TMqttPublisher::Log(const QString& Text) {
    if (OnLog)
        OnLog(Text);
    else
        qInfo().noquote() << Text;
}

QByteArray TMqttPublisher::ValueJson(const TAgentValue& Value) {
    QByteArray Out;
    Out.reserve(96);
    Out += "{\"value\":";
    AppendJsonNumber(Out, Value.Value);
    Out += ",\"unit\":";
    AppendJsonString(Out, Value.Unit);
    const QDateTime Time = Value.Time.isValid() ? Value.Time.toUTC() : QDateTime::currentDateTimeUtc();
    Out += ",\"ts\":\"" + Time.toString(Qt::ISODateWithMs).toLatin1() + "\",\"quality\":\"";
    Out += QualityText(Value.Quality);
    Out += "\"}";
    return Out;
}

QByteArray TMqttPublisher::InfoJson(const TAgentDevice& Device) {
    QByteArray Out = "{\"model\":";
    AppendJsonString(Out, Device.Model);
    Out += ",\"type_code\":" + QByteArray::number(Device.TypeCode) + ",\"serial\":";
    AppendJsonString(Out, Device.Serial);
    Out += ",\"firmware\":";
    AppendJsonString(Out, Device.Firmware);
    Out += ",\"channels\":[";
    for (qsizetype i = 0; i < Device.Channels.size(); ++i) {
        if (i)
            Out += ',';
        AppendJsonString(Out, Device.Channels[i]);
    }
    Out += "]}";
    return Out;
}

QByteArray TMqttPublisher::DriftJson(const TAgentDrift& Drift) {
    QByteArray Out = "{\"model\":";
    AppendJsonString(Out, Drift.Model);
    Out += ",\"serial\":";
    AppendJsonString(Out, Drift.Serial);
    if (!Drift.Replaced.isEmpty()) {
        Out += ",\"replaced_serial\":";
        AppendJsonString(Out, Drift.Replaced);
    }
    Out += ",\"changes\":[";
    for (qsizetype i = 0; i < Drift.Changes.size(); ++i) {
        if (i)
            Out += ',';
        AppendJsonString(Out, Drift.Changes[i]);
    }
    Out += "],\"rev\":";
    AppendJsonString(Out, Drift.Rev);
    Out += '}';
    return Out;
}

bool TMqttPublisher::ParseNumber(const QByteArray& Payload, double& Value) {
    const QByteArray Text = Payload.trimmed().toLower();
    if (Text == "true") {
        Value = 1;
        return true;
    }
    if (Text == "false") {
        Value = 0;
        return true;
    }
    // QByteArray's parser is the C locale's whatever the process's locale, and takes the whole text
    // or nothing, so "1,5" and "12abc" are refused rather than read as 1 or 12.
    bool Ok = false;
    const double Number = Text.toDouble(&Ok);
    if (!Ok || !std::isfinite(Number))
        return false;
    Value = Number;
    return true;
}

bool TMqttPublisher::Start(QString& Error) {
    if (Started)
        return true;
    const TAgentMqttConfig& Mqtt = Config.Mqtt;
    if (Mqtt.Host.isEmpty()) {
        Error = QStringLiteral("MQTT: no broker configured");
        return false;
    }

    const QByteArray ClientId =
        (Mqtt.ClientId.isEmpty() ? QStringLiteral("dovuvavarovod-agent-") + QString::fromUtf8(AgentName)
                                 : Mqtt.ClientId)
            .toUtf8();
    mosquitto* NewClient = NewMqttClient(Mqtt, ClientId, this, Error);
    if (!NewClient)
        return false;
    const QByteArray WillTopic = AgentStateTopic();
    mosquitto_will_set(NewClient, WillTopic.constData(), 7, "offline", 1, true);
    mosquitto_connect_callback_set(NewClient, &TMqttPublisher::ConnectCallback);
    mosquitto_disconnect_callback_set(NewClient, &TMqttPublisher::DisconnectCallback);
    mosquitto_message_callback_set(NewClient, &TMqttPublisher::MessageCallback);
    // Sink calls publish from the lines' threads while ours runs the loop: the client guards its
    // queues and wakes our loop when a message is queued.
    mosquitto_threaded_set(NewClient, true);

    {
        std::lock_guard Lock(Mutex);
        Client = NewClient;
        Stopping = false;
    }
    // A broker that is not reachable yet is no error: the network thread keeps trying.
    Network = std::thread([this, Host = Mqtt.Host.toUtf8(), Port = Mqtt.Port] { Run(Host, Port); });
    Started = true;
    return true;
}

// The network thread. libmosquitto's own threaded loop gives up for good on a first connection that
// fails and on a TLS handshake that fails, so the loop is ours: connect, serve the socket until the
// connection ends, then try again after 1, 2, 4 … 30 s, until Stop.
void TMqttPublisher::Run(const QByteArray& Host, int Port) {
    bool First = true;
    for (;;) {
        {
            std::lock_guard Lock(Mutex);
            if (Stopping)
                return;
        }
        int Rc = First ? mosquitto_connect(Client, Host.constData(), Port, KeepAliveSeconds)
                       : mosquitto_reconnect(Client);
        First = false;
        std::chrono::steady_clock::time_point StopSeen{};
        while (Rc == MOSQ_ERR_SUCCESS) {
            // Waits for the socket at most a second; a message queued by a sink call wakes it at once.
            Rc = mosquitto_loop(Client, 1000, 1);
            std::lock_guard Lock(Mutex);
            if (Stopping) {
                // Stop queued the offline state and the disconnect: a second to send them, no more,
                // should the broker not read.
                const auto Now = std::chrono::steady_clock::now();
                if (StopSeen == std::chrono::steady_clock::time_point{})
                    StopSeen = Now;
                else if (Now - StopSeen > std::chrono::seconds(1))
                    return;
            }
        }
        bool Tell = false;
        int Delay = 1;
        {
            std::lock_guard Lock(Mutex);
            if (Stopping)
                return;
            Tell = !ToldFailure;
            ToldFailure = true;
            Delay = RetrySeconds;
            RetrySeconds = std::min(RetrySeconds * 2, 30);
        }
        if (Tell)
            Log(QStringLiteral("MQTT: cannot connect to %1:%2 (%3); trying again")
                    .arg(QString::fromUtf8(Host))
                    .arg(Port)
                    .arg(QString::fromUtf8(mosquitto_strerror(Rc))));
        std::unique_lock Lock(Mutex);
        if (Wake.wait_for(Lock, std::chrono::seconds(Delay), [this] { return Stopping; }))
            return;
    }
}

void TMqttPublisher::Stop() {
    if (!Started)
        return;
    {
        std::lock_guard Lock(Mutex);
        Stopping = true;
        if (IsConnected) {
            const QByteArray Topic = AgentStateTopic();
            mosquitto_publish(Client, nullptr, Topic.constData(), 7, "offline", 0, true);
        }
        // From here on a sink call keeps what it gets and never touches the client.
        IsConnected = false;
    }
    // The offline state is queued before the disconnect and so reaches the broker first.
    mosquitto_disconnect(Client);
    Wake.notify_all();
    if (Network.joinable())
        Network.join();
    mosquitto_destroy(Client);
    {
        std::lock_guard Lock(Mutex);
        Client = nullptr;
    }
    Started = false;
    Log(QStringLiteral("MQTT: disconnected from %1:%2").arg(Config.Mqtt.Host).arg(Config.Mqtt.Port));
}

void TMqttPublisher::Send(const QByteArray& Topic, const QByteArray& Payload, int Qos, bool Retain,
                          bool State) {
    bool FirstRefusal = false;
    {
        std::lock_guard Lock(Mutex);
        if (State)
            States[Topic] = Payload;
        if (Retain)
            RetainedTopics.insert(Topic);
        int Rc = MOSQ_ERR_NO_CONN;
        if (IsConnected)
            Rc = mosquitto_publish(Client, nullptr, Topic.constData(), static_cast<int>(Payload.size()),
                                   Payload.constData(), Qos, Retain);
        if (Rc == MOSQ_ERR_SUCCESS)
            return;
        if (Rc != MOSQ_ERR_NO_CONN && Rc != MOSQ_ERR_CONN_LOST && Rc != MOSQ_ERR_ERRNO) {
            // The client refuses the message itself (a name with "+" or "#" in its topic): keeping
            // it would only count it lost again and again. Said once per topic.
            FirstRefusal = Refused.insert(Topic).second;
        } else if (!State && Retain) {
            // A state goes out again on the next connect anyway; a write's result is for whoever
            // asks now.
            auto [It, Inserted] = Unsent.try_emplace(Topic, Payload);
            if (!Inserted) {
                It->second = Payload;
                ++LostCount;
            }
        }
    }
    if (FirstRefusal)
        Log(QStringLiteral("MQTT: %1 cannot be published: not a valid topic").arg(QString::fromUtf8(Topic)));
}

void TMqttPublisher::LineState(const QString& Line, bool Open, const QString& Error) {
    Send(Prefix + '/' + Line.toUtf8() + "/state", Open ? "open" : "closed", 0, true, true);
}

void TMqttPublisher::DeviceFound(const TAgentDevice& Device) {
    Send(Prefix + '/' + Device.Line.toUtf8() + '/' + QByteArray::number(Device.Address) + "/info",
         InfoJson(Device), 0, true, true);
}

void TMqttPublisher::DeviceState(const QString& Line, int Address, bool Online) {
    Send(Prefix + '/' + Line.toUtf8() + '/' + QByteArray::number(Address) + "/state",
         Online ? "online" : "offline", 0, true, true);
}

void TMqttPublisher::Value(const TAgentValue& Value) {
    Send(Prefix + '/' + Value.Line.toUtf8() + '/' + QByteArray::number(Value.Address) + '/' +
             Value.Channel.toUtf8(),
         ValueJson(Value), 0, true, false);
}

void TMqttPublisher::LinePaused(const QString& Line, bool Paused) {
    Send(Prefix + '/' + Line.toUtf8() + "/paused", Paused ? "true" : "false", 0, true, true);
    // The port is closed while a person has it; "open" comes again when the line has it back.
    if (Paused)
        Send(Prefix + '/' + Line.toUtf8() + "/state", "closed", 0, true, true);
}

void TMqttPublisher::BackupDone(const TAgentBackup& Backup) {
    QByteArray Out = QByteArray("{\"committed\":") + (Backup.Committed ? "true" : "false") +
                     ",\"backed_up\":" + QByteArray::number(Backup.BackedUp) +
                     ",\"changed\":" + QByteArray::number(Backup.Changed) +
                     ",\"missed\":" + QByteArray::number(Backup.Missed) + ",\"text\":";
    AppendJsonString(Out, Backup.Text);
    Out += ",\"rev\":";
    AppendJsonString(Out, Backup.Rev);
    Out += ",\"time\":";
    AppendJsonString(Out, QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    Out += '}';
    Send(Prefix + "/_agent/" + AgentName + "/backup", Out, 1, true, true);
}

// Events go out once, with QoS 1; one that finds the broker away is in the log and the store.
void TMqttPublisher::ConfigDrift(const TAgentDrift& Drift) {
    Send(Prefix + '/' + Drift.Line.toUtf8() + '/' + QByteArray::number(Drift.Address) + "/drift",
         DriftJson(Drift), 1, false, false);
}

void TMqttPublisher::ModuleReplaced(const TAgentDevice& Device, const QString& Text) {
    QByteArray Out = "{\"model\":";
    AppendJsonString(Out, Device.Model);
    Out += ",\"serial\":";
    AppendJsonString(Out, Device.Serial);
    Out += ",\"text\":";
    AppendJsonString(Out, QStringLiteral("%1/%2: %3").arg(Device.Line).arg(Device.Address).arg(Text));
    Out += '}';
    Send(Prefix + '/' + Device.Line.toUtf8() + '/' + QByteArray::number(Device.Address) + "/replaced", Out, 1,
         false, false);
}

void TMqttPublisher::Restored(const QString& Line, int Address, bool Ok, const QString& Text) {
    QByteArray Out = QByteArray("{\"result\":") + (Ok ? "\"done\"" : "\"failed\"") + ",\"text\":";
    AppendJsonString(Out, Text);
    Out += '}';
    Send(Prefix + '/' + Line.toUtf8() + '/' + QByteArray::number(Address) + "/restore", Out, 1, false, false);
}

void TMqttPublisher::Forget(const QString& Line, const std::vector<int>* Keep) {
    const QByteArray LinePrefix = Prefix + '/' + Line.toUtf8() + '/';
    std::vector<QByteArray> Gone;
    {
        std::lock_guard Lock(Mutex);
        for (auto It = RetainedTopics.lower_bound(LinePrefix);
             It != RetainedTopics.end() && It->startsWith(LinePrefix); ++It) {
            // PREFIX/LINE/ADDRESS/…: a device's; PREFIX/LINE/state and …/paused: the line's own.
            const QByteArray Rest = It->mid(LinePrefix.size());
            bool IsAddress = false;
            const int Address = Rest.left(Rest.indexOf('/')).toInt(&IsAddress);
            const bool Kept =
                Keep && (!IsAddress || std::find(Keep->begin(), Keep->end(), Address) != Keep->end());
            if (!Kept)
                Gone.push_back(*It);
        }
        for (const QByteArray& Topic : Gone) {
            RetainedTopics.erase(Topic);
            States.erase(Topic);
            Unsent.erase(Topic);
        }
    }
    for (const QByteArray& Topic : Gone)
        Send(Topic, QByteArray(), 1, true, false);
    {
        // The clearing messages themselves need not be remembered.
        std::lock_guard Lock(Mutex);
        for (const QByteArray& Topic : Gone)
            RetainedTopics.erase(Topic);
    }
}

void TMqttPublisher::ConnectCallback(mosquitto*, void* Self, int Rc) {
    static_cast<TMqttPublisher*>(Self)->Connect(Rc);
}

void TMqttPublisher::DisconnectCallback(mosquitto*, void* Self, int Rc) {
    static_cast<TMqttPublisher*>(Self)->Disconnect(Rc);
}

void TMqttPublisher::MessageCallback(mosquitto*, void* Self, const mosquitto_message* Message) {
    static_cast<TMqttPublisher*>(Self)->Message(Message);
}

void TMqttPublisher::Connect(int Rc) {
    const QString Broker = QStringLiteral("%1:%2").arg(Config.Mqtt.Host).arg(Config.Mqtt.Port);
    if (Rc != 0) {
        // Wrong credentials or client id: the network thread tries again with back-off, and the log
        // says why once until a connection succeeds.
        bool Tell = false;
        {
            std::lock_guard Lock(Mutex);
            Tell = !ToldFailure;
            ToldFailure = true;
        }
        if (Tell)
            Log(QStringLiteral("MQTT: broker %1 refused the connection: %2")
                    .arg(Broker, QString::fromUtf8(mosquitto_connack_string(Rc))));
        return;
    }
    qsizetype Kept = 0;
    quint64 LostSoFar = 0;
    {
        std::lock_guard Lock(Mutex);
        if (Stopping)
            return;
        // Under the lock, so that no sink call publishes a newer value before the kept older one.
        IsConnected = true;
        ToldFailure = false;
        RetrySeconds = 1;
        const QByteArray Topic = AgentStateTopic();
        mosquitto_publish(Client, nullptr, Topic.constData(), 6, "online", 0, true);
        for (const auto& [StateTopic, Payload] : States)
            mosquitto_publish(Client, nullptr, StateTopic.constData(), static_cast<int>(Payload.size()),
                              Payload.constData(), 0, true);
        for (auto It = Unsent.begin(); It != Unsent.end();) {
            if (mosquitto_publish(Client, nullptr, It->first.constData(), static_cast<int>(It->second.size()),
                                  It->second.constData(), 0, true) == MOSQ_ERR_SUCCESS) {
                It = Unsent.erase(It);
                ++Kept;
            } else {
                ++It;
            }
        }
        LostSoFar = LostCount;
    }
    const QByteArray SetTopic = Prefix + "/+/+/+/set";
    const QByteArray PauseTopic = Prefix + "/+/pause";
    mosquitto_subscribe(Client, nullptr, SetTopic.constData(), 1);
    mosquitto_subscribe(Client, nullptr, PauseTopic.constData(), 1);
    Log(QStringLiteral("MQTT: connected to %1 (%2 kept values sent, %3 values lost while away so far)")
            .arg(Broker)
            .arg(Kept)
            .arg(LostSoFar));
    if (OnConnection)
        OnConnection(true);
}

void TMqttPublisher::Disconnect(int Rc) {
    {
        std::lock_guard Lock(Mutex);
        const bool Was = IsConnected;
        IsConnected = false;
        if (Stopping || !Was)
            return;
        // This line says it; the failing attempts that may follow say nothing more.
        ToldFailure = true;
    }
    Log(QStringLiteral(
            "MQTT: connection to %1:%2 lost (%3); keeping the latest value of each topic until it is back")
            .arg(Config.Mqtt.Host)
            .arg(Config.Mqtt.Port)
            .arg(QString::fromUtf8(mosquitto_strerror(Rc))));
    if (OnConnection)
        OnConnection(false);
}

void TMqttPublisher::Message(const mosquitto_message* Message) {
    const QByteArray Topic(Message->topic);
    if (!Topic.startsWith(Prefix + '/'))
        return;
    const QList<QByteArray> Parts = Topic.mid(Prefix.size() + 1).split('/');
    const QByteArray Payload(static_cast<const char*>(Message->payload), Message->payloadlen);
    if (Parts.size() == 4 && Parts[3] == "set") {
        bool Ok = false;
        const int Address = Parts[1].toInt(&Ok);
        SetRequest(QString::fromUtf8(Parts[0]), Ok ? Address : -1, QString::fromUtf8(Parts[2]), Payload,
                   Message->retain);
    } else if (Parts.size() == 2 && Parts[1] == "pause") {
        PauseRequest(QString::fromUtf8(Parts[0]), Payload);
    }
}

void TMqttPublisher::SendResult(const QByteArray& Topic, const char* Result, const QString& Reason,
                                double Value, bool HasValue) {
    QByteArray Out = "{\"result\":\"" + QByteArray(Result) + "\",\"reason\":";
    AppendJsonString(Out, Reason);
    Out += ",\"value\":";
    if (HasValue)
        AppendJsonNumber(Out, Value);
    else
        Out += "null";
    Out += '}';
    Send(Topic, Out, 1, false, false);
}

void TMqttPublisher::SetRequest(const QString& Line, int Address, const QString& Channel,
                                const QByteArray& Payload, bool Retained) {
    const QByteArray ResultTopic = Prefix + '/' + Line.toUtf8() + '/' + QByteArray::number(Address) + '/' +
                                   Channel.toUtf8() + "/set/result";
    const QString Where = QStringLiteral("%1/%2/%3").arg(Line).arg(Address).arg(Channel);
    auto Refuse = [&](const QString& Reason, double Value, bool HasValue) {
        Log(QStringLiteral("MQTT: write %1 = %2 refused: %3").arg(Where, Quoted(Payload), Reason));
        SendResult(ResultTopic, "refused", Reason, Value, HasValue);
    };
    // An empty message is how a retained one is cleared at the broker: no write was asked.
    if (Payload.isEmpty())
        return;
    // A retained command would be carried out again at every reconnect of the agent, long after
    // whoever sent it has gone: a write must be sent as it is meant, now.
    if (Retained)
        return Refuse(QStringLiteral("a retained write is not carried out"), 0, false);
    const bool KnownLine = std::any_of(Config.Lines.begin(), Config.Lines.end(),
                                       [&](const TAgentLineConfig& L) { return L.Name == Line; });
    if (!KnownLine)
        return Refuse(QStringLiteral("no line '%1'").arg(Line), 0, false);
    if (Address < 0)
        return Refuse(QStringLiteral("no such address"), 0, false);
    double Number = 0;
    if (!ParseNumber(Payload, Number))
        return Refuse(QStringLiteral("not a number: %1").arg(Quoted(Payload)), 0, false);
    if (!AgentChannelWritable(Config, Line, Address, Channel))
        return Refuse(QStringLiteral("not writable by configuration"), Number, true);
    if (!OnWrite) {
        Log(QStringLiteral("MQTT: write %1 = %2 failed: no line takes writes").arg(Where, Quoted(Payload)));
        return SendResult(ResultTopic, "failed", QStringLiteral("no line takes writes"), Number, true);
    }
    OnWrite(Line, Address, Channel, Number,
            [this, ResultTopic, Where, Number](const TAgentWriteResult& Result) {
                const char* Kind = Result.Kind == TAgentWriteResult::Done      ? "done"
                                   : Result.Kind == TAgentWriteResult::Refused ? "refused"
                                                                               : "failed";
                Log(QStringLiteral("MQTT: write %1 = %2: %3%4")
                        .arg(Where, QLocale::c().toString(Number, 'g', QLocale::FloatingPointShortest),
                             QLatin1String(Kind),
                             Result.Text.isEmpty() || Result.Text == QLatin1String(Kind)
                                 ? QString()
                                 : QStringLiteral(" (%1)").arg(Result.Text)));
                SendResult(ResultTopic, Kind, Result.Text, Number, true);
            });
}

void TMqttPublisher::PauseRequest(const QString& Line, const QByteArray& Payload) {
    const QByteArray Text = Payload.trimmed().toLower();
    bool Paused = false;
    if (Text == "1" || Text == "true" || Text == "pause")
        Paused = true;
    else if (Text == "0" || Text == "false" || Text == "resume")
        Paused = false;
    else
        return Log(QStringLiteral("MQTT: pause of line %1: %2 is neither pause nor resume")
                       .arg(Line, Quoted(Payload)));
    const bool KnownLine = std::any_of(Config.Lines.begin(), Config.Lines.end(),
                                       [&](const TAgentLineConfig& L) { return L.Name == Line; });
    if (!KnownLine)
        return Log(QStringLiteral("MQTT: pause of line %1 ignored: no such line").arg(Line));
    Log(QStringLiteral("MQTT: line %1 %2 on request").arg(Line, Paused ? "paused" : "resumed"));
    if (OnPause)
        OnPause(Line, Paused);
}
