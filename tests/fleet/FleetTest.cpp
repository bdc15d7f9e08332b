// The fleet's store as a user runs it: the command-line program backs up two lines of emulated
// devices on bridged pseudo-terminals into a git repository, which git's own command line reads back.
#include "support/PtyBridge.h"
#include "support/PtyPair.h"

#include "../cli/CliProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

TCliRun Git(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("git"), args);
    TCliRun r;
    if (p.waitForFinished(20000)) {
        r.code = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
    }
    return r;
}

// Line hall-a: two analog input modules at 1 and 2; line hall-b: an analog and a discrete module.
class Fleet : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(a.Ok() && b.Ok());
        ASSERT_TRUE(dir.isValid());
        emulatorA = std::make_unique<TCliEmulator>(a.PathA(), "KVD-AIK-BUS=2");
        emulatorB = std::make_unique<TCliEmulator>(b.PathA(), "KVD-AIK-BUS,KVD-DIO-BUS");
        ASSERT_TRUE(emulatorA->Ready() && emulatorB->Ready());
        WriteConfig(a.PathB(), b.PathB());
        store = dir.filePath(QStringLiteral("store"));
    }
    void WriteConfig(const QString& portA, const QString& portB, const QString& more = {}) {
        QFile f(dir.filePath(QStringLiteral("agent.yaml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            QStringLiteral(
                "lines:\n"
                "  - name: hall-a\n    port: %1\n    timeout_ms: 60\n    tries: 1\n    addresses: \"1-3\"\n"
                "  - name: hall-b\n    port: %2\n    timeout_ms: 60\n    tries: 1\n    addresses: \"1-3\"\n")
                .arg(portA, portB)
                .toUtf8() +
            more.toUtf8());
    }
    QString Config() const { return dir.filePath(QStringLiteral("agent.yaml")); }
    TCliRun RunFleet(const QStringList& args) {
        return Cli(QStringList{QStringLiteral("fleet")} + args +
                   QStringList{QStringLiteral("--store"), store});
    }
    TCliRun Backup() { return RunFleet({QStringLiteral("backup"), QStringLiteral("--config"), Config()}); }
    void InitAndBackUp() {
        TCliRun r = RunFleet({QStringLiteral("init")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        r = Backup();
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    // Hall-a's second module gets another polynomial on its second input behind the store's back.
    void ChangeSetting(const char* value = "0.5") {
        const TCliRun r = Cli({QStringLiteral("write"), QStringLiteral("--port"), a.PathB(),
                               QStringLiteral("--address"), QStringLiteral("2"), QStringLiteral("--timeout"),
                               QStringLiteral("60"), QStringLiteral("--object"), QStringLiteral("2"),
                               QStringLiteral("--property"), QStringLiteral("37"), QStringLiteral("--float"),
                               QStringLiteral("--value"), QString::fromLatin1(value)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    QString GitOut(const QStringList& args) {
        return Git(QStringList{QStringLiteral("-C"), store} + args).out;
    }

    TPtyBridge a;
    TPtyBridge b;
    QTemporaryDir dir;
    std::unique_ptr<TCliEmulator> emulatorA;
    std::unique_ptr<TCliEmulator> emulatorB;
    QString store;
};

TEST_F(Fleet, BackupOfTwoLinesIsOneCommitWithEveryDocumentAndAnUnchangedRerunShowsNoDrift) {
    InitAndBackUp();
    EXPECT_EQ(GitOut({QStringLiteral("log"), QStringLiteral("--format=%an|%s"), QStringLiteral("--stat")})
                  .replace(QRegularExpression(QStringLiteral(" *\\| *(\\d+) \\++")), QStringLiteral(" \\1"))
                  .toStdString(),
              "dovuvavarovod-fleet|fleet backup: 4 devices backed up, 0 changed, 0 unreachable\n"
              "\n"
              " fleet.json 8\n"
              " hall-a/1-KVD-AIK-BUS-1246.json 1915\n"
              " hall-a/2-KVD-AIK-BUS-1247.json 1915\n"
              " hall-b/1-KVD-AIK-BUS-1246.json 1915\n"
              " hall-b/2-KVD-DIO-BUS-1247.json 392\n"
              " 5 files changed, 6145 insertions(+)\n");
    EXPECT_EQ(GitOut({QStringLiteral("rev-list"), QStringLiteral("--count"), QStringLiteral("HEAD")}), "1\n");
    EXPECT_TRUE(GitOut({QStringLiteral("status"), QStringLiteral("--porcelain")}).isEmpty());

    // Read the same devices again: a second commit, its documents byte for byte the same.
    TCliRun r = Backup();
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(GitOut({QStringLiteral("diff"), QStringLiteral("--name-only"), QStringLiteral("HEAD~1"),
                      QStringLiteral("HEAD")}),
              "fleet.json\n");
    r = RunFleet({QStringLiteral("diff")});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.toStdString(), "no changes\n");
}

TEST_F(Fleet, ChangedSettingShowsInDiffStatusAndGitAfterTheNextBackup) {
    InitAndBackUp();
    const QString first = GitOut({QStringLiteral("rev-parse"), QStringLiteral("HEAD")}).trimmed();
    ChangeSetting();
    TCliRun r = Backup();
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QLatin1String("hall-a/2 KVD-AIK-BUS 1247: backed up, changed\n")));
    EXPECT_TRUE(r.out.contains(QLatin1String("1 changed, 0 unreachable")));

    const std::string line =
        "hall-a/2 KVD-AIK-BUS 1247: channel 2 polynomial: A 0, B 1, C 0 -> A 0.5, B 1, C 0\n";
    r = RunFleet({QStringLiteral("diff")});
    EXPECT_EQ(r.out.toStdString(), line + "1 device changed\n");
    r = RunFleet({QStringLiteral("diff"), QStringLiteral("--since"), first});
    EXPECT_EQ(r.out.toStdString(), line + "1 device changed\n");
    // git sees the one document and the times of the backup change, nothing else.
    EXPECT_EQ(GitOut({QStringLiteral("diff"), QStringLiteral("--name-only"), first, QStringLiteral("HEAD")}),
              "fleet.json\nhall-a/2-KVD-AIK-BUS-1247.json\n");
    // A date before the first backup: every device is new to the store.
    r = RunFleet({QStringLiteral("diff"), QStringLiteral("--since"), QStringLiteral("2000-01-01")});
    EXPECT_EQ(r.out.count(QLatin1String(": new\n")), 4) << r.out.toStdString();

    r = RunFleet({QStringLiteral("status"), QStringLiteral("--json")});
    ASSERT_EQ(r.code, 0);
    const QStringList rows = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[1].contains(QLatin1String("\"drift\":true")) &&
                rows[1].contains(QLatin1String("hall-a/2")));
    EXPECT_EQ(r.out.count(QLatin1String("\"drift\":false")), 3);

    r = RunFleet({QStringLiteral("diff"), QStringLiteral("--since"), QStringLiteral("yesterdayish")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("neither a revision of the store nor a date")));
}

TEST_F(Fleet, UnreachableDevicesAreNamedAndTheOthersCommitted) {
    InitAndBackUp();
    // Hall-b's discrete module goes silent; a third line's adapter is missing.
    emulatorB.reset();
    emulatorB = std::make_unique<TCliEmulator>(b.PathA(), "KVD-AIK-BUS");
    ASSERT_TRUE(emulatorB->Ready());
    WriteConfig(a.PathB(), b.PathB(),
                QStringLiteral("  - name: hall-c\n    port: /dev/nonexistent-fleet\n    addresses: \"1\"\n"));
    const TCliRun r = Backup();
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("unreachable: hall-b/2 KVD-DIO-BUS 1247: no answer")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String("line hall-c: cannot open /dev/nonexistent-fleet")))
        << r.err.toStdString();
    EXPECT_EQ(
        GitOut({QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%B")}).toStdString(),
        "fleet backup: 3 devices backed up, 0 changed, 1 unreachable\n\n"
        "unreachable: hall-b/2 KVD-DIO-BUS 1247: no answer\n"
        "line hall-c: " +
            r.err.section(QLatin1String("line hall-c: "), 1).section(QLatin1Char('\n'), 0, 0).toStdString() +
            "\n\n");
    // The silent device's last document stays in the store.
    EXPECT_TRUE(GitOut({QStringLiteral("ls-tree"), QStringLiteral("-r"), QStringLiteral("--name-only"),
                        QStringLiteral("HEAD")})
                    .contains(QLatin1String("hall-b/2-KVD-DIO-BUS-1247.json")));
}

TEST_F(Fleet, StoreThatCannotTakeTheBackupIsRefusedBeforeAnyDeviceIsAsked) {
    // The lines end at terminals whose other end only listens.
    TPtyPair silentA;
    TPtyPair silentB;
    ASSERT_TRUE(silentA.Ok() && silentB.Ok());
    WriteConfig(silentA.SlavePath(), silentB.SlavePath());
    const auto asked = [&] {
        char byte = 0;
        for (const int master : {silentA.Master(), silentB.Master()}) {
            ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
            if (::read(master, &byte, 1) == 1)
                return true;
        }
        return false;
    };

    ASSERT_TRUE(QDir().mkpath(store));
    TCliRun r = Backup();
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.toStdString(),
              "dovuvavarovod-cli: the store " + store.toStdString() +
                  " is not a git repository; make one with: dovuvavarovod-cli fleet init --store " +
                  store.toStdString() + "\n");

    store = dir.filePath(QStringLiteral("a-file"));
    QFile file(store);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    r = Backup();
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("is not a folder"))) << r.err.toStdString();
    r = RunFleet({QStringLiteral("init")});
    EXPECT_EQ(r.code, 1);

    // A store that another user owns, run as an unprivileged user.
    store = dir.filePath(QStringLiteral("store"));
    ASSERT_EQ(RunFleet({QStringLiteral("init")}).code, 0);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                          QFile::ExeGroup);
    QProcess p;
    p.start(QStringLiteral("runuser"),
            {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
             QStringLiteral(DVV_CLI_PATH), QStringLiteral("fleet"), QStringLiteral("backup"),
             QStringLiteral("--config"), Config(), QStringLiteral("--store"), store});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()).toStdString(),
              "dovuvavarovod-cli: the store " + store.toStdString() +
                  " cannot be written by this user: Permission denied\n");

    EXPECT_FALSE(asked());
    EXPECT_EQ(GitOut({QStringLiteral("rev-list"), QStringLiteral("--all")}), QString());
}

TEST_F(Fleet, AStoppedBackupCommitsWhatItHasAndSaysWhatItMissed) {
    ASSERT_EQ(RunFleet({QStringLiteral("init")}).code, 0);
    // Hall-a at a real line's pace: its three modules take seconds.
    emulatorA.reset();
    emulatorA = std::make_unique<TCliEmulator>(
        a.PathA(), "KVD-AIK-BUS=3",
        QStringList{QStringLiteral("--line-time"), QStringLiteral("--baud"), QStringLiteral("9600")});
    ASSERT_TRUE(emulatorA->Ready());
    WriteConfig(a.PathB(), b.PathB());
    TCliProcess backup(QStringList{QStringLiteral("fleet"), QStringLiteral("backup"),
                                   QStringLiteral("--config"), Config(), QStringLiteral("--store"), store},
                       QString());
    QThread::msleep(1500);
    // The device being read is finished first (some seconds at this pace).
    EXPECT_EQ(backup.Terminate(20000), 1) << backup.Err().toStdString();
    EXPECT_TRUE(backup.Err().contains(QLatin1String("stopping after the devices being read")))
        << backup.Err().toStdString();
    EXPECT_TRUE(backup.Err().contains(QLatin1String("line hall-a: stopped before every address was asked")))
        << backup.Err().toStdString();
    // Hall-b (quick) is whole in the commit; hall-a has what was read before the stop.
    EXPECT_TRUE(backup.Out().contains(QLatin1String("committed "))) << backup.Out().toStdString();
    const QString files = GitOut({QStringLiteral("ls-tree"), QStringLiteral("-r"),
                                  QStringLiteral("--name-only"), QStringLiteral("HEAD")});
    EXPECT_TRUE(files.contains(QLatin1String("hall-b/1-KVD-AIK-BUS-1246.json"))) << files.toStdString();
    EXPECT_TRUE(files.contains(QLatin1String("hall-b/2-KVD-DIO-BUS-1247.json"))) << files.toStdString();
    EXPECT_FALSE(files.contains(QLatin1String("hall-a/3-"))) << files.toStdString();
}

TEST_F(Fleet, RestorePutsTheStoredSettingsBackAndRefusesAnotherModel) {
    InitAndBackUp();
    ChangeSetting("0.25");
    const QStringList restore{QStringLiteral("restore"), QStringLiteral("hall-a/2"),
                              QStringLiteral("--config"), Config()};
    TCliRun r = RunFleet(restore);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), "channel 2 polynomial: A 0.25, B 1, C 0 -> A 0, B 1, C 0\n"
                                   "1 written and verified from hall-a/2 KVD-AIK-BUS 1247\n");
    // The device and the stored document agree, as the single-device comparison sees it.
    r = Cli({QStringLiteral("diff"), QStringLiteral("--port"), a.PathB(), QStringLiteral("--address"),
             QStringLiteral("2"), QStringLiteral("--timeout"), QStringLiteral("60"), QStringLiteral("--in"),
             store + QStringLiteral("/hall-a/2-KVD-AIK-BUS-1247.json")});
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_EQ(r.out.toStdString(), "equal\n");

    // Hall-b's discrete module is replaced by an analog one.
    emulatorB.reset();
    emulatorB = std::make_unique<TCliEmulator>(b.PathA(), "KVD-AIK-BUS=2");
    ASSERT_TRUE(emulatorB->Ready());
    r = RunFleet(
        {QStringLiteral("restore"), QStringLiteral("hall-b/2"), QStringLiteral("--config"), Config()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("hall-b/2: the file is for KVD-DIO-BUS")))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    // The next backup puts the new module in the old one's place.
    ASSERT_EQ(Backup().code, 0);
    r = RunFleet({QStringLiteral("diff")});
    EXPECT_EQ(r.out.toStdString(),
              "hall-b/2 KVD-AIK-BUS 1247: replaced KVD-DIO-BUS 1247\n1 device changed\n");
    EXPECT_EQ(GitOut({QStringLiteral("ls-tree"), QStringLiteral("--name-only"), QStringLiteral("HEAD"),
                      QStringLiteral("hall-b/")}),
              "hall-b/1-KVD-AIK-BUS-1246.json\nhall-b/2-KVD-AIK-BUS-1247.json\n");
}

} // namespace
