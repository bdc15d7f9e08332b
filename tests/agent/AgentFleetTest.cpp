// The agent keeping the plant's configurations: the real program with a backup store, a line of
// emulated devices on a pseudo-terminal, a real Mosquitto broker, and the command line's fleet and
// diff commands reading what it did.
#include "agent/AgentFleet.h"
#include "agent/AgentProcess.h"
#include "agent/MetricsFetch.h"
#include "agent/MqttBroker.h"
#include "support/PtyBridge.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>

namespace {

QDateTime At(const char* Text) {
    return QDateTime::fromString(QString::fromLatin1(Text), Qt::ISODate);
}

TEST(AgentBackupSchedule, SlotsFromAtEveryStepAndMissedOnesMadeUpSoon) {
    TAgentBackupConfig daily;
    daily.Store = QStringLiteral("/x");
    daily.EveryHours = 24;
    daily.At = QStringLiteral("02:00");
    const QDateTime now = At("2026-12-14T15:00:00");
    const QDateTime soon = now.addSecs(60);
    // A new store, and a slot that began with no backup in it: soon.
    EXPECT_EQ(NextBackupTime(daily, now, QDateTime()), soon);
    EXPECT_EQ(NextBackupTime(daily, now, At("2026-12-13T02:00:05")), soon);
    // Today's slot was served (at its start, or by hand later): tomorrow at two.
    EXPECT_EQ(NextBackupTime(daily, now, At("2026-12-14T02:00:03")), At("2026-12-15T02:00:00"));
    EXPECT_EQ(NextBackupTime(daily, now, At("2026-12-14T14:00:00")), At("2026-12-15T02:00:00"));
    // Before two in the morning the slot running is yesterday's.
    EXPECT_EQ(NextBackupTime(daily, At("2026-12-14T01:00:00"), At("2026-12-13T02:00:01")),
              At("2026-12-14T02:00:00"));

    TAgentBackupConfig sixHours = daily;
    sixHours.EveryHours = 6;
    EXPECT_EQ(NextBackupTime(sixHours, now, At("2026-12-14T14:00:01")), At("2026-12-14T20:00:00"));
    EXPECT_EQ(NextBackupTime(sixHours, now, At("2026-12-14T13:59:00")), soon);

    // Steps of days go on from the day of the last backup.
    TAgentBackupConfig twoDays = daily;
    twoDays.EveryHours = 48;
    EXPECT_EQ(NextBackupTime(twoDays, now, At("2026-12-13T02:00:01")), At("2026-12-15T02:00:00"));
    EXPECT_EQ(NextBackupTime(twoDays, now, At("2026-12-11T02:00:01")), soon);

    // Without a time of day: a step after the last one, never in the past.
    TAgentBackupConfig every = daily;
    every.At.clear();
    EXPECT_EQ(NextBackupTime(every, now, QDateTime()), soon);
    EXPECT_EQ(NextBackupTime(every, now, At("2026-12-14T12:00:00")), At("2026-12-15T12:00:00"));
    EXPECT_EQ(NextBackupTime(every, now, At("2026-12-12T12:00:00")), soon);
}

QJsonObject Json(const QByteArray& Payload) {
    return QJsonDocument::fromJson(Payload).object();
}

// A line "hall-a" of an analog input module (address 1) and a discrete one (2), watched by the agent
// with a backup store and MQTT; the settings are changed and the modules replaced behind its back.
class AgentFleet : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(broker.Start(error)) << error.toStdString();
        ASSERT_TRUE(line.Ok());
        StartEmulator(1246);
        store = dir.filePath(QStringLiteral("store"));
        const TRun init =
            Cli({QStringLiteral("fleet"), QStringLiteral("init"), QStringLiteral("--store"), store});
        ASSERT_EQ(init.code, 0) << init.err.toStdString();
    }
    // The modules are taken out (the agent sees them go) and others put in.
    void ReplaceModules(int FirstSerial) {
        emulator.reset();
        TMqttMessage m;
        ASSERT_TRUE(sub->WaitForTopic("plant/hall-a/1/state", m, 10000, "offline"));
        ASSERT_TRUE(sub->WaitForTopic("plant/hall-a/2/state", m, 10000, "offline"));
        sub->Clear();
        StartEmulator(FirstSerial);
    }
    void StartEmulator(int FirstSerial) {
        emulator.reset();
        emulator = std::make_unique<TCliEmulator>(
            line.PathB(), QStringLiteral("KVD-AIK-BUS,KVD-DIO-BUS"),
            QStringList{QStringLiteral("--first-serial"), QString::number(FirstSerial)});
        ASSERT_TRUE(emulator->Ready());
    }
    void StartAgent(bool AutoRestore, const QString& Store = QString()) {
        if (!Store.isEmpty())
            store = Store;
        config = dir.filePath(QStringLiteral("agent.yaml"));
        metricsPort = FreeTcpPort();
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("agent: {name: e2e, state_dir: %1}\n"
                               "mqtt: {url: \"mqtt://127.0.0.1:%2\", prefix: plant}\n"
                               "metrics: {listen: \"127.0.0.1:%5\"}\n"
                               "backup: {store: %4, every: 24h, at: \"02:00\"}\n"
                               "lines:\n"
                               "  - {name: hall-a, port: %3, addresses: \"1-3\", timeout_ms: 60, tries: 1,\n"
                               "     poll_ms: 200, search_every_min: 1, auto_restore: %6}\n")
                    .arg(dir.filePath(QStringLiteral("state")))
                    .arg(broker.Port())
                    .arg(line.PathA(), store)
                    .arg(metricsPort)
                    .arg(AutoRestore ? QStringLiteral("true") : QStringLiteral("false"))
                    .toUtf8());
        f.close();
        sub = std::make_unique<TMqttSubscriber>(broker.Port(), "plant/#");
        ASSERT_TRUE(sub->Connect());
        agent = std::make_unique<TAgentRun>(config);
        ASSERT_TRUE(agent->WaitFor(QStringLiteral("fleet: next backup into"))) << agent->Err().toStdString();
        TMqttMessage m;
        ASSERT_TRUE(sub->WaitForTopic("plant/hall-a/2/info", m, 15000)) << agent->Err().toStdString();
    }
    // Asks the agent for a backup and returns what it published of it.
    QJsonObject BackUp() {
        sub->Clear();
        agent->Signal(SIGUSR1);
        TMqttMessage m;
        if (!sub->WaitForTopic("plant/_agent/e2e/backup", m, 20000))
            return {};
        return Json(m.Payload);
    }
    TRun Fleet(const QStringList& Args) {
        return Cli(QStringList{QStringLiteral("fleet")} + Args +
                   QStringList{QStringLiteral("--store"), store});
    }
    // The line released by the agent, for the command line to use.
    void Pause(bool Paused) {
        QStringList args{QStringLiteral("agent-pause"), QStringLiteral("hall-a"), QStringLiteral("--config"),
                         config};
        if (!Paused)
            args << QStringLiteral("--resume");
        const TRun r = Cli(args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    // The analog module's second input gets another polynomial, as a person with a laptop would.
    void ChangeSetting() {
        Pause(true);
        const TRun r = Cli({QStringLiteral("write"), QStringLiteral("--port"), line.PathA(),
                            QStringLiteral("--address"), QStringLiteral("1"), QStringLiteral("--timeout"),
                            QStringLiteral("60"), QStringLiteral("--object"), QStringLiteral("2"),
                            QStringLiteral("--property"), QStringLiteral("37"), QStringLiteral("--float"),
                            QStringLiteral("--value"), QStringLiteral("0.25")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        Pause(false);
    }
    // The device at address 1 compared with its stored document, over the line.
    TRun DiffWithStore(const QString& Document) {
        return Cli({QStringLiteral("diff"), QStringLiteral("--port"), line.PathA(),
                    QStringLiteral("--address"), QStringLiteral("1"), QStringLiteral("--timeout"),
                    QStringLiteral("60"), QStringLiteral("--in"), store + QLatin1Char('/') + Document});
    }

    TMqttBroker broker;
    TPtyBridge line;
    QTemporaryDir dir;
    QString store;
    QString config;
    quint16 metricsPort = 0;
    std::unique_ptr<TCliEmulator> emulator;
    std::unique_ptr<TMqttSubscriber> sub;
    std::unique_ptr<TAgentRun> agent;
};

TEST_F(AgentFleet, BackupsCommitTheLineAndAChangedSettingIsADriftEventAndAMetric) {
    StartAgent(false);
    QJsonObject backup = BackUp();
    ASSERT_FALSE(backup.isEmpty()) << agent->Err().toStdString();
    EXPECT_TRUE(backup.value(QLatin1String("committed")).toBool());
    EXPECT_EQ(backup.value(QLatin1String("backed_up")).toInt(), 2);
    EXPECT_EQ(backup.value(QLatin1String("missed")).toInt(), 0);
    TRun status = Fleet({QStringLiteral("status"), QStringLiteral("--json")});
    ASSERT_EQ(status.code, 0) << status.err.toStdString();
    EXPECT_TRUE(status.out.contains(QLatin1String("\"hall-a/1\""))) << status.out.toStdString();
    EXPECT_TRUE(status.out.contains(QLatin1String("\"hall-a/2\""))) << status.out.toStdString();

    ChangeSetting();
    backup = BackUp();
    ASSERT_FALSE(backup.isEmpty()) << agent->Err().toStdString();
    EXPECT_EQ(backup.value(QLatin1String("changed")).toInt(), 1);
    TMqttMessage m;
    ASSERT_TRUE(sub->WaitForTopic("plant/hall-a/1/drift", m, 5000)) << agent->Err().toStdString();
    const QJsonObject drift = Json(m.Payload);
    EXPECT_EQ(drift.value(QLatin1String("model")).toString(), QStringLiteral("KVD-AIK-BUS"));
    EXPECT_EQ(drift.value(QLatin1String("serial")).toString(), QStringLiteral("1246"));
    const QJsonArray changes = drift.value(QLatin1String("changes")).toArray();
    ASSERT_EQ(changes.size(), 1) << m.Payload.constData();
    EXPECT_EQ(changes[0].toString(),
              QStringLiteral("channel 2 polynomial: A 0, B 1, C 0 -> A 0.25, B 1, C 0"));
    EXPECT_FALSE(m.Retain);
    // No drift for the module that did not change.
    for (const TMqttMessage& x : sub->Messages())
        EXPECT_NE(x.Topic, QByteArray("plant/hall-a/2/drift"));
    // The command line sees the same change in the store.
    const TRun diff = Fleet({QStringLiteral("diff")});
    EXPECT_EQ(diff.out.toStdString(),
              "hall-a/1 KVD-AIK-BUS 1246: channel 2 polynomial: A 0, B 1, C 0 -> A 0.25, B 1, C 0\n"
              "1 device changed\n");
    const THttpAnswer metrics = Get(metricsPort, QStringLiteral("/metrics"));
    ASSERT_EQ(metrics.Status, 200);
    EXPECT_TRUE(metrics.Body.contains("dvv_config_changed_total{line=\"hall-a\"} 1"))
        << metrics.Body.constData();
    EXPECT_TRUE(metrics.Body.contains("dvv_backup_devices{outcome=\"backed_up\"} 2"))
        << metrics.Body.constData();
    // The backups' own exchanges are not counted as some device's polling.
    EXPECT_FALSE(metrics.Body.contains("address=\"0\"")) << metrics.Body.constData();
    const auto [code, said] = PromtoolCheck(metrics.Body);
    EXPECT_EQ(code, 0) << said.constData();
    EXPECT_TRUE(agent->WaitFor(QStringLiteral("hall-a/1 KVD-AIK-BUS 1246: channel 2 polynomial")))
        << agent->Err().toStdString();

    // A device that stops answering is named, and the other is still committed.
    emulator.reset();
    emulator = std::make_unique<TCliEmulator>(line.PathB(), QStringLiteral("KVD-AIK-BUS"));
    ASSERT_TRUE(emulator->Ready());
    backup = BackUp();
    EXPECT_TRUE(backup.value(QLatin1String("committed")).toBool()) << agent->Err().toStdString();
    EXPECT_EQ(backup.value(QLatin1String("missed")).toInt(), 1);
    const TRun log = RunProgram(QStringLiteral("git"), {QStringLiteral("-C"), store, QStringLiteral("log"),
                                                        QStringLiteral("-1"), QStringLiteral("--format=%B")});
    EXPECT_TRUE(log.out.contains(QLatin1String("unreachable: hall-a/2 KVD-DIO-BUS 1247: no answer")))
        << log.out.toStdString();
    // With nothing answering, nothing is committed, and the backup says so.
    const auto commits = [&] {
        return RunProgram(QStringLiteral("git"), {QStringLiteral("-C"), store, QStringLiteral("rev-list"),
                                                  QStringLiteral("--count"), QStringLiteral("HEAD")})
            .out.trimmed();
    };
    const QString before = commits();
    emulator.reset();
    backup = BackUp();
    EXPECT_FALSE(backup.value(QLatin1String("committed")).toBool(true)) << agent->Err().toStdString();
    EXPECT_TRUE(
        backup.value(QLatin1String("text")).toString().startsWith(QLatin1String("no device answered")))
        << backup.value(QLatin1String("text")).toString().toStdString();
    EXPECT_EQ(backup.value(QLatin1String("missed")).toInt(), 2);
    EXPECT_EQ(commits(), before);
    agent->Signal(SIGTERM);
    EXPECT_EQ(agent->Finish(5000), 0) << agent->Err().toStdString();
}

TEST_F(AgentFleet, AReplacedModuleIsReportedAndTheCommandLineRestoresItsPlacesSettings) {
    StartAgent(false);
    ChangeSetting();
    ASSERT_TRUE(BackUp().value(QLatin1String("committed")).toBool()) << agent->Err().toStdString();

    // Both modules are swapped for new ones with factory settings and other serial numbers.
    sub->Clear();
    ReplaceModules(1300);
    TMqttMessage m;
    ASSERT_TRUE(sub->WaitForTopic("plant/hall-a/1/replaced", m, 20000)) << agent->Err().toStdString();
    const QJsonObject replaced = Json(m.Payload);
    EXPECT_EQ(replaced.value(QLatin1String("text")).toString(),
              QStringLiteral("hall-a/1: module replaced (serial 1246 -> 1300)"));
    EXPECT_EQ(replaced.value(QLatin1String("serial")).toString(), QStringLiteral("1300"));
    EXPECT_TRUE(agent->WaitFor(QStringLiteral("hall-a/1: module replaced (serial 1246 -> 1300)")));
    // Without auto_restore the agent leaves the module as it is.
    EXPECT_FALSE(sub->WaitForTopic("plant/hall-a/1/restore", m, 1500));

    // The next backup keeps the new module's factory settings in the place, said as a drift.
    sub->Clear();
    ASSERT_TRUE(BackUp().value(QLatin1String("committed")).toBool());
    ASSERT_TRUE(sub->WaitForTopic("plant/hall-a/1/drift", m, 5000));
    EXPECT_EQ(Json(m.Payload).value(QLatin1String("replaced_serial")).toString(), QStringLiteral("1246"));
    EXPECT_EQ(Json(m.Payload).value(QLatin1String("changes")).toArray().size(), 1) << m.Payload.constData();

    // The engineer restores the place: the newest document is the new module's own, and the
    // command says where the replaced one's is.
    Pause(true);
    TRun restore =
        Fleet({QStringLiteral("restore"), QStringLiteral("hall-a/1"), QStringLiteral("--config"), config});
    ASSERT_EQ(restore.code, 0) << restore.err.toStdString();
    EXPECT_EQ(restore.out.toStdString(),
              "nothing to write: the device has the stored settings of hall-a/1 KVD-AIK-BUS 1300\n");
    const QRegularExpressionMatch note =
        QRegularExpression(
            QStringLiteral("note: the stored configuration of hall-a/1 is this module's own "
                           "\\(hall-a/1 KVD-AIK-BUS 1300\\); the module before it \\(KVD-AIK-BUS "
                           "1246\\) is in ([0-9a-f]{10}): fleet restore hall-a/1 --rev \\1\n"))
            .match(restore.err);
    ASSERT_TRUE(note.hasMatch()) << restore.err.toStdString();
    const QString rev = note.captured(1);
    restore = Fleet({QStringLiteral("restore"), QStringLiteral("hall-a/1"), QStringLiteral("--rev"), rev,
                     QStringLiteral("--config"), config});
    ASSERT_EQ(restore.code, 0) << restore.err.toStdString();
    EXPECT_EQ(restore.out.toStdString(), "channel 2 polynomial: A 0, B 1, C 0 -> A 0.25, B 1, C 0\n"
                                         "1 written and verified from hall-a/1 KVD-AIK-BUS 1246\n");
    // The module now has what the store kept of the one it replaced.
    const TRun stored =
        RunProgram(QStringLiteral("git"), {QStringLiteral("-C"), store, QStringLiteral("show"),
                                           rev + QStringLiteral(":hall-a/1-KVD-AIK-BUS-1246.json")});
    ASSERT_EQ(stored.code, 0) << stored.err.toStdString();
    QFile old(dir.filePath(QStringLiteral("old.json")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(stored.out.toUtf8());
    old.close();
    const TRun diff = Cli({QStringLiteral("diff"), QStringLiteral("--port"), line.PathA(),
                           QStringLiteral("--address"), QStringLiteral("1"), QStringLiteral("--timeout"),
                           QStringLiteral("60"), QStringLiteral("--in"), old.fileName()});
    EXPECT_EQ(diff.out.toStdString(), "equal\n") << diff.err.toStdString();
    // A revision the store does not have is refused before the line is touched.
    restore = Fleet({QStringLiteral("restore"), QStringLiteral("hall-a/1"), QStringLiteral("--rev"),
                     QStringLiteral("nonsense"), QStringLiteral("--config"), config});
    EXPECT_EQ(restore.code, 1);
    EXPECT_TRUE(restore.err.contains(QLatin1String("nonsense is neither a revision of the store nor a date")))
        << restore.err.toStdString();
    Pause(false);

    // The inventory keeps which module was there before.
    agent->Signal(SIGTERM);
    EXPECT_EQ(agent->Finish(5000), 0) << agent->Err().toStdString();
    const TRun inventory =
        Cli({QStringLiteral("inventory"), QStringLiteral("--json"), QStringLiteral("--db"),
             QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("state/inventory.db"))});
    EXPECT_TRUE(inventory.out.contains(QLatin1String("\"previous_serial\":\"1246\"")))
        << inventory.out.toStdString();

    // With the agent stopped, the command line's status says from the inventory that nothing is
    // watched online, and its backup asks only the places the inventory and the store know (the
    // restored setting is the change since the agent's backup).
    const QString db = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("state/inventory.db"));
    const TRun status = Fleet({QStringLiteral("status"), QStringLiteral("--db"), db});
    ASSERT_EQ(status.code, 0) << status.err.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("hall-a/1 +KVD-AIK-BUS +1300 .* offline\n"))
                    .match(status.out)
                    .hasMatch())
        << status.out.toStdString();
    const TRun backup =
        Fleet({QStringLiteral("backup"), QStringLiteral("--config"), config, QStringLiteral("--db"), db});
    EXPECT_EQ(backup.code, 0) << backup.err.toStdString();
    EXPECT_TRUE(backup.out.contains(QLatin1String("2 devices backed up, 1 changed, 0 unreachable")))
        << backup.out.toStdString();
}

TEST_F(AgentFleet, WithAutoRestoreTheAgentSetsTheNewModuleUpAlone) {
    StartAgent(true);
    ChangeSetting();
    ASSERT_TRUE(BackUp().value(QLatin1String("committed")).toBool()) << agent->Err().toStdString();

    sub->Clear();
    ReplaceModules(1300);
    TMqttMessage m;
    ASSERT_TRUE(sub->WaitForTopic("plant/hall-a/1/restore", m, 20000)) << agent->Err().toStdString();
    const QJsonObject restored = Json(m.Payload);
    EXPECT_EQ(restored.value(QLatin1String("result")).toString(), QStringLiteral("done"))
        << m.Payload.constData();
    EXPECT_EQ(
        restored.value(QLatin1String("text")).toString(),
        QStringLiteral("restored from hall-a/1 KVD-AIK-BUS 1246: 1 written and verified, saved to flash"));
    // The discrete module's stored settings are its factory ones: nothing to write, and said so.
    ASSERT_TRUE(sub->WaitForTopic("plant/hall-a/2/restore", m, 20000)) << agent->Err().toStdString();
    EXPECT_EQ(Json(m.Payload).value(QLatin1String("result")).toString(), QStringLiteral("done"));

    Pause(true);
    const TRun diff = DiffWithStore(QStringLiteral("hall-a/1-KVD-AIK-BUS-1246.json"));
    EXPECT_EQ(diff.out.toStdString(), "equal\n") << diff.err.toStdString();
    Pause(false);
    // The next backup stores the new module in the old one's place, with the same settings.
    const QJsonObject backup = BackUp();
    EXPECT_TRUE(backup.value(QLatin1String("committed")).toBool());
    ASSERT_TRUE(sub->WaitForTopic("plant/hall-a/1/drift", m, 5000));
    EXPECT_EQ(Json(m.Payload).value(QLatin1String("replaced_serial")).toString(), QStringLiteral("1246"));
    EXPECT_TRUE(Json(m.Payload).value(QLatin1String("changes")).toArray().isEmpty()) << m.Payload.constData();
    agent->Signal(SIGTERM);
    EXPECT_EQ(agent->Finish(5000), 0) << agent->Err().toStdString();
}

TEST_F(AgentFleet, AStoreThatIsNoRepositoryIsSaidAtStartAndEveryBackupSaysWhy) {
    const QString plain = dir.filePath(QStringLiteral("plain"));
    ASSERT_TRUE(QDir().mkpath(plain));
    StartAgent(false, plain);
    EXPECT_TRUE(agent->WaitFor(QStringLiteral("fleet: the backup store cannot take backups: ")));
    const QJsonObject backup = BackUp();
    EXPECT_FALSE(backup.value(QLatin1String("committed")).toBool(true)) << agent->Err().toStdString();
    EXPECT_TRUE(
        backup.value(QLatin1String("text")).toString().contains(QLatin1String("not a git repository")))
        << backup.value(QLatin1String("text")).toString().toStdString();
    EXPECT_EQ(backup.value(QLatin1String("backed_up")).toInt(), 0);
    EXPECT_TRUE(QDir(plain).isEmpty());
    // The lines go on being polled.
    TMqttMessage m;
    sub->Clear();
    EXPECT_TRUE(sub->WaitForTopic("plant/hall-a/1/ai1", m, 5000));
}

} // namespace
