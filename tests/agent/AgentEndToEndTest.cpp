// The agent as a plant runs it: the real program with a configuration file, a line of emulated
// devices on a pseudo-terminal with real-line timing, a real Mosquitto broker, the metrics fetched
// over HTTP and checked by promtool, and the values written from MQTT read back over the line.
#include "agent/AgentProcess.h"
#include "agent/MetricsFetch.h"
#include "agent/MqttBroker.h"
#include "support/PtyBridge.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QJsonObject Json(const QByteArray& Payload) {
    return QJsonDocument::fromJson(Payload).object();
}

bool Publish(quint16 Port, const QString& Topic, const QString& Payload) {
    return RunProgram(QStringLiteral("mosquitto_pub"),
                      {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                       QString::number(Port), QStringLiteral("-t"), Topic, QStringLiteral("-m"), Payload})
               .code == 0;
}

} // namespace

TEST(AgentEndToEnd, ValuesGoToTheBrokerHealthToMetricsAndAnAllowedWriteSwitchesTheOutput) {
    TMqttBroker broker;
    QString error;
    ASSERT_TRUE(broker.Start(error)) << error.toStdString();
    TPtyBridge line;
    ASSERT_TRUE(line.Ok());
    TCliEmulator emulator(
        line.PathB(), QStringLiteral("KVD-AIK-BUS,KVD-DIO-BUS"),
        {QStringLiteral("--line-time"), QStringLiteral("--baud"), QStringLiteral("115200")});
    ASSERT_TRUE(emulator.Ready());

    QTemporaryDir dir;
    const quint16 metricsPort = FreeTcpPort();
    const QString config = dir.filePath(QStringLiteral("agent.yaml"));
    {
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral(
                    "agent: {name: e2e, state_dir: %1}\n"
                    "mqtt: {url: \"mqtt://127.0.0.1:%2\", prefix: plant}\n"
                    "metrics: {listen: \"127.0.0.1:%4\"}\n"
                    "lines:\n"
                    "  - {name: hall-a, port: %3, speed: 115200, addresses: \"1-3\", timeout_ms: 100,\n"
                    "     tries: 1, poll_ms: 200}\n"
                    "writable: [\"hall-a/2/do*\"]\n")
                    .arg(dir.filePath(QStringLiteral("state")))
                    .arg(broker.Port())
                    .arg(line.PathA())
                    .arg(metricsPort)
                    .toUtf8());
    }
    TMqttSubscriber sub(broker.Port(), "plant/#");
    ASSERT_TRUE(sub.Connect());
    TAgentRun agent(config);
    ASSERT_TRUE(agent.WaitFor(QStringLiteral("metrics on http://"))) << agent.Err().toStdString();

    // Found, described and polled: a measured value with its unit, the outputs' states.
    TMqttMessage m;
    ASSERT_TRUE(sub.WaitForTopic("plant/hall-a/2/info", m, 15000)) << agent.Err().toStdString();
    EXPECT_EQ(Json(m.Payload).value(QLatin1String("model")).toString(), QStringLiteral("KVD-DIO-BUS"));
    ASSERT_TRUE(sub.WaitForTopic("plant/hall-a/1/ai1", m, 10000));
    const QJsonObject value = Json(m.Payload);
    EXPECT_EQ(value.value(QLatin1String("quality")).toString(), QStringLiteral("good"))
        << m.Payload.constData();
    EXPECT_TRUE(value.value(QLatin1String("value")).isDouble()) << m.Payload.constData();
    EXPECT_FALSE(value.value(QLatin1String("unit")).toString().isEmpty()) << m.Payload.constData();
    ASSERT_TRUE(sub.WaitForTopic("plant/hall-a/2/do5", m, 10000));
    EXPECT_EQ(Json(m.Payload).value(QLatin1String("value")).toDouble(), 0.0);
    EXPECT_TRUE(sub.WaitForTopic("plant/hall-a/1/state", m, 5000, "online"));
    EXPECT_TRUE(sub.WaitForTopic("plant/_agent/e2e/state", m, 5000, "online"));

    // A write the configuration allows switches the output, and the next poll says so.
    ASSERT_TRUE(Publish(broker.Port(), QStringLiteral("plant/hall-a/2/do5/set"), QStringLiteral("1")));
    ASSERT_TRUE(sub.WaitForTopic("plant/hall-a/2/do5/set/result", m, 10000)) << agent.Err().toStdString();
    EXPECT_EQ(Json(m.Payload).value(QLatin1String("result")).toString(), QStringLiteral("done"))
        << m.Payload.constData();
    sub.Clear();
    EXPECT_TRUE(sub.WaitFor(
        [](const std::vector<TMqttMessage>& All) {
            for (const TMqttMessage& x : All)
                if (x.Topic == "plant/hall-a/2/do5" &&
                    Json(x.Payload).value(QLatin1String("value")).toDouble() == 1)
                    return true;
            return false;
        },
        10000));
    // One it does not allow is refused, and the device's output stays as it was.
    ASSERT_TRUE(Publish(broker.Port(), QStringLiteral("plant/hall-a/2/ai1/set"), QStringLiteral("1")));
    ASSERT_TRUE(sub.WaitForTopic("plant/hall-a/2/ai1/set/result", m, 10000));
    EXPECT_EQ(Json(m.Payload).value(QLatin1String("result")).toString(), QStringLiteral("refused"));

    // Health where Prometheus looks: promtool accepts it; devices up, the empty address not.
    const THttpAnswer metrics = Get(metricsPort, QStringLiteral("/metrics"));
    ASSERT_EQ(metrics.Status, 200);
    const auto [code, said] = PromtoolCheck(metrics.Body);
    EXPECT_EQ(code, 0) << said.constData();
    EXPECT_TRUE(metrics.Body.contains("dvv_device_up{line=\"hall-a\",address=\"1\""))
        << metrics.Body.constData();
    EXPECT_TRUE(metrics.Body.contains("dvv_mqtt_connected 1")) << metrics.Body.constData();
    EXPECT_TRUE(metrics.Body.contains("dvv_answers_total{line=\"hall-a\",address=\"2\""))
        << metrics.Body.constData();

    // A subscriber that comes later gets the latest values and descriptions at once (retained).
    TMqttSubscriber late(broker.Port(), "plant/hall-a/#");
    ASSERT_TRUE(late.Connect());
    ASSERT_TRUE(late.WaitForTopic("plant/hall-a/1/ai1", m, 5000));
    EXPECT_TRUE(m.Retain);
    ASSERT_TRUE(late.WaitForTopic("plant/hall-a/2/info", m, 5000));
    EXPECT_TRUE(m.Retain);

    // Released to a person and taken back, from the command line as from MQTT.
    TRun pause =
        Cli({QStringLiteral("agent-pause"), QStringLiteral("hall-a"), QStringLiteral("--config"), config});
    EXPECT_EQ(pause.code, 0) << pause.err.toStdString();
    EXPECT_TRUE(pause.out.contains(QLatin1String("hall-a: released"))) << pause.out.toStdString();
    EXPECT_TRUE(sub.WaitForTopic("plant/hall-a/paused", m, 5000, "true"));
    pause = Cli({QStringLiteral("agent-pause"), QStringLiteral("hall-a"), QStringLiteral("--resume"),
                 QStringLiteral("--config"), config});
    EXPECT_EQ(pause.code, 0) << pause.err.toStdString();
    sub.Clear();
    ASSERT_TRUE(Publish(broker.Port(), QStringLiteral("plant/hall-a/pause"), QStringLiteral("1")));
    EXPECT_TRUE(sub.WaitForTopic("plant/hall-a/paused", m, 5000, "true"));
    sub.Clear();
    ASSERT_TRUE(Publish(broker.Port(), QStringLiteral("plant/hall-a/pause"), QStringLiteral("resume")));
    EXPECT_TRUE(sub.WaitForTopic("plant/hall-a/paused", m, 5000, "false"));
    // A line the configuration does not have is refused with its lines named.
    pause =
        Cli({QStringLiteral("agent-pause"), QStringLiteral("hall-x"), QStringLiteral("--config"), config});
    EXPECT_EQ(pause.code, 2);
    EXPECT_TRUE(pause.err.contains(QLatin1String("no line \"hall-x\" (its lines: hall-a)")))
        << pause.err.toStdString();

    agent.Signal(SIGTERM);
    EXPECT_EQ(agent.Finish(3000), 0) << agent.Err().toStdString();
    EXPECT_TRUE(sub.WaitForTopic("plant/_agent/e2e/state", m, 5000, "offline"));
    // With the agent gone, a pause request says so instead of waiting for ever.
    pause =
        Cli({QStringLiteral("agent-pause"), QStringLiteral("hall-a"), QStringLiteral("--config"), config});
    EXPECT_EQ(pause.code, 1);
    EXPECT_TRUE(pause.err.contains(QLatin1String("is it running"))) << pause.err.toStdString();
    // The inventory lists what was found.
    const TRun inventory =
        Cli({QStringLiteral("inventory"), QStringLiteral("--db"),
             QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("state/inventory.db"))});
    EXPECT_EQ(inventory.code, 0) << inventory.err.toStdString();
    EXPECT_TRUE(inventory.out.contains(QLatin1String("KVD-AIK-BUS"))) << inventory.out.toStdString();
    EXPECT_TRUE(inventory.out.contains(QLatin1String("KVD-DIO-BUS")));
}

// A line narrowed by a reload, paused and asked with an empty message: what subscribers and
// collectors see follows what the agent really watches.
TEST(AgentEndToEnd, WhatIsPublishedFollowsReloadsAndPauses) {
    TMqttBroker broker;
    QString error;
    ASSERT_TRUE(broker.Start(error)) << error.toStdString();
    TPtyBridge line;
    ASSERT_TRUE(line.Ok());
    TCliEmulator emulator(line.PathB(), QStringLiteral("KVD-AIK-BUS,KVD-DIO-BUS"));
    ASSERT_TRUE(emulator.Ready());
    QTemporaryDir dir;
    const quint16 metricsPort = FreeTcpPort();
    const QString config = dir.filePath(QStringLiteral("agent.yaml"));
    const auto write = [&](const char* Addresses) {
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("agent: {name: e2e, state_dir: %1}\n"
                               "mqtt: {url: \"mqtt://127.0.0.1:%2\", prefix: plant}\n"
                               "metrics: {listen: \"127.0.0.1:%4\"}\n"
                               "lines:\n"
                               "  - {name: hall-a, port: %3, addresses: \"%5\", timeout_ms: 60, tries: 1,\n"
                               "     poll_ms: 200}\n"
                               "writable: [\"hall-a/2/do*\"]\n")
                    .arg(dir.filePath(QStringLiteral("state")))
                    .arg(broker.Port())
                    .arg(line.PathA())
                    .arg(metricsPort)
                    .arg(QString::fromLatin1(Addresses))
                    .toUtf8());
    };
    write("1-3");
    TMqttSubscriber sub(broker.Port(), "plant/#");
    ASSERT_TRUE(sub.Connect());
    TAgentRun agent(config);
    TMqttMessage m;
    ASSERT_TRUE(sub.WaitForTopic("plant/hall-a/2/do5", m, 15000)) << agent.Err().toStdString();

    // An empty message on a /set topic is how a retained write is cleared: nothing is asked.
    sub.Clear();
    ASSERT_TRUE(Publish(broker.Port(), QStringLiteral("plant/hall-a/2/do5/set"), QString()));
    EXPECT_FALSE(sub.WaitForTopic("plant/hall-a/2/do5/set/result", m, 1000));

    // Paused, the line says its port is closed; taken back, open.
    ASSERT_TRUE(Publish(broker.Port(), QStringLiteral("plant/hall-a/pause"), QStringLiteral("1")));
    EXPECT_TRUE(sub.WaitForTopic("plant/hall-a/state", m, 5000, "closed"));
    sub.Clear();
    ASSERT_TRUE(Publish(broker.Port(), QStringLiteral("plant/hall-a/pause"), QStringLiteral("resume")));
    EXPECT_TRUE(sub.WaitForTopic("plant/hall-a/state", m, 5000, "open"));
    ASSERT_TRUE(sub.WaitForTopic("plant/hall-a/2/do5", m, 10000));

    // Narrowed to address 1: the second module's retained messages are cleared at the broker and
    // its series leave the metrics.
    write("1");
    agent.Signal(SIGHUP);
    ASSERT_TRUE(agent.WaitFor(QStringLiteral("configuration reloaded"))) << agent.Err().toStdString();
    ASSERT_TRUE(sub.WaitForTopic("plant/hall-a/1/ai1", m, 10000));
    QThread::msleep(500);
    TMqttSubscriber late(broker.Port(), "plant/hall-a/#");
    ASSERT_TRUE(late.Connect());
    EXPECT_TRUE(late.WaitForTopic("plant/hall-a/1/info", m, 5000));
    EXPECT_TRUE(late.WaitForTopic("plant/hall-a/state", m, 5000, "open"));
    for (const TMqttMessage& x : late.Messages())
        EXPECT_FALSE(x.Topic.startsWith("plant/hall-a/2/"))
            << x.Topic.constData() << " " << x.Payload.constData();
    const THttpAnswer metrics = Get(metricsPort, QStringLiteral("/metrics"));
    EXPECT_FALSE(metrics.Body.contains("address=\"2\"")) << metrics.Body.constData();
    EXPECT_TRUE(metrics.Body.contains("dvv_device_up{line=\"hall-a\",address=\"1\""))
        << metrics.Body.constData();
    agent.Signal(SIGTERM);
    EXPECT_EQ(agent.Finish(3000), 0) << agent.Err().toStdString();
}
