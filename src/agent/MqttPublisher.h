#pragma once

#include "agent/AgentConfig.h"
#include "agent/AgentEvents.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

struct mosquitto;
struct mosquitto_message;

// The agent's values, devices and lines on an MQTT broker, and writes and pauses taken from it.
//
// Topics under the configured prefix (PREFIX), all retained:
//   PREFIX/LINE/ADDRESS/CHANNEL {"value":12.5,"unit":"mA","ts":"2026-12-13T10:00:00.123Z","quality":"good"}
//                                    (quality good, stale or timeout; a NaN value is null)
//   PREFIX/LINE/ADDRESS/info         {"model":…,"type_code":…,"serial":…,"firmware":…,"channels":[…]}
//   PREFIX/LINE/ADDRESS/state        online | offline
//   PREFIX/LINE/state                open | closed (the line's port)
//   PREFIX/LINE/paused               true | false
//   PREFIX/_agent/AGENT/state        online | offline (also the last will)
// and taken from the broker:
//   PREFIX/LINE/ADDRESS/CHANNEL/set  a number ("0.5", "1", "true") -> .../set/result, not retained:
//                                    {"result":"done|refused|failed","reason":…,"value":…}
//   PREFIX/LINE/pause                1 | true | pause, 0 | false | resume
//
// Everything retained goes at QoS 0. The publisher itself keeps the latest message of every state
// topic and of every value not yet sent, and sends them all again on each connect: that is what
// QoS 1 would add, without its flaw here, the client library resending after a reconnect a state
// the vanished broker never acknowledged, after (and over) the newer one. A value the broker missed
// is renewed by the next poll round anyway. Write results go at QoS 1: they are not retained, and
// the one who asked waits for exactly one.
//
// The sink's calls come on the lines' threads and never wait for the network: connected, a message
// is handed to the client's own network thread; disconnected, only the latest message of each topic
// is kept (a map bounded by the number of topics) and a value that replaces one not yet sent is
// counted as lost. On every connect the agent's state, every device's info and state, the lines'
// states and the kept values go out again, so a broker that restarted without its retained
// messages has them back at once.
class TMqttPublisher : public TAgentSink {
public:
    // Asks a line to write; Done may be called on any thread, and refers to this publisher: the
    // lines are stopped before the publisher goes.
    using TWriteHook = std::function<void(const QString& Line, int Address, const QString& Channel,
                                          double Value, std::function<void(const TAgentWriteResult&)> Done)>;

    explicit TMqttPublisher(const TAgentConfig& Config);
    ~TMqttPublisher() override; // Stop()
    TMqttPublisher(const TMqttPublisher&) = delete;
    TMqttPublisher& operator=(const TMqttPublisher&) = delete;

    // Reads the password file, sets up TLS and the last will and starts connecting in the background;
    // a broker that is not there yet is retried with back-off. False with Error when the set-up itself
    // is wrong (no password file, a bad CA file).
    bool Start(QString& Error);
    // Tells the broker the agent went offline and disconnects.
    void Stop();

    bool Connected() const;
    quint64 Lost() const; // values replaced before they could be sent
    QByteArray AgentStateTopic() const;

    // Set before Start; called on the client's network thread, which they must not hold up.
    TWriteHook OnWrite;
    std::function<void(const QString& Line, bool Paused)> OnPause;
    std::function<void(bool Connected)> OnConnection;
    // One line per event that matters (connected, lost, a write refused); qInfo when unassigned.
    std::function<void(const QString& Text)> OnLog;

    void LineState(const QString& Line, bool Open, const QString& Error) override;
    void DeviceFound(const TAgentDevice& Device) override;
    void DeviceState(const QString& Line, int Address, bool Online) override;
    void Value(const TAgentValue& Value) override;
    void LinePaused(const QString& Line, bool Paused) override;
    // Events of the configuration store and the inventory: PREFIX/LINE/ADDRESS/drift, …/replaced,
    // …/restore, and the last backup retained on PREFIX/_agent/NAME/backup.
    void BackupDone(const TAgentBackup& Backup) override;
    void ConfigDrift(const TAgentDrift& Drift) override;
    void ModuleReplaced(const TAgentDevice& Device, const QString& Text) override;
    void Restored(const QString& Line, int Address, bool Ok, const QString& Text) override;
    // Clears the retained messages of the devices no longer watched (an empty retained message
    // deletes one at the broker), so that no subscriber sees a device "online" that nobody polls.
    void Forget(const QString& Line, const std::vector<int>* Keep) override;

    // The payload texts, for the tests and the documentation.
    static QByteArray ValueJson(const TAgentValue& Value);
    static QByteArray InfoJson(const TAgentDevice& Device);
    static QByteArray DriftJson(const TAgentDrift& Drift);
    // "0.5", "1", "-2e3", "true"/"false", a JSON number; false for anything else.
    static bool ParseNumber(const QByteArray& Payload, double& Value);

private:
    void Send(const QByteArray& Topic, const QByteArray& Payload, int Qos, bool Retain, bool State);
    void Log(const QString& Text);
    void Run(const QByteArray& Host, int Port);
    void Connect(int Rc);
    void Disconnect(int Rc);
    void Message(const mosquitto_message* Message);
    void SetRequest(const QString& Line, int Address, const QString& Channel, const QByteArray& Payload,
                    bool Retained);
    void PauseRequest(const QString& Line, const QByteArray& Payload);
    void SendResult(const QByteArray& Topic, const char* Result, const QString& Reason, double Value,
                    bool HasValue);

    static void ConnectCallback(mosquitto*, void* Self, int Rc);
    static void DisconnectCallback(mosquitto*, void* Self, int Rc);
    static void MessageCallback(mosquitto*, void* Self, const mosquitto_message* Message);

    TAgentConfig Config;
    QByteArray Prefix;
    QByteArray AgentName;
    mosquitto* Client = nullptr;
    bool Started = false;
    std::thread Network; // connects and serves the socket (Run)

    mutable std::mutex Mutex; // guards what follows
    bool IsConnected = false;
    bool Stopping = false;
    int RetrySeconds = 1;
    bool ToldFailure = false; // a failing connection was logged; cleared on success
    std::condition_variable Wake;
    quint64 LostCount = 0;
    std::map<QByteArray, QByteArray> States; // the latest state-telling message of each topic
    std::set<QByteArray> Refused;            // topics the client would not take
    std::map<QByteArray, QByteArray> Unsent; // values that waited for a connection, latest only
    std::set<QByteArray> RetainedTopics;     // every topic a retained message went to
};
