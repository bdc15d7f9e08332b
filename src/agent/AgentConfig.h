#pragma once

#include "protocol/TransferProtocol.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

// What the agent's configuration file says, checked: every value here is valid. The file is YAML
// (see data/agent/dovuvavarovod-agent.yaml, which explains every key).

// One line of the plant: a serial port, a UDP gateway or a TCP converter, and how its devices are
// searched and polled.
struct TAgentLineConfig {
    QString Name;    // "hall-a": topics, metric labels and writable patterns name the line so
    QString Port;    // "/dev/ttyUSB0" or "COMn"; or one of the two below
    QString UdpHost; // "udp: HOST:PORT"
    quint16 UdpPort = 0;
    QString TcpHost; // "tcp: HOST:PORT"
    quint16 TcpPort = 0;
    bool Mbap = false; // with tcp: Modbus TCP framing
    quint32 Speed = 9600;
    TTransferProtocol Protocol = tpNerix;
    int TimeoutMs = 200;
    int Tries = 2;
    int PauseMs = 0;            // between requests
    std::vector<int> Addresses; // "1-32,40": searched, in this order
    int PollMs = 1000;          // a whole round over the found devices
    int SearchEveryMin = 10;    // the addresses not answering are searched again this often
    bool AutoRestore = false;   // a replaced module gets the stored configuration of its place
    // How often an online device is asked its serial number, to notice a module swapped quicker
    // than its tries go unanswered. Not in the file: a minute costs a line about 1 % of its time.
    int IdentityEveryMs = 60000;
};

struct TAgentMqttConfig {
    QString Url; // "mqtt://HOST:PORT" or "mqtts://HOST:PORT"; empty: no MQTT
    QString Host;
    quint16 Port = 1883;
    bool Tls = false;
    QString CaFile;
    QString ClientId; // default "dovuvavarovod-agent-HOSTNAME"
    QString Prefix = QStringLiteral("dovuvavarovod");
    QString User;
    QString PasswordFile; // the password is read from this file, never from the config
};

struct TAgentBackupConfig {
    QString Store; // a git repository folder; empty: no scheduled backup
    int EveryHours = 24;
    QString At; // "02:00", or empty for "every" alone
};

struct TAgentConfig {
    QString File; // where it was read from
    QString StateDir = QStringLiteral("/var/lib/dovuvavarovod-agent");
    QString AgentName; // rows of a shared inventory are keyed by it; default the host name
    TAgentMqttConfig Mqtt;
    QString MetricsListen = QStringLiteral("127.0.0.1:9850"); // empty: no metrics
    QString Inventory; // "sqlite:PATH" or "postgresql://..."; default sqlite in StateDir
    std::vector<TAgentLineConfig> Lines;
    QStringList Writable; // "hall-a/5/do*": LINE/ADDRESS/CHANNEL with * and ? wildcards
    TAgentBackupConfig Backup;
};

// Reads and checks Path. False with Error naming the file, line and key ("agent.yaml:7: lines[1].speed:
// 9601 is no speed the line can have"); nothing is started on a bad file.
bool LoadAgentConfig(const QString& Path, TAgentConfig& Config, QString& Error);
// The same from text (Name is what errors call the file).
bool ParseAgentConfig(const QByteArray& Yaml, const QString& Name, TAgentConfig& Config, QString& Error);

// True when LINE/ADDRESS/CHANNEL matches one of the writable patterns.
bool AgentChannelWritable(const TAgentConfig& Config, const QString& Line, int Address,
                          const QString& Channel);
