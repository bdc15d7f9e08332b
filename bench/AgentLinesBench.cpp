// Lines polled at once by the plant agent: one line of ten emulated devices against eight such lines,
// each emulator a `dovuvavarovod-cli emulate --line-time` process at 9600 bit/s (so an exchange takes
// the time its characters take on a real line) behind a bridged pair of pseudo-terminals. Each line
// polls as fast as it can; what counts is the answered exchanges per second of all lines together.
// Eight lines must reach at least 0.9 × 8 × one line: a line never waits for another.
//
// dvv_bench_agent_lines [SECONDS-PER-SAMPLE [SAMPLES]]   (default 5 s, 3 samples; medians printed)
#include "EmulatedBus.h"
#include "agent/AgentLine.h"
#include "support/PtyBridge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

class TCountingSink : public TAgentSink {
public:
    void DeviceFound(const TAgentDevice&) override { ++Found; }
    void Exchange(const QString&, int, TAgentExchange Outcome, int, double) override {
        if (Outcome == TAgentExchange::Answer)
            ++Answers;
        else
            ++Failures;
    }
    std::atomic<int> Found{0};
    std::atomic<qint64> Answers{0};
    std::atomic<qint64> Failures{0};
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Answered exchanges per second of Lines lines of ten devices each, one sample per entry.
std::vector<double> Run(int Lines, int Seconds, int Samples) {
    std::vector<std::unique_ptr<TEmulatedBus>> buses;
    for (int i = 0; i < Lines; ++i) {
        buses.push_back(std::make_unique<TEmulatedBus>());
        if (!buses.back()->Start(QStringLiteral("KVD-AIK-BUS=5,KVD-DIO-BUS=5"))) {
            std::fprintf(stderr, "the emulator of line %d did not start\n", i);
            return {};
        }
    }
    TCountingSink sink;
    std::vector<std::unique_ptr<TAgentLine>> lines;
    for (int i = 0; i < Lines; ++i) {
        TAgentLineConfig c;
        c.Name = QStringLiteral("line%1").arg(i);
        c.Port = buses[size_t(i)]->Bridge.PathB();
        c.Speed = 9600;
        c.TimeoutMs = 200;
        c.Tries = 2;
        for (int a = 1; a <= 10; ++a)
            c.Addresses.push_back(a);
        c.PollMs = 1;
        lines.push_back(std::make_unique<TAgentLine>(c, sink));
    }
    for (auto& line : lines)
        line->Start();
    QElapsedTimer t;
    t.start();
    while (sink.Found < 10 * Lines && t.elapsed() < 60000)
        QThread::msleep(20);
    if (sink.Found < 10 * Lines) {
        std::fprintf(stderr, "only %d of %d devices found\n", sink.Found.load(), 10 * Lines);
        return {};
    }
    std::vector<double> rates;
    for (int s = 0; s < Samples; ++s) {
        const qint64 before = sink.Answers;
        QElapsedTimer w;
        w.start();
        QThread::msleep(ulong(Seconds) * 1000);
        rates.push_back(double(sink.Answers - before) * 1000.0 / double(w.elapsed()));
    }
    for (auto& line : lines)
        line->Stop();
    if (sink.Failures > 0)
        std::fprintf(stderr, "%d line(s): %lld exchanges unanswered\n", Lines, qint64(sink.Failures.load()));
    return rates;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int samples = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    const std::vector<double> one = Run(1, seconds, samples);
    const std::vector<double> eight = Run(8, seconds, samples);
    if (one.empty() || eight.empty())
        return 1;
    const double m1 = Median(one), m8 = Median(eight);
    std::printf("1 line  x 10 devices: %.1f exchanges/s (median of %d samples of %d s)\n", m1, samples,
                seconds);
    std::printf("8 lines x 10 devices: %.1f exchanges/s (%.1f per line)\n", m8, m8 / 8);
    std::printf("8 lines / (8 x 1 line): %.3f (target >= 0.9)\n", m8 / (8 * m1));
    return m8 >= 0.9 * 8 * m1 ? 0 : 2;
}
