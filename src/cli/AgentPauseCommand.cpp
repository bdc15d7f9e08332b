// agent-pause: asks a running plant agent, through its broker, to release a line so that a person
// can take it with the windowed program, and to take it back afterwards.
#include "agent/AgentConfig.h"
#include "agent/MqttClient.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"

#include <QElapsedTimer>
#include <mosquitto.h>

namespace {

// What the broker told while we waited: the line's pause state as the agent published it.
struct TPauseWatch {
    QByteArray StateTopic;
    QByteArray State;
    bool Seen = false;
    bool Connected = false;
    int ConnectRc = -1;
};

int RunAgentPause(const TCliOptions& o, TCliIo& Io) {
    TAgentConfig config;
    QString error;
    if (!LoadAgentConfig(o.AgentConfigFile, config, error)) {
        Io.Fail(error);
        return kExitUsage;
    }
    const bool known = std::any_of(config.Lines.begin(), config.Lines.end(),
                                   [&](const TAgentLineConfig& l) { return l.Name == o.AgentLine; });
    if (!known) {
        QStringList names;
        for (const TAgentLineConfig& l : config.Lines)
            names << l.Name;
        Io.Fail(QStringLiteral("%1 has no line \"%2\" (its lines: %3)")
                    .arg(o.AgentConfigFile, o.AgentLine, names.join(QStringLiteral(", "))));
        return kExitUsage;
    }
    if (config.Mqtt.Host.isEmpty()) {
        Io.Fail(QStringLiteral("%1 names no MQTT broker: the agent takes pause requests from its broker")
                    .arg(o.AgentConfigFile));
        return kExitUsage;
    }
    TPauseWatch watch;
    const QByteArray prefix = config.Mqtt.Prefix.toUtf8() + '/' + o.AgentLine.toUtf8();
    watch.StateTopic = prefix + "/paused";
    mosquitto* client = NewMqttClient(
        config.Mqtt, QStringLiteral("dovuvavarovod-cli-%1").arg(QCoreApplication::applicationPid()).toUtf8(),
        &watch, error);
    if (!client) {
        Io.Fail(error);
        return kExitFailed;
    }
    mosquitto_connect_callback_set(client, [](mosquitto*, void* self, int rc) {
        auto* w = static_cast<TPauseWatch*>(self);
        w->ConnectRc = rc;
        w->Connected = rc == 0;
    });
    mosquitto_message_callback_set(client, [](mosquitto*, void* self, const mosquitto_message* m) {
        auto* w = static_cast<TPauseWatch*>(self);
        // A retained state from before the request says nothing about the request.
        if (m->retain || QByteArray(m->topic) != w->StateTopic)
            return;
        w->State = QByteArray(static_cast<const char*>(m->payload), m->payloadlen);
        w->Seen = true;
    });
    const QString broker = QStringLiteral("%1:%2").arg(config.Mqtt.Host).arg(config.Mqtt.Port);
    int rc = mosquitto_connect(client, config.Mqtt.Host.toUtf8().constData(), config.Mqtt.Port, 10);
    QElapsedTimer clock;
    clock.start();
    while (rc == MOSQ_ERR_SUCCESS && watch.ConnectRc < 0 && clock.elapsed() < 5000)
        rc = mosquitto_loop(client, 100, 1);
    if (rc != MOSQ_ERR_SUCCESS || !watch.Connected) {
        const QString why = rc != MOSQ_ERR_SUCCESS ? QString::fromUtf8(mosquitto_strerror(rc))
                            : watch.ConnectRc > 0
                                ? QString::fromUtf8(mosquitto_connack_string(watch.ConnectRc))
                                : QStringLiteral("no answer");
        mosquitto_destroy(client);
        Io.Fail(QStringLiteral("cannot reach the broker %1: %2").arg(broker, why));
        return kExitFailed;
    }
    mosquitto_subscribe(client, nullptr, watch.StateTopic.constData(), 1);
    const QByteArray request = o.Resume ? "resume" : "pause";
    const QByteArray topic = prefix + "/pause";
    mosquitto_publish(client, nullptr, topic.constData(), int(request.size()), request.constData(), 1, false);
    const QByteArray wanted = o.Resume ? "false" : "true";
    clock.restart();
    while (rc == MOSQ_ERR_SUCCESS && !(watch.Seen && watch.State == wanted) && clock.elapsed() < 10000)
        rc = mosquitto_loop(client, 100, 1);
    mosquitto_disconnect(client);
    mosquitto_destroy(client);
    if (!(watch.Seen && watch.State == wanted)) {
        Io.Fail(QStringLiteral("the agent did not %1 line %2 within 10 s: is it running and connected to %3?")
                    .arg(o.Resume ? QStringLiteral("take back") : QStringLiteral("release"), o.AgentLine,
                         broker));
        return kExitFailed;
    }
    if (Io.Json())
        Io.PrintJson({{QStringLiteral("line"), o.AgentLine}, {QStringLiteral("paused"), !o.Resume}});
    else
        Io.Out() << o.AgentLine
                 << (o.Resume ? ": the agent polls it again" : ": released by the agent; the port is free")
                 << Qt::endl;
    return kExitOk;
}

TCliCommand MakeAgentPauseCommand() {
    TCliCommand c;
    c.Name = QStringLiteral("agent-pause");
    c.Synopsis = QStringLiteral("LINE [--resume] [--config AGENT.yaml] [--json]");
    c.Summary = QStringLiteral("make the plant agent release a line, or take it back");
    c.Description = QStringLiteral(
        "Asks the agent through its broker (the configuration's mqtt section) to close the\n"
        "line's port, so that the windowed program can open it, and waits until the agent says\n"
        "it did; --resume makes it open the port and poll again.");
    c.OperandName = QStringLiteral("LINE");
    c.Operand = [](TCliOptions& o, const QString& v) -> QString {
        if (v.isEmpty())
            return QStringLiteral("LINE is empty");
        o.AgentLine = v;
        return {};
    };
    c.Options = {{QStringLiteral("resume"),
                  {},
                  QStringLiteral("take the line back"),
                  false,
                  SetFlag(&TCliOptions::Resume)},
                 {QStringLiteral("config"), QStringLiteral("FILE"),
                  QStringLiteral("the agent's configuration (default /etc/dovuvavarovod-agent.yaml)"), false,
                  [](TCliOptions& o, const QString& v) -> QString {
                      if (v.isEmpty())
                          return QStringLiteral("--config needs a file");
                      o.AgentConfigFile = v;
                      return {};
                  }},
                 JsonOption(QStringLiteral("print the result as one JSON object"))};
    c.Run = RunAgentPause;
    return c;
}

} // namespace

const TCliCommand& AgentPauseCommand() {
    static const TCliCommand command = MakeAgentPauseCommand();
    return command;
}
