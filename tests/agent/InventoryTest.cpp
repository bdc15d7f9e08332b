// The inventory in SQLite (the default) and in a real PostgreSQL shared by two agents; the
// command line reading it; the sink that carries the lines' events to it.
#include "agent/Inventory.h"
#include "agent/AgentProcess.h"
#include "agent/AgentSinks.h"
#include "agent/PgCluster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {

TAgentDevice Device(const QString& Line, int Address, const QString& Serial,
                    const QString& Model = "KVD-AIK-BUS", const QString& Firmware = "1.3") {
    TAgentDevice d;
    d.Line = Line;
    d.Address = Address;
    d.Model = Model;
    d.TypeCode = 0x21;
    d.Serial = Serial;
    d.Firmware = Firmware;
    return d;
}

std::unique_ptr<TInventory> OpenOk(const QString& Url, const QString& Agent) {
    QString error;
    auto inv = TInventory::Open(Url, Agent, &error);
    EXPECT_TRUE(inv) << error.toStdString();
    return inv;
}

// Rows of the schema_version table, read beside the inventory through a connection of its own.
int VersionRows(const QString& SqlitePath) {
    int rows = -1;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("version-check"));
        db.setDatabaseName(SqlitePath);
        if (db.open()) {
            QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM schema_version"), db);
            if (q.next())
                rows = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("version-check"));
    return rows;
}

bool WaitFor(const std::function<bool()>& Done, int Ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!Done() && t.elapsed() < Ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return Done();
}

// Behaviour both databases must show alike.
void CheckReplacementAndStates(const QString& Url) {
    auto inv = OpenOk(Url, QStringLiteral("agent-a"));
    ASSERT_TRUE(inv);
    TInventoryChange change;
    ASSERT_TRUE(inv->DeviceSeen(Device("hall-a", 5, "1250"), &change));
    EXPECT_TRUE(change.New);
    EXPECT_TRUE(change.Text.isEmpty());
    // Seen again as it was: nothing to report.
    ASSERT_TRUE(inv->DeviceSeen(Device("hall-a", 5, "1250"), &change));
    EXPECT_FALSE(change.New);
    EXPECT_FALSE(change.Replaced);
    EXPECT_TRUE(change.Text.isEmpty());
    const QDateTime firstSeen = inv->Devices().at(0).FirstSeen;

    ASSERT_TRUE(inv->DeviceSeen(Device("hall-a", 5, "1250", "KVD-AIK-BUS", "1.4"), &change));
    EXPECT_FALSE(change.Replaced);
    EXPECT_EQ(change.Text, "firmware changed (1.3 -> 1.4)");

    QThread::msleep(5);
    ASSERT_TRUE(inv->DeviceSeen(Device("hall-a", 5, "1301", "KVD-AIK-BUS", "1.4"), &change));
    EXPECT_TRUE(change.Replaced);
    EXPECT_EQ(change.Text, "module replaced (serial 1250 -> 1301)");
    std::vector<TInventoryDevice> rows = inv->Devices();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Serial, "1301");
    EXPECT_EQ(rows[0].Firmware, "1.4");
    EXPECT_EQ(rows[0].TypeCode, 0x21);
    EXPECT_TRUE(rows[0].Online);
    // The module that was there is kept with the time it was found replaced.
    EXPECT_EQ(rows[0].PreviousSerial, "1250");
    EXPECT_EQ(rows[0].ReplacedAt, rows[0].FirstSeen);
    // The new module's life at the place starts at its first sighting.
    EXPECT_GT(rows[0].FirstSeen, firstSeen);
    EXPECT_GE(rows[0].LastSeen, rows[0].FirstSeen);

    // A device on a Modbus line tells neither its firmware nor its serial number: stored as empty
    // texts, and the places after it are written too.
    ASSERT_TRUE(inv->DeviceSeen(Device("hall-m", 1, QString(), "KVD-AIK-BUS", QString()), &change))
        << inv->LastError().toStdString();
    ASSERT_TRUE(inv->DeviceSeen(Device("hall-m", 1, QString(), "KVD-AIK-BUS", QString()), &change));
    EXPECT_FALSE(change.Replaced);

    // A module without serial numbers is told apart by its model.
    ASSERT_TRUE(inv->DeviceSeen(Device("hall-a", 6, "", "KVD-DI8"), &change));
    ASSERT_TRUE(inv->DeviceSeen(Device("hall-a", 6, "", "KVD-DO8"), &change));
    EXPECT_EQ(change.Text, "module replaced (model KVD-DI8 -> KVD-DO8)");

    ASSERT_TRUE(inv->DeviceSeen(Device("hall-b", 1, "77")));
    ASSERT_TRUE(inv->SetOnline("hall-a", 5, false));
    rows = inv->Devices();
    ASSERT_EQ(rows.size(), 4u); // hall-a/5, hall-a/6, hall-b/1, hall-m/1
    EXPECT_EQ(rows[3].Firmware, QStringLiteral(""));
    EXPECT_FALSE(rows[0].Online); // hall-a/5
    EXPECT_TRUE(rows[1].Online);  // hall-a/6
    ASSERT_TRUE(inv->SetAllOffline("hall-a"));
    rows = inv->Devices();
    EXPECT_FALSE(rows[1].Online);
    EXPECT_TRUE(rows[2].Online); // another line keeps its state
    ASSERT_TRUE(inv->SetAllOffline());
    EXPECT_FALSE(inv->Devices().at(2).Online);
}

TEST(InventorySqlite, SchemaIsMadeOnceAndRecorded) {
    QTemporaryDir dir;
    const QString path = dir.filePath("state/inventory.db");
    {
        auto inv = OpenOk("sqlite:" + path, "agent-a");
        ASSERT_TRUE(inv);
        EXPECT_EQ(inv->SchemaVersion(), TInventory::kSchemaVersion);
        EXPECT_EQ(inv->MigrationsApplied(), TInventory::kSchemaVersion);
        ASSERT_TRUE(inv->DeviceSeen(Device("hall-a", 1, "10")));
    }
    {
        auto inv = OpenOk("sqlite:" + path, "agent-a");
        ASSERT_TRUE(inv);
        EXPECT_EQ(inv->MigrationsApplied(), 0);
        EXPECT_EQ(inv->SchemaVersion(), TInventory::kSchemaVersion);
        EXPECT_EQ(inv->Devices().size(), 1u);
    }
    EXPECT_EQ(VersionRows(path), TInventory::kSchemaVersion);
}

// A database an agent of schema 1 made: listed as it is, then brought to the current schema by an
// agent, keeping its rows.
TEST(InventorySqlite, AnOlderSchemaIsListedAndMigratedKeepingItsRows) {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        for (const char* statement :
             {"CREATE TABLE schema_version (version INTEGER PRIMARY KEY, applied TEXT NOT NULL)",
              "INSERT INTO schema_version VALUES (1, '2026-11-01T00:00:00.000Z')",
              "CREATE TABLE devices (agent TEXT NOT NULL, line TEXT NOT NULL, address INTEGER NOT NULL,"
              " model TEXT NOT NULL DEFAULT '', type_code INTEGER NOT NULL DEFAULT 0,"
              " serial TEXT NOT NULL DEFAULT '', firmware TEXT NOT NULL DEFAULT '',"
              " first_seen TEXT NOT NULL, last_seen TEXT NOT NULL, online INTEGER NOT NULL DEFAULT 0,"
              " PRIMARY KEY (agent, line, address))",
              "INSERT INTO devices VALUES ('agent-a', 'hall-a', 5, 'KVD-AIK-BUS', 33, '1250', '1.3',"
              " '2026-11-01T00:00:00.000Z', '2026-11-02T00:00:00.000Z', 1)"}) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QString::fromUtf8(statement))) << q.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase("old");
    TRun r = Cli({"inventory", "--db", "sqlite:" + path, "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(R"("serial":"1250")")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(R"("previous_serial":"")")) << r.out.toStdString();

    auto inv = OpenOk("sqlite:" + path, "agent-a");
    ASSERT_TRUE(inv);
    EXPECT_EQ(inv->MigrationsApplied(), 1);
    TInventoryChange change;
    ASSERT_TRUE(inv->DeviceSeen(Device("hall-a", 5, "1301"), &change));
    EXPECT_TRUE(change.Replaced);
    r = Cli({"inventory", "--db", "sqlite:" + path});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("REPLACED")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(" 1250 (")) << r.out.toStdString();
}

TEST(InventorySqlite, ReplacementFirmwareAndOnlineStates) {
    QTemporaryDir dir;
    CheckReplacementAndStates("sqlite:" + dir.filePath("inventory.db"));
}

TEST(InventorySqlite, ReadingNeverCreatesOrMigratesAndANewerSchemaIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("inventory.db");
    QString error;
    EXPECT_FALSE(TInventory::Open("sqlite:" + path, QString(), &error, true));
    EXPECT_TRUE(error.contains("no such file")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));

    const TRun r = Cli({"inventory", "--db", "sqlite:" + path});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("no such file")) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));

    OpenOk("sqlite:" + path, "agent-a");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "newer");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery(QStringLiteral("INSERT INTO schema_version VALUES (99, 'later')"), db);
    }
    QSqlDatabase::removeDatabase("newer");
    EXPECT_FALSE(TInventory::Open("sqlite:" + path, "agent-a", &error));
    EXPECT_TRUE(error.contains("schema version 99 is newer than this program's (2)")) << error.toStdString();
    EXPECT_FALSE(TInventory::Open("sqlite:" + path, QString(), &error, true));
}

TEST(InventorySqlite, TheCommandLineListsItAsATableAndAsJson) {
    QTemporaryDir dir;
    const QString url = "sqlite:" + dir.filePath("inventory.db");
    {
        auto inv = OpenOk(url, "plant-a-1");
        ASSERT_TRUE(inv);
        ASSERT_TRUE(inv->DeviceSeen(Device("hall-a", 5, "1250")));
        ASSERT_TRUE(inv->DeviceSeen(Device("hall-a", 12, "1400", "KVD-DO8", "2.0")));
        ASSERT_TRUE(inv->SetOnline("hall-a", 12, false));
    }
    TRun r = Cli({"inventory", "--db", url});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("AGENT      LINE    ADDRESS  MODEL")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("plant-a-1  hall-a  5        KVD-AIK-BUS")) << lines[1].toStdString();
    // ONLINE, then REPLACED last: the columns before keep their places for scripts that cut them.
    EXPECT_TRUE(lines[1].endsWith("yes     -")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains("1400") && lines[2].endsWith("no      -")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "2 devices");

    r = Cli({"inventory", "--db", url, "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList objects = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(objects.size(), 2);
    const QJsonObject o = QJsonDocument::fromJson(objects[1].toUtf8()).object();
    EXPECT_EQ(o["agent"].toString(), "plant-a-1");
    EXPECT_EQ(o["line"].toString(), "hall-a");
    EXPECT_EQ(o["address"].toInt(), 12);
    EXPECT_EQ(o["model"].toString(), "KVD-DO8");
    EXPECT_EQ(o["serial"].toString(), "1400");
    EXPECT_EQ(o["firmware"].toString(), "2.0");
    EXPECT_EQ(o["online"].toBool(true), false);
    EXPECT_TRUE(QDateTime::fromString(o["first_seen"].toString(), Qt::ISODateWithMs).isValid());

    r = Cli({"inventory", "--db", "mysql://x"});
    EXPECT_EQ(r.code, 2);
    r = Cli({"inventory"});
    EXPECT_EQ(r.code, 2);
}

// Events come from the lines' threads; the sink writes them on the thread it lives on.
TEST(InventorySink, EventsOfManyThreadsEndInTheDatabase) {
    QTemporaryDir dir;
    const QString url = "sqlite:" + dir.filePath("inventory.db");
    TInventorySink sink(url, "agent-a", 200);
    std::vector<std::thread> lines;
    for (int l = 0; l < 4; ++l)
        lines.emplace_back([&sink, l] {
            const QString line = QStringLiteral("line-%1").arg(l);
            for (int a = 1; a <= 25; ++a) {
                sink.DeviceFound(Device(line, a, QString::number(l * 100 + a)));
                sink.DeviceState(line, a, true);
                if (a % 5 == 0)
                    sink.DeviceState(line, a, false);
            }
        });
    for (auto& t : lines)
        t.join();
    ASSERT_TRUE(WaitFor([&] { return sink.Up() && sink.Pending() == 0; }));
    const auto rows = sink.Inventory()->Devices();
    ASSERT_EQ(rows.size(), 100u);
    for (const auto& r : rows)
        EXPECT_EQ(r.Online, r.Address % 5 != 0) << r.Line.toStdString() << "/" << r.Address;
    // A stopped line's devices are no longer claimed online.
    sink.LineGone("line-1");
    int online = 0;
    for (const auto& r : sink.Inventory()->Devices())
        online += r.Online && r.Line == "line-1";
    EXPECT_EQ(online, 0);
    EXPECT_TRUE(sink.Finish());
    for (const auto& r : sink.Inventory()->Devices())
        EXPECT_FALSE(r.Online);
}

class InventoryPostgres : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Cluster = new TPgCluster; }
    static void TearDownTestSuite() {
        delete Cluster;
        Cluster = nullptr;
    }
    void SetUp() override {
        if (Cluster->Skip())
            GTEST_SKIP() << Cluster->Error().toStdString();
        ASSERT_TRUE(Cluster->Error().isEmpty()) << Cluster->Error().toStdString();
    }
    static TPgCluster* Cluster;
};
TPgCluster* InventoryPostgres::Cluster = nullptr;

TEST_F(InventoryPostgres, TwoAgentsShareOneTableWithoutClashing) {
    const QString url = Cluster->CreateDatabase("shared");
    ASSERT_FALSE(url.isEmpty()) << Cluster->Error().toStdString();
    auto a = OpenOk(url, "agent-a");
    auto b = OpenOk(url, "agent-b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->MigrationsApplied(), TInventory::kSchemaVersion);
    EXPECT_EQ(b->MigrationsApplied(), 0);
    // The same line name and address at two agents are two places.
    ASSERT_TRUE(a->DeviceSeen(Device("hall-a", 1, "100")));
    ASSERT_TRUE(a->DeviceSeen(Device("hall-a", 2, "101")));
    ASSERT_TRUE(b->DeviceSeen(Device("hall-a", 1, "200")));
    ASSERT_TRUE(b->DeviceSeen(Device("press", 7, "201")));
    TInventoryChange change;
    ASSERT_TRUE(b->DeviceSeen(Device("hall-a", 1, "200"), &change));
    EXPECT_FALSE(change.Replaced) << change.Text.toStdString();
    // One agent going offline leaves the other's devices alone.
    ASSERT_TRUE(a->SetAllOffline());
    const auto rows = b->Devices();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Agent, "agent-a");
    EXPECT_FALSE(rows[0].Online);
    EXPECT_EQ(rows[2].Agent, "agent-b");
    EXPECT_EQ(rows[2].Serial, "200");
    EXPECT_TRUE(rows[2].Online);
    EXPECT_EQ(rows[3].Line, "press");

    const TRun r = Cli({"inventory", "--db", url, "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.count('\n'), 4);
    EXPECT_TRUE(r.out.contains(R"("agent":"agent-b")")) << r.out.toStdString();
}

TEST_F(InventoryPostgres, ReplacementFirmwareAndOnlineStates) {
    const QString url = Cluster->CreateDatabase("states");
    ASSERT_FALSE(url.isEmpty()) << Cluster->Error().toStdString();
    CheckReplacementAndStates(url);
    // Reopened: migrated once only.
    auto inv = OpenOk(url, "agent-a");
    ASSERT_TRUE(inv);
    EXPECT_EQ(inv->MigrationsApplied(), 0);
    EXPECT_EQ(inv->SchemaVersion(), TInventory::kSchemaVersion);
}

TEST_F(InventoryPostgres, AReplacedModuleIsListedByTheCommandLine) {
    const QString url = Cluster->CreateDatabase("replaced");
    ASSERT_FALSE(url.isEmpty());
    auto inv = OpenOk(url, "plant-a-1");
    ASSERT_TRUE(inv);
    ASSERT_TRUE(inv->DeviceSeen(Device("hall-a", 5, "1250")));
    TInventoryChange change;
    ASSERT_TRUE(inv->DeviceSeen(Device("hall-a", 5, "1301"), &change));
    EXPECT_EQ(change.Text, "module replaced (serial 1250 -> 1301)");
    const TRun r = Cli({"inventory", "--db", url, "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.trimmed().toUtf8()).object();
    EXPECT_EQ(o["serial"].toString(), "1301");
    EXPECT_EQ(o["address"].toInt(), 5);
}

// The server goes away while the lines report: the sink says so, keeps the events and writes
// them once the server is back.
TEST_F(InventoryPostgres, ADatabaseThatGoesAwayIsRetriedAndNothingIsLost) {
    const QString url = Cluster->CreateDatabase("outage");
    ASSERT_FALSE(url.isEmpty());
    TInventorySink sink(url, "agent-a", 300);
    std::vector<std::pair<bool, QString>> states;
    sink.OnDatabaseState = [&](bool Up, const QString& Error) { states.push_back({Up, Error}); };
    sink.DeviceFound(Device("hall-a", 1, "1"));
    ASSERT_TRUE(WaitFor([&] { return sink.Up() && sink.Pending() == 0; }));

    ASSERT_TRUE(Cluster->Stop()) << Cluster->Error().toStdString();
    std::thread line([&] {
        sink.DeviceFound(Device("hall-a", 2, "2"));
        sink.DeviceState("hall-a", 1, false);
    });
    line.join();
    ASSERT_TRUE(WaitFor([&] { return !sink.Up(); }));
    EXPECT_GT(sink.Pending(), 0);
    ASSERT_FALSE(states.empty());
    EXPECT_FALSE(states.back().first);
    EXPECT_FALSE(states.back().second.isEmpty());

    ASSERT_TRUE(Cluster->Start()) << Cluster->Error().toStdString();
    ASSERT_TRUE(WaitFor([&] { return sink.Up() && sink.Pending() == 0; }, 15000));
    EXPECT_TRUE(states.back().first);
    const auto rows = sink.Inventory()->Devices();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].Online);
    EXPECT_EQ(rows[1].Serial, "2");
    EXPECT_TRUE(rows[1].Online);
}

} // namespace
