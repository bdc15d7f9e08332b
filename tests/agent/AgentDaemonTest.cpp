// The daemon as systemd runs it: a bad file at reload is logged and the running configuration
// kept, a good one applied; SIGTERM and SIGINT end it at once with the inventory consistent.
#include "agent/AgentProcess.h"
#include "agent/Inventory.h"
#include "support/PtyPair.h"
#include "support/TestFiles.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

QByteArray Config(const QTemporaryDir& Dir, const QByteArray& Lines) {
    return "agent: {name: test-agent, state_dir: " + Dir.filePath("state").toUtf8() +
           "}\nmetrics: {listen: \"\"}\nlines:\n" + Lines;
}

const QByteArray kOneLine =
    "  - {name: hall-a, port: /nonexistent/ttyX0, addresses: \"1-2\", timeout_ms: 20, tries: 1}\n";
const QByteArray kTwoLines =
    kOneLine + "  - {name: hall-b, port: /nonexistent/ttyX1, addresses: \"1\", timeout_ms: 20}\n";

TEST(AgentDaemon, ReloadKeepsTheRunningConfigurationWhenTheNewFileIsBad) {
    QTemporaryDir dir;
    const QString file = dir.filePath("agent.yaml");
    WriteFileBytes(file, Config(dir, kOneLine));
    TAgentRun agent(file);
    ASSERT_TRUE(agent.WaitFor("inventory: database up")) << agent.Err().toStdString();
    ASSERT_TRUE(agent.WaitFor("hall-a: line down")) << agent.Err().toStdString();

    WriteFileBytes(
        file, Config(dir, "  - {name: hall-a, port: /nonexistent/ttyX0, addresses: \"1-2\", sped: 9600}\n"));
    agent.Signal(SIGHUP);
    ASSERT_TRUE(agent.WaitFor("configuration not reloaded, keeping the running one: " + file +
                              ":4: lines[0]: unknown key 'sped' (did you mean 'speed'?)"))
        << agent.Err().toStdString();
    EXPECT_TRUE(agent.Running());

    WriteFileBytes(file, Config(dir, kTwoLines));
    agent.Signal(SIGHUP);
    ASSERT_TRUE(agent.WaitFor("hall-b: line added")) << agent.Err().toStdString();
    ASSERT_TRUE(agent.WaitFor("configuration reloaded from " + file + ": 1 line changed"))
        << agent.Err().toStdString();
    // The unchanged line was not restarted.
    EXPECT_FALSE(agent.Err().contains("hall-a: line changed"));

    agent.Signal(SIGTERM);
    EXPECT_EQ(agent.Finish(5000), 0);
    EXPECT_TRUE(agent.Err().contains("agent test-agent stopped")) << agent.Err().toStdString();
}

TEST(AgentDaemon, StopSignalsEndItWithinASecondWithTheInventoryConsistent) {
    for (int signal : {SIGTERM, SIGINT}) {
        QTemporaryDir dir;
        const QString file = dir.filePath("agent.yaml");
        WriteFileBytes(file, Config(dir, kTwoLines));
        TAgentRun agent(file);
        ASSERT_TRUE(agent.WaitFor("inventory: database up")) << agent.Err().toStdString();
        QElapsedTimer t;
        t.start();
        agent.Signal(signal);
        EXPECT_EQ(agent.Finish(5000), 0) << agent.Err().toStdString();
        EXPECT_LT(t.elapsed(), 1000) << "signal " << signal;
        // The database is whole and closed: another reader opens it at its schema version.
        QString error;
        auto inv = TInventory::Open("sqlite:" + dir.filePath("state/inventory.db"), QString(), &error, true);
        ASSERT_TRUE(inv) << error.toStdString();
        EXPECT_EQ(inv->SchemaVersion(), TInventory::kSchemaVersion);
    }
}

TEST(AgentDaemon, LinesWaitingForSilentDevicesStopTogether) {
    // Four lines whose devices never answer, each in an exchange of most of a second: asked one by
    // one, they would take that long each.
    QTemporaryDir dir;
    std::vector<std::unique_ptr<TPtyPair>> ptys;
    QByteArray lines;
    for (int i = 0; i < 4; ++i) {
        ptys.push_back(std::make_unique<TPtyPair>());
        ASSERT_TRUE(ptys.back()->Ok());
        lines +=
            QStringLiteral("  - {name: silent-%1, port: %2, addresses: \"1-5\", timeout_ms: 800, tries: 1}\n")
                .arg(i)
                .arg(ptys.back()->SlavePath())
                .toUtf8();
    }
    const QString file = dir.filePath("agent.yaml");
    WriteFileBytes(file, Config(dir, lines));
    TAgentRun agent(file);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(agent.WaitFor(QStringLiteral("silent-%1: line open").arg(i)))
            << agent.Err().toStdString();
    QElapsedTimer t;
    t.start();
    agent.Signal(SIGTERM);
    EXPECT_EQ(agent.Finish(5000), 0) << agent.Err().toStdString();
    EXPECT_LT(t.elapsed(), 1500);
}

TEST(AgentDaemon, ADatabaseThatCannotBeOpenedDoesNotStopTheLines) {
    QTemporaryDir dir;
    const QString file = dir.filePath("agent.yaml");
    // A PostgreSQL port where nothing listens.
    WriteFileBytes(file, "inventory: \"postgresql://agent@127.0.0.1:1/inventory\"\n" + Config(dir, kOneLine));
    TAgentRun agent(file);
    ASSERT_TRUE(agent.WaitFor("inventory: database down (postgresql://agent@127.0.0.1:1/inventory)"))
        << agent.Err().toStdString();
    ASSERT_TRUE(agent.WaitFor("hall-a: line down")) << agent.Err().toStdString();
    agent.Signal(SIGTERM);
    EXPECT_EQ(agent.Finish(3000), 0) << agent.Err().toStdString();
}

} // namespace
