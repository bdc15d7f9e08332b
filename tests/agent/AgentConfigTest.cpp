// The agent's configuration file: what it accepts, what it refuses and how it says so.
#include "agent/AgentConfig.h"
#include "agent/AgentProcess.h"
#include "support/TestFiles.h"

#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char* const kGood = R"(agent: {name: plant-a-1, state_dir: /var/lib/dvv-test}
mqtt: {url: "mqtt://127.0.0.1:1883", prefix: plant}
metrics: {listen: "127.0.0.1:9850"}
lines:
  - {name: hall-a, port: /dev/ttyUSB0, speed: 9600, protocol: nerix, timeout_ms: 100, tries: 2, pause_ms: 0,
     addresses: "1-32", poll_ms: 1000, search_every_min: 10, auto_restore: false}
  - {name: gw-2, tcp: "gw2.plant.example:4001", mbap: true, protocol: modbus, addresses: "1-8"}
  - {name: gw-3, udp: "10.0.0.7:4001", addresses: "1,3,5-7"}
writable: ["hall-a/5/do*", "*/*/ao1", "gw-?/1?/do2"]
backup: {every: 24h, at: "02:00", store: /var/lib/dvv-test/config-store}
)";

TAgentConfig Parsed(const QByteArray& Yaml) {
    TAgentConfig c;
    QString error;
    EXPECT_TRUE(ParseAgentConfig(Yaml, QStringLiteral("agent.yaml"), c, error)) << error.toStdString();
    return c;
}

TEST(AgentConfig, AFullFileIsReadIntoItsFields) {
    const TAgentConfig c = Parsed(kGood);
    EXPECT_EQ(c.AgentName, "plant-a-1");
    EXPECT_EQ(c.StateDir, "/var/lib/dvv-test");
    EXPECT_EQ(c.Mqtt.Host, "127.0.0.1");
    EXPECT_EQ(c.Mqtt.Port, 1883);
    EXPECT_FALSE(c.Mqtt.Tls);
    EXPECT_EQ(c.Mqtt.Prefix, "plant");
    ASSERT_EQ(c.Lines.size(), 3u);
    const TAgentLineConfig& a = c.Lines[0];
    EXPECT_EQ(a.Port, "/dev/ttyUSB0");
    EXPECT_EQ(a.TimeoutMs, 100);
    EXPECT_EQ(a.Addresses.size(), 32u);
    EXPECT_EQ(a.Addresses.front(), 1);
    EXPECT_EQ(a.Addresses.back(), 32);
    EXPECT_EQ(c.Lines[1].TcpHost, "gw2.plant.example");
    EXPECT_EQ(c.Lines[1].TcpPort, 4001);
    EXPECT_TRUE(c.Lines[1].Mbap);
    EXPECT_EQ(c.Lines[1].Protocol, tpModbus);
    EXPECT_EQ(c.Lines[2].UdpHost, "10.0.0.7");
    EXPECT_EQ(c.Lines[2].Addresses, (std::vector<int>{1, 3, 5, 6, 7}));
    EXPECT_EQ(c.Backup.EveryHours, 24);
    EXPECT_EQ(c.Backup.At, "02:00");
    EXPECT_EQ(c.Backup.Store, "/var/lib/dvv-test/config-store");
}

TEST(AgentConfig, WhatIsLeftOutTakesTheDefaults) {
    const TAgentConfig c = Parsed("lines:\n  - {name: a, port: /dev/ttyS0, addresses: \"3\"}\n"
                                  "mqtt: {url: \"mqtts://broker.example\"}\n");
    const QString host = QSysInfo::machineHostName();
    EXPECT_EQ(c.AgentName, host);
    EXPECT_EQ(c.Mqtt.ClientId, "dovuvavarovod-agent-" + host);
    EXPECT_TRUE(c.Mqtt.Tls);
    EXPECT_EQ(c.Mqtt.Port, 8883);
    EXPECT_EQ(c.MetricsListen, "127.0.0.1:9850");
    EXPECT_EQ(c.StateDir, "/var/lib/dovuvavarovod-agent");
    EXPECT_EQ(c.Inventory, "sqlite:/var/lib/dovuvavarovod-agent/inventory.db");
    EXPECT_TRUE(c.Writable.isEmpty());
    EXPECT_TRUE(c.Backup.Store.isEmpty());
    const TAgentLineConfig& l = c.Lines[0];
    EXPECT_EQ(l.Speed, 9600u);
    EXPECT_EQ(l.Protocol, tpNerix);
    EXPECT_EQ(l.Tries, 2);
    EXPECT_EQ(l.PollMs, 1000);
    // The inventory follows a state folder that was moved.
    EXPECT_EQ(
        Parsed("agent: {state_dir: /srv/agent/}\nlines: [{name: a, port: /dev/ttyS0, addresses: \"1\"}]\n")
            .Inventory,
        "sqlite:/srv/agent/inventory.db");
}

TEST(AgentConfig, WritablePatternsMatchLineAddressAndChannelPartByPart) {
    const TAgentConfig c = Parsed(kGood);
    EXPECT_TRUE(AgentChannelWritable(c, QStringLiteral("hall-a"), 5, QStringLiteral("do1")));
    EXPECT_TRUE(AgentChannelWritable(c, QStringLiteral("hall-a"), 5, QStringLiteral("do12")));
    EXPECT_FALSE(AgentChannelWritable(c, QStringLiteral("hall-a"), 5, QStringLiteral("ao2")));
    EXPECT_FALSE(AgentChannelWritable(c, QStringLiteral("hall-a"), 15, QStringLiteral("do1")));
    EXPECT_FALSE(AgentChannelWritable(c, QStringLiteral("hall-b"), 5, QStringLiteral("do1")));
    EXPECT_TRUE(AgentChannelWritable(c, QStringLiteral("gw-3"), 200, QStringLiteral("ao1")));
    EXPECT_FALSE(AgentChannelWritable(c, QStringLiteral("gw-3"), 200, QStringLiteral("ao10")));
    // ? is one character: device 12 but not 2 or 123.
    EXPECT_TRUE(AgentChannelWritable(c, QStringLiteral("gw-2"), 12, QStringLiteral("do2")));
    EXPECT_FALSE(AgentChannelWritable(c, QStringLiteral("gw-2"), 2, QStringLiteral("do2")));
    EXPECT_FALSE(AgentChannelWritable(c, QStringLiteral("gw-2"), 123, QStringLiteral("do2")));
    // Nothing is writable unless a pattern says so.
    const TAgentConfig none = Parsed("lines: [{name: a, port: /dev/ttyS0, addresses: \"1\"}]\n");
    EXPECT_FALSE(AgentChannelWritable(none, QStringLiteral("a"), 1, QStringLiteral("do1")));
}

TEST(AgentConfig, TheShippedExampleIsValid) {
    TAgentConfig c;
    QString error;
    ASSERT_TRUE(
        LoadAgentConfig(QStringLiteral(DVV_SOURCE_DIR "/data/agent/dovuvavarovod-agent.yaml"), c, error))
        << error.toStdString();
    EXPECT_EQ(c.Lines.size(), 3u);
    const TRun r = Agent({QStringLiteral("--check"), QStringLiteral("--config"),
                          QStringLiteral(DVV_SOURCE_DIR "/data/agent/dovuvavarovod-agent.yaml")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("OK (3 lines")) << r.out.toStdString();
}

// One bad file per key, each through the real program as a plant engineer runs it: refused with
// exit status 2, naming the file, the line of the file and the key.
struct TBadFile {
    const char* Yaml;
    const char* Expected; // what stderr holds after "FILE:"
};

TEST(AgentConfig, EveryBadKeyIsRefusedByTheProgramNamingLineAndKey) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString line = QStringLiteral("lines:\n  - {name: a, port: /dev/ttyS0, addresses: \"1-4\"}\n");
    // clang-format off
    const std::vector<TBadFile> cases = {
        {"lines:\n  - {name: a, port: /dev/ttyS0, addresses: \"1\", speed: 9601}\n",
         "agent.yaml:2: lines[0].speed: 9601 is not a line speed (110, 300, 600, 1200, 2400"},
        {"lines:\n  - name: a\n    port: /dev/ttyS0\n    addresses: \"1\"\n    pol_ms: 500\n",
         "agent.yaml:5: lines[0]: unknown key 'pol_ms' (did you mean 'poll_ms'?)"},
        {"lines:\n  - {name: a, port: /dev/ttyS0, addresses: \"1\", timeout_ms: 5}\n", "agent.yaml:2: lines[0].timeout_ms: 5 is out of range (10..10000 ms)"},
        {"lines:\n  - {name: a, port: /dev/ttyS0, addresses: \"1\", tries: 0}\n", "agent.yaml:2: lines[0].tries: 0 is out of range (1..10)"},
        {"lines:\n  - {name: a, port: /dev/ttyS0, addresses: \"1\", tries: two}\n", "agent.yaml:2: lines[0].tries: \"two\" is not a whole number"},
        {"lines:\n  - {name: a, port: /dev/ttyS0, addresses: \"1\", pause_ms: -1}\n", "agent.yaml:2: lines[0].pause_ms: -1 is out of range"},
        {"lines:\n  - {name: a, port: /dev/ttyS0, addresses: \"1\", poll_ms: 10}\n", "agent.yaml:2: lines[0].poll_ms: 10 is out of range"},
        {"lines:\n  - {name: a, port: /dev/ttyS0, addresses: \"1\", search_every_min: x}\n", "agent.yaml:2: lines[0].search_every_min: \"x\" is not a whole number"},
        {"lines:\n  - {name: a, port: /dev/ttyS0, addresses: \"1\", auto_restore: maybe}\n", "agent.yaml:2: lines[0].auto_restore: \"maybe\" is not true or false"},
        {"lines:\n  - {name: a, port: /dev/ttyS0, addresses: \"1\", protocol: profibus}\n", "agent.yaml:2: lines[0].protocol: \"profibus\" is not nerix or modbus"},
        {"lines:\n  - {name: a, port: /dev/ttyS0, addresses: \"0-3\"}\n", "agent.yaml:2: lines[0].addresses: address 0 is out of range (1..255)"},
        {"lines:\n  - {name: a, port: /dev/ttyS0, addresses: \"250-256\"}\n", "agent.yaml:2: lines[0].addresses: address 256 is out of range (1..255)"},
        {"lines:\n  - {name: a, port: /dev/ttyS0, addresses: \"1-5,3\"}\n", "agent.yaml:2: lines[0].addresses: address 3 is given twice"},
        {"lines:\n  - {name: a, port: /dev/ttyS0, addresses: \"9-2\"}\n", "agent.yaml:2: lines[0].addresses: range 9-2 runs backwards"},
        {"lines:\n  - {name: a, port: /dev/ttyS0}\n", "agent.yaml:2: lines[0]: a line needs addresses"},
        {"lines:\n  - {name: hall a, port: /dev/ttyS0, addresses: \"1\"}\n", "agent.yaml:2: lines[0].name: \"hall a\" may hold only letters"},
        {"lines:\n  - {port: /dev/ttyS0, addresses: \"1\"}\n", "agent.yaml:2: lines[0]: a line needs a name"},
        {"lines:\n  - {name: a, port: /dev/ttyS0, addresses: \"1\"}\n  - {name: a, port: /dev/ttyS1, addresses: \"1\"}\n",
         "agent.yaml:3: lines[1].name: \"a\" is the name of another line already"},
        {"lines:\n  - {name: a, port: /dev/ttyS0, addresses: \"1\"}\n  - {name: b, port: /dev/ttyS0, addresses: \"2\"}\n",
         "agent.yaml:3: lines[1].port: /dev/ttyS0 is line a's port already"},
        {"lines:\n  - {name: a, port: /dev/ttyS0, udp: \"h:1\", addresses: \"1\"}\n", "agent.yaml:2: lines[0]: a line has exactly one of port, tcp or udp"},
        {"lines:\n  - {name: a, addresses: \"1\"}\n", "agent.yaml:2: lines[0]: a line needs one of port, tcp or udp"},
        {"lines:\n  - {name: a, tcp: \"gw:99999\", addresses: \"1\"}\n", "agent.yaml:2: lines[0].tcp: port 99999 is out of range"},
        {"lines:\n  - {name: a, udp: \"gw\", addresses: \"1\"}\n", "agent.yaml:2: lines[0].udp: \"gw\" is not HOST:PORT"},
        {"lines:\n  - {name: a, udp: \"gw:1\", mbap: true, protocol: modbus, addresses: \"1\"}\n", "agent.yaml:2: lines[0].mbap: Modbus TCP framing needs a tcp line"},
        {"lines:\n  - {name: a, tcp: \"gw:1\", mbap: true, addresses: \"1\"}\n", "agent.yaml:2: lines[0].mbap: Modbus TCP framing needs protocol: modbus"},
        {"lines:\n  - {name: a, port: /dev/ttyS0, addresses: \"1\", speed: 9600, speed: 19200}\n", "agent.yaml:2: lines[0].speed: given twice"},
        {"lines: []\n", "agent.yaml:1: lines: must be a list of at least one line"},
        {"agent: {name: a}\n", "agent.yaml:1: lines: missing"},
        {"\n", "agent.yaml: the file is empty"},
        {"lines: [{name: a, port: x, addresses: \"1\"}\nmqtt: {}\n", "agent.yaml:2:"},
        {"agent: {name: \"plant a\"}\n", "agent.yaml:1: agent.name: \"plant a\" may hold only"},
        {"agent: {state_dir: var/lib}\n", "agent.yaml:1: agent.state_dir: \"var/lib\" is not an absolute path"},
        {"agent: {nmae: x}\n", "agent.yaml:1: agent: unknown key 'nmae' (did you mean 'name'?)"},
        {"mqtt: {url: \"http://broker:1883\"}\n", "agent.yaml:1: mqtt.url: \"http://broker:1883\" is not mqtt://HOST[:PORT]"},
        {"mqtt: {url: \"mqtt://u:secret@broker\"}\n", "agent.yaml:1: mqtt.url: give the user as mqtt.user"},
        {"mqtt: {prefix: plant}\n", "agent.yaml:1: mqtt: needs url"},
        {"mqtt: {url: \"mqtt://b\", prefix: \"plant/#\"}\n", "agent.yaml:1: mqtt.prefix: \"plant/#\" is not a topic prefix"},
        {"mqtt: {url: \"mqtt://b\", user: u, password_file: /nonexistent/pw}\n", "agent.yaml:1: mqtt.password_file: /nonexistent/pw: no such file"},
        {"mqtt: {url: \"mqtt://b\", ca_file: /etc/hostname}\n", "agent.yaml:1: mqtt.ca_file: a CA file needs an mqtts:// URL"},
        {"mqtt: {url: \"mqtt://b\", clientid: x}\n", "agent.yaml:1: mqtt: unknown key 'clientid' (did you mean 'client_id'?)"},
        {"metrics: {listen: \"9850\"}\n", "agent.yaml:1: metrics.listen: \"9850\" is not HOST:PORT"},
        {"metrics: {port: 9850}\n", "agent.yaml:1: metrics: unknown key 'port'"},
        {"inventory: \"mysql://db/x\"\n", "agent.yaml:1: inventory: \"mysql://db/x\" is neither sqlite:PATH nor postgresql://"},
        {"inventory: \"sqlite:\"\n", "agent.yaml:1: inventory: sqlite: needs the database file's path"},
        {"inventory: \"postgresql://u@db\"\n", "agent.yaml:1: inventory: a PostgreSQL URL needs the database name"},
        {"writable: \"hall-a/5/do*\"\n", "agent.yaml:1: writable: must be a list"},
        {"writable: [\"a/5\"]\n", "agent.yaml:1: writable[0]: \"a/5\" is not LINE/ADDRESS/CHANNEL"},
        {"writable: [\"a/1/do1\", \"hall-b/*/do1\"]\n", "agent.yaml:1: writable[1]: \"hall-b\" names no configured line"},
        {"backup: {every: 24h}\n", "agent.yaml:1: backup: needs store"},
        {"backup: {store: /x, every: 24m}\n", "agent.yaml:1: backup.every: \"24m\" is not a period like 12h or 7d"},
        {"backup: {store: /x, at: \"25:00\"}\n", "agent.yaml:1: backup.at: \"25:00\" is not a time of day HH:MM"},
        {"lnes:\n  - {name: a}\n", "agent.yaml:1: unknown key 'lnes' (did you mean 'lines'?)"},
    };
    // clang-format on
    int n = 0;
    for (const TBadFile& c : cases) {
        // A case about another key gets a valid line after it, so the line numbers of the
        // expectations hold.
        QByteArray yaml = c.Yaml;
        if (!yaml.contains("lines") && yaml.trimmed().size() > 0 &&
            !QByteArray(c.Expected).contains("lines: missing"))
            yaml += line.toUtf8();
        const QString sub = dir.filePath(QString::number(++n));
        QDir().mkpath(sub);
        const QString file = sub + QStringLiteral("/agent.yaml");
        WriteFileBytes(file, yaml);
        const TRun r = Agent({QStringLiteral("--check"), QStringLiteral("--config"), file});
        EXPECT_EQ(r.code, 2) << c.Yaml;
        const QString expected = sub + QLatin1Char('/') + QString::fromUtf8(c.Expected);
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("dovuvavarovod-agent: ") + expected))
            << "file:\n"
            << yaml.toStdString() << "expected: " << expected.toStdString()
            << "\ngot: " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        // The library says the same as the program.
        TAgentConfig config;
        QString error;
        EXPECT_FALSE(ParseAgentConfig(yaml, QStringLiteral("agent.yaml"), config, error));
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.Expected))) << error.toStdString();
    }
}

TEST(AgentConfig, TheProgramRefusesBadArgumentsAndMissingFiles) {
    TRun r = Agent({QStringLiteral("--check")});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("--config FILE is required")) << r.err.toStdString();
    r = Agent(
        {QStringLiteral("--config"), QStringLiteral("/nonexistent/agent.yaml"), QStringLiteral("--check")});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.startsWith("dovuvavarovod-agent: /nonexistent/agent.yaml: cannot be read"))
        << r.err.toStdString();
    r = Agent({QStringLiteral("--confg"), QStringLiteral("x")});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("unknown argument \"--confg\"")) << r.err.toStdString();
    r = Agent({QStringLiteral("--help")});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains("--check")) << r.out.toStdString();
    r = Agent({QStringLiteral("--version")});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith("dovuvavarovod-agent ")) << r.out.toStdString();
}

} // namespace
