#include "MqttBroker.h"
#include "agent/MqttPublisher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// From a line's Value call to an independent subscriber holding the message, through a real
// Mosquitto broker on 127.0.0.1: what a dashboard waits beyond the bus itself. One message at a time,
// so each figure is the whole way, not a queue's throughput.
static void BM_ValueToSubscriber(benchmark::State& State) {
    TMqttBroker Broker;
    QString Error;
    if (!Broker.Start(Error)) {
        State.SkipWithError(Error.toStdString().c_str());
        return;
    }
    std::mutex Mutex;
    std::condition_variable Arrived;
    quint64 Count = 0;
    TMqttSubscriber Subscriber(Broker.Port(), "pfx/hall-a/5/ai1");
    Subscriber.OnMessage = [&](const TMqttMessage&) {
        std::lock_guard Lock(Mutex);
        ++Count;
        Arrived.notify_all();
    };
    if (!Subscriber.Connect()) {
        State.SkipWithError("subscriber did not connect");
        return;
    }
    TAgentConfig Config;
    Config.AgentName = QStringLiteral("bench");
    Config.Mqtt.Host = QStringLiteral("127.0.0.1");
    Config.Mqtt.Port = Broker.Port();
    Config.Mqtt.Prefix = QStringLiteral("pfx");
    TMqttPublisher Publisher(Config);
    Publisher.OnLog = [](const QString&) {};
    if (!Publisher.Start(Error)) {
        State.SkipWithError(Error.toStdString().c_str());
        return;
    }
    for (int i = 0; i < 1000 && !Publisher.Connected(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    TAgentValue Value;
    Value.Line = QStringLiteral("hall-a");
    Value.Address = 5;
    Value.Channel = QStringLiteral("ai1");
    Value.Unit = QStringLiteral("mA");
    std::vector<double> Ms;
    quint64 Sent = 0;
    for (auto _ : State) {
        Value.Value = static_cast<double>(Sent);
        Value.Time = QDateTime::currentDateTimeUtc();
        QElapsedTimer Timer;
        Timer.start();
        Publisher.Value(Value);
        ++Sent;
        std::unique_lock Lock(Mutex);
        if (!Arrived.wait_for(Lock, std::chrono::seconds(5), [&] { return Count >= Sent; })) {
            State.SkipWithError("a value did not arrive");
            break;
        }
        Ms.push_back(Timer.nsecsElapsed() / 1e6);
    }
    if (Ms.empty())
        return;
    std::sort(Ms.begin(), Ms.end());
    State.counters["median_ms"] = Ms[Ms.size() / 2];
    State.counters["p99_ms"] = Ms[Ms.size() * 99 / 100];
    State.counters["max_ms"] = Ms.back();
}
BENCHMARK(BM_ValueToSubscriber)->Iterations(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cost of a sink call while the broker is away: what a line's thread pays per value.
static void BM_ValueWhileDisconnected(benchmark::State& State) {
    TAgentConfig Config;
    Config.Mqtt.Host = QStringLiteral("127.0.0.1");
    Config.Mqtt.Port = FreeTcpPort();
    TMqttPublisher Publisher(Config);
    Publisher.OnLog = [](const QString&) {};
    TAgentValue Value;
    Value.Line = QStringLiteral("hall-a");
    Value.Address = 5;
    Value.Unit = QStringLiteral("mA");
    Value.Time = QDateTime::currentDateTimeUtc();
    const QString Channels[] = {QStringLiteral("ai1"), QStringLiteral("ai2"), QStringLiteral("ai3"),
                                QStringLiteral("ai4")};
    quint64 n = 0;
    for (auto _ : State) {
        Value.Channel = Channels[n % 4];
        Value.Value = static_cast<double>(n++);
        Publisher.Value(Value);
    }
}
BENCHMARK(BM_ValueWhileDisconnected)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
