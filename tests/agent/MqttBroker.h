#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct mosquitto;

// A real Mosquitto broker for a test: its own configuration in a temporary folder, a free port on
// 127.0.0.1, no persistence. Stop and Start again keep the port, as a restarted broker would.
class TMqttBroker {
public:
    TMqttBroker();
    ~TMqttBroker();
    // Extra configuration lines (a password file, anonymous access off).
    QStringList ExtraConfig;
    bool Start(QString& Error);
    void Stop();
    quint16 Port() const { return BrokerPort; }
    QString Folder() const { return Dir.path(); }

private:
    QTemporaryDir Dir;
    quint16 BrokerPort = 0;
    std::unique_ptr<QProcess> Process;
};

// A port nobody listens on right now.
quint16 FreeTcpPort();

struct TMqttMessage {
    QByteArray Topic;
    QByteArray Payload;
    bool Retain = false;
};

// An independent subscriber on libmosquitto's own network thread: Connect returns once the
// broker acknowledged the subscription, so whatever is published after it is seen.
class TMqttSubscriber {
public:
    TMqttSubscriber(quint16 Port, const QByteArray& Topic);
    ~TMqttSubscriber();
    bool Connect();

    std::vector<TMqttMessage> Messages() const;
    // Waits until Done holds for what arrived so far, or Ms passed.
    bool WaitFor(const std::function<bool(const std::vector<TMqttMessage>&)>& Done, int Ms);
    // Waits for a message on Topic (with Payload, when given) and returns the last such.
    bool WaitForTopic(const QByteArray& Topic, TMqttMessage& Message, int Ms, const QByteArray& Payload = {});
    void Clear();

    // Called on the network thread, for the benchmark.
    std::function<void(const TMqttMessage&)> OnMessage;

private:
    static void ConnectCallback(mosquitto*, void* Self, int Rc);
    static void SubscribeCallback(mosquitto*, void* Self, int, int, const int*);
    static void MessageCallback(mosquitto*, void* Self, const struct mosquitto_message* Message);

    quint16 Port;
    QByteArray Topic;
    mosquitto* Client = nullptr;
    mutable std::mutex Mutex;
    std::condition_variable Changed;
    bool Subscribed = false;
    std::vector<TMqttMessage> Received;
};

// mosquitto_pub, the broker project's own command-line client.
bool MosquittoPub(quint16 Port, const QByteArray& Topic, const QByteArray& Payload, bool Retain = false);
// mosquitto_sub -C Count: "RETAIN TOPIC PAYLOAD" per message (RETAIN 0 or 1), or fewer lines if
// Seconds pass first.
QStringList MosquittoSub(quint16 Port, const QByteArray& Topic, int Count, int Seconds);
