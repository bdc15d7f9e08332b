#include "agent/MqttPublisher.h"
#include "MqttBroker.h"
#include "agent/AgentConfig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

// The publisher against a real Mosquitto broker, with libmosquitto's and the broker project's
// command-line clients as the independent other side.

namespace {

bool WaitUntil(const std::function<bool()>& Done, int Ms) {
    QElapsedTimer Timer;
    Timer.start();
    while (!Done()) {
        if (Timer.elapsed() > Ms)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TAgentConfig PlantConfig(quint16 Port, const QString& AgentName = QStringLiteral("test-agent")) {
    TAgentConfig Config;
    Config.AgentName = AgentName;
    Config.Mqtt.Url = QStringLiteral("mqtt://127.0.0.1:%1").arg(Port);
    Config.Mqtt.Host = QStringLiteral("127.0.0.1");
    Config.Mqtt.Port = Port;
    Config.Mqtt.Prefix = QStringLiteral("pfx");
    TAgentLineConfig Line;
    Line.Name = QStringLiteral("hall-a");
    Config.Lines.push_back(Line);
    Config.Writable = {QStringLiteral("hall-a/5/do*")};
    return Config;
}

TAgentValue PlantValue(const QString& Channel, double Value, const QString& Unit = QStringLiteral("mA")) {
    TAgentValue V;
    V.Line = QStringLiteral("hall-a");
    V.Address = 5;
    V.Channel = Channel;
    V.Value = Value;
    V.Unit = Unit;
    V.Time = QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0, 123), Qt::UTC);
    return V;
}

TAgentDevice PlantDevice() {
    TAgentDevice D;
    D.Line = QStringLiteral("hall-a");
    D.Address = 5;
    D.Model = QStringLiteral("KVD-AIK-BUS");
    D.TypeCode = 33;
    D.Serial = QStringLiteral("A123");
    D.Firmware = QStringLiteral("1.07");
    D.Channels = {QStringLiteral("ai1"), QStringLiteral("do4")};
    return D;
}

// The publisher with its log collected rather than printed.
struct TQuietPublisher {
    explicit TQuietPublisher(const TAgentConfig& Config) : Publisher(Config) {
        Publisher.OnLog = [this](const QString& Text) {
            std::lock_guard Lock(Mutex);
            Log << Text;
        };
    }
    QStringList LogLines() {
        std::lock_guard Lock(Mutex);
        return Log;
    }
    // Declared before the publisher: it logs its disconnection while it is destroyed.
    std::mutex Mutex;
    QStringList Log;
    TMqttPublisher Publisher;
};

class MqttPublisherTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString Error;
        ASSERT_TRUE(Broker.Start(Error)) << Error.toStdString();
    }
    void StartConnected(TMqttPublisher& Publisher) {
        QString Error;
        ASSERT_TRUE(Publisher.Start(Error)) << Error.toStdString();
        ASSERT_TRUE(WaitUntil([&] { return Publisher.Connected(); }, 10000));
    }
    TMqttBroker Broker;
};

TEST_F(MqttPublisherTest, ValuesDevicesAndStatesArriveRetainedWithTheirPayloads) {
    TMqttSubscriber Live(Broker.Port(), "pfx/#");
    ASSERT_TRUE(Live.Connect());
    TQuietPublisher Q(PlantConfig(Broker.Port()));
    TMqttPublisher& P = Q.Publisher;
    ASSERT_NO_FATAL_FAILURE(StartConnected(P));

    P.LineState(QStringLiteral("hall-a"), true, {});
    P.DeviceFound(PlantDevice());
    P.DeviceState(QStringLiteral("hall-a"), 5, true);
    P.Value(PlantValue(QStringLiteral("ai1"), 12.5));
    TAgentValue Broken = PlantValue(QStringLiteral("t5"), std::nan(""), QStringLiteral("°C \"raw\""));
    Broken.Quality = TAgentQuality::Timeout;
    P.Value(Broken);
    TAgentValue Kept = PlantValue(QStringLiteral("cnt1"), 123456789012.0, QString());
    Kept.Quality = TAgentQuality::Stale;
    P.Value(Kept);
    P.LinePaused(QStringLiteral("hall-a"), true);

    const std::map<QByteArray, QByteArray> Expected{
        {"pfx/_agent/test-agent/state", "online"},
        {"pfx/hall-a/state", "closed"}, // paused: the port is released
        {"pfx/hall-a/5/info", R"({"model":"KVD-AIK-BUS","type_code":33,"serial":"A123","firmware":"1.07",)"
                              R"("channels":["ai1","do4"]})"},
        {"pfx/hall-a/5/state", "online"},
        {"pfx/hall-a/5/ai1",
         R"({"value":12.5,"unit":"mA","ts":"2026-12-13T10:00:00.123Z","quality":"good"})"},
        {"pfx/hall-a/5/t5", "{\"value\":null,\"unit\":\"°C \\\"raw\\\"\",\"ts\":\"2026-12-13T10:00:00.123Z\","
                            "\"quality\":\"timeout\"}"},
        {"pfx/hall-a/5/cnt1",
         R"({"value":123456789012,"unit":"","ts":"2026-12-13T10:00:00.123Z","quality":"stale"})"},
        {"pfx/hall-a/paused", "true"},
    };
    ASSERT_TRUE(Live.WaitFor([&](const auto& All) { return All.size() >= Expected.size(); }, 10000));
    std::map<QByteArray, QByteArray> Got;
    for (const TMqttMessage& M : Live.Messages())
        Got[M.Topic] = M.Payload;
    EXPECT_EQ(Got, Expected);
    // A line name no topic may hold is said once, and never counted as a value lost.
    TAgentValue Wild = PlantValue(QStringLiteral("ai1"), 1);
    Wild.Line = QStringLiteral("hall+1");
    P.Value(Wild);
    P.Value(Wild);
    EXPECT_EQ(P.Lost(), 0u);
    EXPECT_EQ(Q.LogLines().filter(QStringLiteral("not a valid topic")).size(), 1);

    // A subscriber that comes later gets every one of them from the broker, marked retained.
    const QStringList Retained = MosquittoSub(Broker.Port(), "pfx/#", static_cast<int>(Expected.size()), 5);
    ASSERT_EQ(Retained.size(), static_cast<qsizetype>(Expected.size()));
    for (const QString& Line : Retained) {
        const QStringList Parts = Line.split(u' ');
        ASSERT_GE(Parts.size(), 3);
        EXPECT_EQ(Parts[0], QStringLiteral("1")) << Line.toStdString();
        const auto It = Expected.find(Parts[1].toUtf8());
        ASSERT_NE(It, Expected.end()) << Line.toStdString();
        EXPECT_EQ(Line.section(u' ', 2).toUtf8(), It->second);
    }
}

// Started on its own by LastWillTellsTheAgentWentOfflineWhenItIsKilled: connects and waits to be
// killed.
TEST(MqttPublisherChild, HoldsItsConnectionUntilKilled) {
    const QByteArray Port = qgetenv("DVV_MQTT_CHILD_PORT");
    if (Port.isEmpty())
        GTEST_SKIP() << "only as the child of the last-will test";
    TQuietPublisher Q(PlantConfig(static_cast<quint16>(Port.toUInt()), QStringLiteral("child")));
    QString Error;
    ASSERT_TRUE(Q.Publisher.Start(Error));
    ASSERT_TRUE(WaitUntil([&] { return Q.Publisher.Connected(); }, 10000));
    std::printf("connected\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(60));
}

TEST_F(MqttPublisherTest, LastWillTellsTheAgentWentOfflineWhenItIsKilled) {
    TMqttSubscriber Live(Broker.Port(), "pfx/_agent/+/state");
    ASSERT_TRUE(Live.Connect());
    QProcess Child;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("DVV_MQTT_CHILD_PORT"), QString::number(Broker.Port()));
    Child.setProcessEnvironment(Env);
    Child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=MqttPublisherChild.HoldsItsConnectionUntilKilled")});
    QByteArray Out;
    QElapsedTimer Timer;
    Timer.start();
    while (!Out.contains("connected") && Timer.elapsed() < 15000 && Child.state() != QProcess::NotRunning) {
        Child.waitForReadyRead(200);
        Out += Child.readAllStandardOutput();
    }
    ASSERT_TRUE(Out.contains("connected")) << Out.constData();
    TMqttMessage M;
    ASSERT_TRUE(Live.WaitForTopic("pfx/_agent/child/state", M, 5000, "online"));

    Child.kill(); // no goodbye: only the broker can tell
    Child.waitForFinished(5000);
    ASSERT_TRUE(Live.WaitForTopic("pfx/_agent/child/state", M, 10000, "offline"));
    EXPECT_EQ(MosquittoSub(Broker.Port(), "pfx/_agent/child/state", 1, 5),
              QStringList{QStringLiteral("1 pfx/_agent/child/state offline")});

    // A clean stop says the same itself.
    {
        TQuietPublisher Q(PlantConfig(Broker.Port()));
        ASSERT_NO_FATAL_FAILURE(StartConnected(Q.Publisher));
        ASSERT_TRUE(Live.WaitForTopic("pfx/_agent/test-agent/state", M, 5000, "online"));
        Q.Publisher.Stop();
    }
    EXPECT_EQ(MosquittoSub(Broker.Port(), "pfx/_agent/test-agent/state", 1, 5),
              QStringList{QStringLiteral("1 pfx/_agent/test-agent/state offline")});
}

TEST_F(MqttPublisherTest, WritesReachTheLineOnlyWhereTheConfigurationAllowsANumber) {
    struct TCall {
        QString Line;
        int Address;
        QString Channel;
        double Value;
    };
    std::mutex Mutex;
    std::vector<TCall> Calls;
    TQuietPublisher Q(PlantConfig(Broker.Port()));
    TMqttPublisher& P = Q.Publisher;
    P.OnWrite = [&](const QString& Line, int Address, const QString& Channel, double Value,
                    std::function<void(const TAgentWriteResult&)> Done) {
        {
            std::lock_guard Lock(Mutex);
            Calls.push_back({Line, Address, Channel, Value});
        }
        // The line answers later, from a thread of its own.
        std::thread([Done, Channel] {
            if (Channel == QLatin1String("do7"))
                Done({TAgentWriteResult::Failed, QStringLiteral("no answer after 2 tries")});
            else
                Done({TAgentWriteResult::Done, QStringLiteral("done")});
        }).detach();
    };
    TMqttSubscriber Results(Broker.Port(), "pfx/+/+/+/set/result");
    ASSERT_TRUE(Results.Connect());
    // A write left retained on the broker would be carried out again at every reconnect, long after
    // whoever sent it has gone: the agent meets it when it subscribes, and refuses it.
    ASSERT_TRUE(MosquittoPub(Broker.Port(), "pfx/hall-a/5/do4/set", "1", true));
    ASSERT_NO_FATAL_FAILURE(StartConnected(P));
    TMqttMessage Stale;
    ASSERT_TRUE(Results.WaitForTopic("pfx/hall-a/5/do4/set/result", Stale, 10000));
    EXPECT_EQ(QJsonDocument::fromJson(Stale.Payload).object().value("reason").toString(),
              "a retained write is not carried out");

    auto Ask = [&](const QByteArray& Topic, const QByteArray& Payload) -> QJsonObject {
        Results.Clear();
        EXPECT_TRUE(MosquittoPub(Broker.Port(), Topic, Payload));
        TMqttMessage M;
        if (!Results.WaitForTopic(Topic + "/result", M, 10000)) {
            ADD_FAILURE() << "no result for " << Topic.constData() << " " << Payload.constData();
            return {};
        }
        EXPECT_FALSE(M.Retain);
        return QJsonDocument::fromJson(M.Payload).object();
    };

    QJsonObject R = Ask("pfx/hall-a/5/do4/set", "1");
    EXPECT_EQ(R.value("result").toString(), "done");
    EXPECT_EQ(R.value("value").toDouble(), 1.0);
    EXPECT_EQ(Ask("pfx/hall-a/5/do4/set", " 0.5\n").value("value").toDouble(), 0.5);
    EXPECT_EQ(Ask("pfx/hall-a/5/do4/set", "false").value("value").toDouble(), 0.0);
    R = Ask("pfx/hall-a/5/do7/set", "1");
    EXPECT_EQ(R.value("result").toString(), "failed");
    EXPECT_EQ(R.value("reason").toString(), "no answer after 2 tries");

    const std::vector<std::tuple<QByteArray, QByteArray, QString>> Refusals{
        {"pfx/hall-a/5/do4/set", "abc", "not a number: 'abc'"},
        {"pfx/hall-a/5/ai1/set", "3", "not writable by configuration"},
        {"pfx/hall-a/6/do4/set", "1", "not writable by configuration"},
        {"pfx/hall-b/5/do4/set", "1", "no line 'hall-b'"},
    };
    for (const auto& [Topic, Payload, Reason] : Refusals) {
        R = Ask(Topic, Payload);
        EXPECT_EQ(R.value("result").toString(), "refused") << Topic.constData() << " " << Payload.constData();
        EXPECT_EQ(R.value("reason").toString(), Reason);
    }

    std::lock_guard Lock(Mutex);
    ASSERT_EQ(Calls.size(), 4u);
    EXPECT_EQ(Calls[0].Line, "hall-a");
    EXPECT_EQ(Calls[0].Address, 5);
    EXPECT_EQ(Calls[0].Channel, "do4");
    EXPECT_EQ(Calls[0].Value, 1.0);
    EXPECT_EQ(Calls[1].Value, 0.5);
    EXPECT_EQ(Calls[2].Value, 0.0);
    EXPECT_EQ(Calls[3].Channel, "do7");
}

TEST_F(MqttPublisherTest, PauseRequestsReachTheLineAndItsStateIsPublished) {
    std::mutex Mutex;
    std::vector<std::pair<QString, bool>> Calls;
    TQuietPublisher Q(PlantConfig(Broker.Port()));
    TMqttPublisher& P = Q.Publisher;
    P.OnPause = [&](const QString& Line, bool Paused) {
        std::lock_guard Lock(Mutex);
        Calls.emplace_back(Line, Paused);
        P.LinePaused(Line, Paused); // as the line tells once it released its port
    };
    ASSERT_NO_FATAL_FAILURE(StartConnected(P));
    TMqttSubscriber Paused(Broker.Port(), "pfx/hall-a/paused");
    ASSERT_TRUE(Paused.Connect());
    TMqttMessage M;

    for (const QByteArray Word : {"pause", "1", "TRUE"}) {
        Paused.Clear();
        ASSERT_TRUE(MosquittoPub(Broker.Port(), "pfx/hall-a/pause", Word));
        ASSERT_TRUE(Paused.WaitForTopic("pfx/hall-a/paused", M, 10000, "true")) << Word.constData();
    }
    for (const QByteArray Word : {"resume", "0", "false"}) {
        Paused.Clear();
        ASSERT_TRUE(MosquittoPub(Broker.Port(), "pfx/hall-a/pause", Word));
        ASSERT_TRUE(Paused.WaitForTopic("pfx/hall-a/paused", M, 10000, "false")) << Word.constData();
    }
    // Neither word, nor a line of this agent: nothing is asked of any line.
    ASSERT_TRUE(MosquittoPub(Broker.Port(), "pfx/hall-a/pause", "maybe"));
    ASSERT_TRUE(MosquittoPub(Broker.Port(), "pfx/hall-z/pause", "1"));
    ASSERT_TRUE(WaitUntil([&] { return Q.LogLines().filter(QStringLiteral("hall-z")).size() == 1; }, 10000));
    EXPECT_EQ(Q.LogLines().filter(QStringLiteral("'maybe'")).size(), 1);
    std::lock_guard Lock(Mutex);
    EXPECT_EQ(Calls.size(), 6u);
    EXPECT_EQ(MosquittoSub(Broker.Port(), "pfx/hall-a/paused", 1, 5),
              QStringList{"1 pfx/hall-a/paused false"});
}

TEST_F(MqttPublisherTest, ABrokerThatGoesAwayNeverStopsTheLinesAndGetsTheLatestBack) {
    TQuietPublisher Q(PlantConfig(Broker.Port()));
    TMqttPublisher& P = Q.Publisher;
    ASSERT_NO_FATAL_FAILURE(StartConnected(P));
    P.DeviceFound(PlantDevice());
    P.DeviceState(QStringLiteral("hall-a"), 5, true);
    P.Value(PlantValue(QStringLiteral("ai1"), -1));

    Broker.Stop();
    ASSERT_TRUE(WaitUntil([&] { return !P.Connected(); }, 30000));
    EXPECT_EQ(Q.LogLines().filter(QStringLiteral("MQTT: connection to")).size(), 1);

    // A line keeps polling while the broker is away: its calls come back at once, again and again.
    std::atomic<bool> Run{true};
    std::atomic<quint64> Calls{0};
    std::thread Line([&] {
        while (Run) {
            const quint64 n = Calls.fetch_add(1);
            P.Value(
                PlantValue(n % 2 ? QStringLiteral("ai2") : QStringLiteral("ai1"), static_cast<double>(n)));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const quint64 Early = Calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    P.DeviceState(QStringLiteral("hall-a"), 5, false);
    Run = false;
    Line.join();
    const quint64 Total = Calls;
    EXPECT_GT(Early, 100u);
    EXPECT_GT(Total, Early + 100); // still going, not stuck behind the network
    // Only the latest of each topic waits; every one it replaced is counted.
    EXPECT_EQ(P.Lost(), Total - 2);

    QString Error;
    ASSERT_TRUE(Broker.Start(Error)) << Error.toStdString();
    ASSERT_TRUE(WaitUntil([&] { return P.Connected(); }, 60000));
    // The restarted broker kept nothing: the agent, the device and the latest values come back.
    const QStringList Retained = MosquittoSub(Broker.Port(), "pfx/#", 5, 5);
    ASSERT_EQ(Retained.size(), 5) << Retained.join(u'\n').toStdString();
    std::map<QString, QString> Got;
    for (const QString& Line : Retained)
        Got[Line.section(u' ', 1, 1)] = Line.section(u' ', 2);
    EXPECT_EQ(Got["pfx/_agent/test-agent/state"], "online");
    EXPECT_EQ(Got["pfx/hall-a/5/state"], "offline");
    EXPECT_TRUE(Got["pfx/hall-a/5/info"].startsWith(R"({"model":"KVD-AIK-BUS")"));
    const quint64 LastAi1 = (Total - 1) % 2 == 0 ? Total - 1 : Total - 2;
    EXPECT_EQ(QJsonDocument::fromJson(Got["pfx/hall-a/5/ai1"].toUtf8()).object().value("value").toDouble(),
              static_cast<double>(LastAi1));
    EXPECT_EQ(QJsonDocument::fromJson(Got["pfx/hall-a/5/ai2"].toUtf8()).object().value("value").toDouble(),
              static_cast<double>(LastAi1 == Total - 1 ? Total - 2 : Total - 1));
    EXPECT_EQ(Q.LogLines().filter(QStringLiteral("MQTT: connected to")).size(), 2)
        << Q.LogLines().join(u'\n').toStdString();
}

TEST_F(MqttPublisherTest, AnAgentStartedBeforeItsBrokerSendsWhatItKeptOnceTheBrokerIsThere) {
    Broker.Stop();
    TQuietPublisher Q(PlantConfig(Broker.Port()));
    TMqttPublisher& P = Q.Publisher;
    QString Error;
    ASSERT_TRUE(P.Start(Error)) << Error.toStdString();
    P.Value(PlantValue(QStringLiteral("ai1"), 1));
    P.Value(PlantValue(QStringLiteral("ai1"), 2));
    EXPECT_FALSE(P.Connected());
    EXPECT_EQ(P.Lost(), 1u);
    ASSERT_TRUE(Broker.Start(Error)) << Error.toStdString();
    ASSERT_TRUE(WaitUntil([&] { return P.Connected(); }, 60000));
    const QStringList Got = MosquittoSub(Broker.Port(), "pfx/hall-a/5/ai1", 1, 5);
    ASSERT_EQ(Got.size(), 1);
    EXPECT_TRUE(Got[0].startsWith(R"(1 pfx/hall-a/5/ai1 {"value":2,)")) << Got[0].toStdString();
}

TEST_F(MqttPublisherTest, CredentialsComeFromThePasswordFile) {
    Broker.Stop();
    TMqttBroker Secured;
    const QString Passwords = Secured.Folder() + QStringLiteral("/passwords");
    QProcess Passwd;
    Passwd.start(QStringLiteral("mosquitto_passwd"), {QStringLiteral("-b"), QStringLiteral("-c"), Passwords,
                                                      QStringLiteral("agent"), QStringLiteral("s3cret")});
    ASSERT_TRUE(Passwd.waitForFinished(10000) && Passwd.exitCode() == 0);
    Secured.ExtraConfig = {QStringLiteral("allow_anonymous false"),
                           QStringLiteral("password_file ") + Passwords};
    QString Error;
    ASSERT_TRUE(Secured.Start(Error)) << Error.toStdString();

    TAgentConfig Config = PlantConfig(Secured.Port());
    Config.Mqtt.User = QStringLiteral("agent");
    Config.Mqtt.PasswordFile = Secured.Folder() + QStringLiteral("/agent-password");
    {
        TQuietPublisher Missing(Config);
        EXPECT_FALSE(Missing.Publisher.Start(Error));
        EXPECT_TRUE(Error.contains(Config.Mqtt.PasswordFile)) << Error.toStdString();
    }
    QFile File(Config.Mqtt.PasswordFile);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("wrong\n");
    File.close();
    {
        TQuietPublisher Wrong(Config);
        ASSERT_TRUE(Wrong.Publisher.Start(Error));
        ASSERT_TRUE(
            WaitUntil([&] { return !Wrong.LogLines().filter(QStringLiteral("refused")).isEmpty(); }, 10000));
        EXPECT_FALSE(Wrong.Publisher.Connected());
    }
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("s3cret\n");
    File.close();
    TQuietPublisher Right(Config);
    ASSERT_NO_FATAL_FAILURE(StartConnected(Right.Publisher));
}

// openssl with its arguments, in Folder; false when it fails.
bool Openssl(const QString& Folder, const QStringList& Arguments) {
    QProcess Openssl;
    Openssl.setWorkingDirectory(Folder);
    Openssl.start(QStringLiteral("openssl"), Arguments);
    return Openssl.waitForFinished(30000) && Openssl.exitStatus() == QProcess::NormalExit &&
           Openssl.exitCode() == 0;
}

// A certificate authority and a broker certificate for 127.0.0.1 it signed, and a second authority
// that signed nothing.
bool MakeCertificates(const QString& Folder) {
    const QString Days = QStringLiteral("2");
    return Openssl(Folder, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out",
                            "ca.crt", "-days", Days, "-subj", "/CN=test-ca"}) &&
           Openssl(Folder, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "other.key", "-out",
                            "other.crt", "-days", Days, "-subj", "/CN=other-ca"}) &&
           Openssl(Folder, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out",
                            "server.csr", "-subj", "/CN=127.0.0.1"}) &&
           Openssl(Folder, {"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                            "-CAcreateserial", "-out", "server.crt", "-days", Days, "-extfile", "san.cnf"});
}

TEST_F(MqttPublisherTest, MqttsVerifiesTheBrokerWithTheConfiguredAuthority) {
    Broker.Stop();
    TMqttBroker Secured;
    const QString Dir = Secured.Folder();
    QFile San(Dir + QStringLiteral("/san.cnf"));
    ASSERT_TRUE(San.open(QIODevice::WriteOnly));
    San.write("subjectAltName=IP:127.0.0.1\n");
    San.close();
    ASSERT_TRUE(MakeCertificates(Dir));
    Secured.ExtraConfig = {QStringLiteral("cafile ") + Dir + QStringLiteral("/ca.crt"),
                           QStringLiteral("certfile ") + Dir + QStringLiteral("/server.crt"),
                           QStringLiteral("keyfile ") + Dir + QStringLiteral("/server.key")};
    QString Error;
    ASSERT_TRUE(Secured.Start(Error)) << Error.toStdString();

    // A broker whose certificate another authority signed is never talked to, and the log says so.
    TAgentConfig Config = PlantConfig(Secured.Port());
    Config.Mqtt.Tls = true;
    Config.Mqtt.CaFile = Dir + QStringLiteral("/other.crt");
    {
        TQuietPublisher Untrusted(Config);
        ASSERT_TRUE(Untrusted.Publisher.Start(Error)) << Error.toStdString();
        auto Told = [&] { return !Untrusted.LogLines().filter(QStringLiteral("cannot connect")).isEmpty(); };
        ASSERT_TRUE(WaitUntil(Told, 10000)) << Untrusted.LogLines().join(u'\n').toStdString();
        EXPECT_FALSE(Untrusted.Publisher.Connected());
    }
    Config.Mqtt.CaFile = Dir + QStringLiteral("/ca.crt");
    TQuietPublisher Trusted(Config);
    ASSERT_NO_FATAL_FAILURE(StartConnected(Trusted.Publisher));
    Trusted.Publisher.Value(PlantValue(QStringLiteral("ai1"), 4.5));
    QProcess Sub;
    Sub.start(QStringLiteral("mosquitto_sub"),
              {"-h", "127.0.0.1", "-p", QString::number(Secured.Port()), "--cafile", Config.Mqtt.CaFile, "-t",
               "pfx/hall-a/5/ai1", "-C", "1", "-W", "5"});
    ASSERT_TRUE(Sub.waitForFinished(10000));
    EXPECT_TRUE(Sub.readAllStandardOutput().startsWith(R"({"value":4.5,)"));
}

TEST(MqttPublisherPayloads, NumbersAreReadInFullWhateverTheLocale) {
    const std::vector<std::pair<QByteArray, double>> Good{{"1", 1},     {"0.5", 0.5}, {"-2e3", -2000},
                                                          {" 7 \n", 7}, {"true", 1},  {"False", 0}};
    for (const auto& [Text, Expected] : Good) {
        double Value = -99;
        EXPECT_TRUE(TMqttPublisher::ParseNumber(Text, Value)) << Text.constData();
        EXPECT_EQ(Value, Expected) << Text.constData();
    }
    for (const QByteArray Text : {"", "abc", "1,5", "12abc", "0x10", "inf", "nan", "\"1\""}) {
        double Value = -99;
        EXPECT_FALSE(TMqttPublisher::ParseNumber(Text, Value)) << Text.constData();
    }
}

TEST(MqttPublisherPayloads, WritablePatternsMatchEachPartOnItsOwn) {
    TAgentConfig Config;
    Config.Writable = {QStringLiteral("hall-a/5/do*"), QStringLiteral("hall-?/1?/ao1"),
                       QStringLiteral("*/7/*")};
    const std::vector<std::tuple<QString, int, QString, bool>> Cases{
        {"hall-a", 5, "do4", true},    {"hall-a", 5, "do", true},   {"hall-a", 5, "ai1", false},
        {"hall-a", 55, "do4", false},  {"hall-b", 5, "do4", false}, {"hall-b", 12, "ao1", true},
        {"hall-bb", 12, "ao1", false}, {"hall-b", 1, "ao1", false}, {"press", 7, "cnt1", true},
        {"press", 70, "cnt1", false},
    };
    for (const auto& [Line, Address, Channel, Expected] : Cases)
        EXPECT_EQ(AgentChannelWritable(Config, Line, Address, Channel), Expected)
            << Line.toStdString() << "/" << Address << "/" << Channel.toStdString();
    EXPECT_FALSE(AgentChannelWritable(TAgentConfig(), QStringLiteral("hall-a"), 5, QStringLiteral("do4")));
}

} // namespace
