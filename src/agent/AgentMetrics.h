#pragma once

#include "agent/AgentEvents.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class QHttpServer;

// The agent's health for Prometheus: counters of every device's exchanges, an answer-time
// histogram, which devices are up and which lines open, the last value of every polled channel,
// and the agent's own connections. Rendered in Prometheus's text format (0.0.4) and served on
// /metrics.
//
// The sink's calls come on the lines' threads and only count under a mutex; rendering copies
// nothing the lines wait for longer than the text takes to write.
class TAgentMetrics : public TAgentSink {
public:
    TAgentMetrics();
    ~TAgentMetrics() override;
    TAgentMetrics(const TAgentMetrics&) = delete;
    TAgentMetrics& operator=(const TAgentMetrics&) = delete;

    // The answer-time buckets' upper bounds in seconds: a bus answers in a few milliseconds at
    // 115200 Bd and in some hundred at 1200 Bd with a slow module; beyond a second it timed out.
    static constexpr std::array<double, 10> Buckets{0.001, 0.002, 0.005, 0.01, 0.02,
                                                    0.05,  0.1,   0.2,   0.5,  1.0};

    void LineState(const QString& Line, bool Open, const QString& Error) override;
    void DeviceFound(const TAgentDevice& Device) override;
    void DeviceState(const QString& Line, int Address, bool Online) override;
    void Value(const TAgentValue& Value) override;
    void Exchange(const QString& Line, int Address, TAgentExchange Outcome, int Tries, double Ms) override;
    void BackupDone(const TAgentBackup& Backup) override;
    void ConfigDrift(const TAgentDrift& Drift) override;
    void ModuleReplaced(const TAgentDevice& Device, const QString& Text) override;
    // Series of devices no longer watched go, so that no collector sees one up that nobody polls.
    void Forget(const QString& Line, const std::vector<int>* Keep) override;

    // The daemon's own parts. The MQTT series appear once MqttStatus is assigned (MQTT configured);
    // it is asked at each rendering, on the thread that renders.
    std::function<void(bool& Connected, quint64& Lost)> MqttStatus;
    void SetDatabaseUp(bool Up);

    QByteArray Render() const;

    // "127.0.0.1:9850", "[::1]:9850", "0.0.0.0:9850", or a port alone (then 127.0.0.1: metrics are
    // for the machine's own collector unless the configuration says otherwise).
    static bool ParseListen(const QString& Text, QHostAddress& Address, quint16& Port, QString& Error);
    // Serves Render() on GET /metrics (anything else 404) from the calling thread's event loop.
    bool Listen(const QString& Text, QString& Error);
    quint16 ServerPort() const; // the bound port (useful with port 0)
    QHostAddress ServerAddress() const;

private:
    struct TDevice {
        QString Model;
        int Up = -1; // not yet known
        quint64 Requests = 0, Answers = 0, Timeouts = 0, CrcErrors = 0, Refused = 0, Retries = 0;
        std::array<quint64, Buckets.size()> BucketCounts{};
        quint64 AnswerCount = 0;
        double AnswerSum = 0;
    };
    struct TChannel {
        double Value = 0;
        QString Unit;
    };
    using TDeviceKey = std::pair<QString, int>;
    using TChannelKey = std::tuple<QString, int, QString>;

    mutable std::mutex Mutex; // guards what follows
    std::map<QString, bool> Lines;
    std::map<TDeviceKey, TDevice> Devices;
    std::map<TChannelKey, TChannel> Channels;
    int DatabaseUp = -1;                 // not told yet
    std::map<QString, quint64> Drifts;   // per line: devices whose stored settings changed
    std::map<QString, quint64> Replaced; // per line: modules found in another's place
    bool HaveBackup = false;
    TAgentBackup LastBackup;
    qint64 LastBackupTime = 0; // seconds since the epoch of the last committed backup

    std::unique_ptr<QHttpServer> Server;
};
