// The fleet backup of several lines at once against one line alone: each line ten emulated
// KVD-AIK-BUS modules, its emulator a `dovuvavarovod-cli emulate --line-time` process at 9600 bit/s
// (an exchange takes the time its characters take on a real line) behind a bridged pair of
// pseudo-terminals, and the backup the real `dovuvavarovod-cli fleet backup` into a fresh git store.
// The lines are alike, so one line alone is the slowest line alone; four lines together should take
// at most 1.2 × as long, since a line never waits for another.
//
// dvv_bench_fleet_backup [benchmark options]
#include "EmulatedBus.h"
#include "support/PtyBridge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kDevices = 10;

std::map<int, double> Seconds; // lines → seconds of the last backup

void BM_FleetBackup(benchmark::State& State) {
    const int lines = int(State.range(0));
    std::vector<std::unique_ptr<TEmulatedBus>> buses;
    QByteArray yaml = "lines:\n";
    for (int i = 0; i < lines; ++i) {
        buses.push_back(std::make_unique<TEmulatedBus>());
        if (!buses.back()->Start(QStringLiteral("KVD-AIK-BUS=%1").arg(kDevices))) {
            State.SkipWithError("an emulator did not start");
            return;
        }
        yaml += QStringLiteral("  - name: line%1\n    port: %2\n    speed: 9600\n    timeout_ms: 200\n"
                               "    addresses: \"1-%3\"\n")
                    .arg(i)
                    .arg(buses.back()->Bridge.PathB())
                    .arg(kDevices)
                    .toUtf8();
    }
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("agent.yaml")));
    if (!config.open(QIODevice::WriteOnly) || config.write(yaml) != yaml.size()) {
        State.SkipWithError("cannot write the configuration");
        return;
    }
    config.close();
    for (auto _ : State) {
        State.PauseTiming();
        const QString store = dir.filePath(QStringLiteral("store%1").arg(State.iterations()));
        QProcess init;
        init.start(QStringLiteral(DVV_CLI_PATH),
                   {QStringLiteral("fleet"), QStringLiteral("init"), QStringLiteral("--store"), store});
        init.waitForFinished(-1);
        State.ResumeTiming();
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(QStringLiteral(DVV_CLI_PATH),
                {QStringLiteral("fleet"), QStringLiteral("backup"), QStringLiteral("--config"),
                 config.fileName(), QStringLiteral("--store"), store});
        p.waitForFinished(-1);
        Seconds[lines] = double(t.elapsed()) / 1000.0;
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        if (p.exitCode() != 0 || out.count(QLatin1String(": backed up")) != lines * kDevices) {
            std::fprintf(stderr, "%s%s", qPrintable(out),
                         qPrintable(QString::fromUtf8(p.readAllStandardError())));
            State.SkipWithError("the backup did not get every device");
            return;
        }
    }
    State.counters["devices"] = lines * kDevices;
}

BENCHMARK(BM_FleetBackup)->Arg(1)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (Seconds.count(1) && Seconds.count(4)) {
        const double ratio = Seconds[4] / Seconds[1];
        std::printf("1 line  x %d devices: %.1f s\n4 lines x %d devices: %.1f s\n4 lines / 1 line: %.3f "
                    "(target <= 1.2)\n",
                    kDevices, Seconds[1], kDevices, Seconds[4], ratio);
        return ratio <= 1.2 ? 0 : 2;
    }
    return 1;
}
