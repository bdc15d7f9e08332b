#include "MqttBroker.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <chrono>
#include <csignal>
#include <mosquitto.h>
#include <mutex>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

quint16 FreeTcpPort() {
    QTcpServer Server;
    Server.listen(QHostAddress::LocalHost, 0);
    return Server.serverPort();
}

TMqttBroker::TMqttBroker() = default;

TMqttBroker::~TMqttBroker() {
    Stop();
}

bool TMqttBroker::Start(QString& Error) {
    if (!Dir.isValid()) {
        Error = QStringLiteral("no temporary folder");
        return false;
    }
    if (BrokerPort == 0)
        BrokerPort = FreeTcpPort();
    QStringList Lines{QStringLiteral("listener %1 127.0.0.1").arg(BrokerPort),
                      QStringLiteral("persistence false"), QStringLiteral("log_dest stderr"),
                      QStringLiteral("log_type error")};
    // As root the broker would change to its own user, which cannot read the test's files.
    if (geteuid() == 0)
        Lines << QStringLiteral("user root");
    if (!ExtraConfig.join(u'\n').contains(QLatin1String("allow_anonymous")))
        Lines << QStringLiteral("allow_anonymous true");
    Lines << ExtraConfig;
    const QString ConfigPath = Dir.filePath(QStringLiteral("mosquitto.conf"));
    QFile Config(ConfigPath);
    if (!Config.open(QIODevice::WriteOnly) || Config.write((Lines.join(u'\n') + u'\n').toUtf8()) < 0) {
        Error = QStringLiteral("cannot write %1").arg(ConfigPath);
        return false;
    }
    Config.close();
    Process = std::make_unique<QProcess>();
    Process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that crashes takes its broker with it rather than leaving it listening.
    Process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    Process->start(QStringLiteral("/usr/sbin/mosquitto"), {QStringLiteral("-c"), ConfigPath});
    if (!Process->waitForStarted(5000)) {
        Error = QStringLiteral("mosquitto did not start: %1").arg(Process->errorString());
        return false;
    }
    QElapsedTimer Timer;
    Timer.start();
    while (Timer.elapsed() < 10000) {
        QTcpSocket Probe;
        Probe.connectToHost(QHostAddress::LocalHost, BrokerPort);
        if (Probe.waitForConnected(200))
            return true;
        if (Process->state() != QProcess::Running) {
            Error = QStringLiteral("mosquitto ended at start");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Error = QStringLiteral("mosquitto does not listen on %1").arg(BrokerPort);
    return false;
}

void TMqttBroker::Stop() {
    if (!Process)
        return;
    Process->terminate();
    if (!Process->waitForFinished(5000)) {
        Process->kill();
        Process->waitForFinished(2000);
    }
    Process.reset();
}

TMqttSubscriber::TMqttSubscriber(quint16 Port, const QByteArray& Topic) : Port(Port), Topic(Topic) {
    static std::once_flag Init;
    std::call_once(Init, [] { mosquitto_lib_init(); });
}

TMqttSubscriber::~TMqttSubscriber() {
    if (!Client)
        return;
    mosquitto_disconnect(Client);
    mosquitto_loop_stop(Client, false);
    mosquitto_destroy(Client);
}

bool TMqttSubscriber::Connect() {
    Client = mosquitto_new(nullptr, true, this);
    mosquitto_connect_callback_set(Client, &ConnectCallback);
    mosquitto_subscribe_callback_set(Client, &SubscribeCallback);
    mosquitto_message_callback_set(Client, &MessageCallback);
    mosquitto_int_option(Client, MOSQ_OPT_TCP_NODELAY, 1);
    if (mosquitto_connect(Client, "127.0.0.1", Port, 30) != MOSQ_ERR_SUCCESS)
        return false;
    mosquitto_loop_start(Client);
    std::unique_lock Lock(Mutex);
    return Changed.wait_for(Lock, std::chrono::seconds(10), [this] { return Subscribed; });
}

void TMqttSubscriber::ConnectCallback(mosquitto* Client, void* Self, int Rc) {
    auto* This = static_cast<TMqttSubscriber*>(Self);
    if (Rc == 0)
        mosquitto_subscribe(Client, nullptr, This->Topic.constData(), 1);
}

void TMqttSubscriber::SubscribeCallback(mosquitto*, void* Self, int, int, const int*) {
    auto* This = static_cast<TMqttSubscriber*>(Self);
    std::lock_guard Lock(This->Mutex);
    This->Subscribed = true;
    This->Changed.notify_all();
}

void TMqttSubscriber::MessageCallback(mosquitto*, void* Self, const struct mosquitto_message* Message) {
    auto* This = static_cast<TMqttSubscriber*>(Self);
    TMqttMessage M{QByteArray(Message->topic),
                   QByteArray(static_cast<const char*>(Message->payload), Message->payloadlen),
                   Message->retain};
    if (This->OnMessage)
        This->OnMessage(M);
    std::lock_guard Lock(This->Mutex);
    This->Received.push_back(std::move(M));
    This->Changed.notify_all();
}

std::vector<TMqttMessage> TMqttSubscriber::Messages() const {
    std::lock_guard Lock(Mutex);
    return Received;
}

void TMqttSubscriber::Clear() {
    std::lock_guard Lock(Mutex);
    Received.clear();
}

bool TMqttSubscriber::WaitFor(const std::function<bool(const std::vector<TMqttMessage>&)>& Done, int Ms) {
    std::unique_lock Lock(Mutex);
    return Changed.wait_for(Lock, std::chrono::milliseconds(Ms), [&] { return Done(Received); });
}

bool TMqttSubscriber::WaitForTopic(const QByteArray& Topic, TMqttMessage& Message, int Ms,
                                   const QByteArray& Payload) {
    auto Find = [&](const std::vector<TMqttMessage>& All) {
        for (auto It = All.rbegin(); It != All.rend(); ++It)
            if (It->Topic == Topic && (Payload.isNull() || It->Payload == Payload)) {
                Message = *It;
                return true;
            }
        return false;
    };
    return WaitFor(Find, Ms);
}

bool MosquittoPub(quint16 Port, const QByteArray& Topic, const QByteArray& Payload, bool Retain) {
    QStringList Args{QStringLiteral("-h"),      QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                     QString::number(Port),     QStringLiteral("-q"),        QStringLiteral("1"),
                     QStringLiteral("-t"),      QString::fromUtf8(Topic),    QStringLiteral("-m"),
                     QString::fromUtf8(Payload)};
    if (Retain)
        Args << QStringLiteral("-r");
    QProcess Pub;
    Pub.start(QStringLiteral("mosquitto_pub"), Args);
    return Pub.waitForFinished(10000) && Pub.exitStatus() == QProcess::NormalExit && Pub.exitCode() == 0;
}

QStringList MosquittoSub(quint16 Port, const QByteArray& Topic, int Count, int Seconds) {
    QProcess Sub;
    Sub.start(QStringLiteral("mosquitto_sub"),
              {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(Port),
               QStringLiteral("-t"), QString::fromUtf8(Topic), QStringLiteral("-C"), QString::number(Count),
               QStringLiteral("-W"), QString::number(Seconds), QStringLiteral("-F"),
               QStringLiteral("%r %t %p")});
    Sub.waitForFinished((Seconds + 5) * 1000);
    return QString::fromUtf8(Sub.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
