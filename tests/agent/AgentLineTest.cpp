// The plant agent's line workers against emulated devices: each emulator runs in this process on
// one side of a bridged pair of pseudo-terminals (so the test can see and switch its channels), each
// line on its own thread on the other side. The test's thread keeps the emulators' events running
// while it waits for what the lines tell.
#include "agent/AgentLine.h"
#include "bus/PowerRSBus.h"
#include "emulator/EmulatorFaults.h"
#include "emulator/VirtualChannel.h"
#include "emulator/VirtualDevice.h"
#include "emulator/VirtualDeviceManager.h"
#include "emulator/VirtualDiscreteChannels.h"
#include "emulator/VirtualThermometer.h"
#include "model/MultiSensorProperties.h"
#include "model/ZUVOModule.h"
#include "platform/Ticks.h"
#include "protocol/NerixModule.h"
#include "support/NerixFrames.h"
#include "support/PtyBridge.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace {

// Keeps every event, from whatever line thread it comes.
class TRecordingSink : public TAgentSink {
public:
    struct TLineEvent {
        QString Line;
        bool Open;
        QString Error;
    };
    struct TStateEvent {
        QString Line;
        int Address;
        bool Online;
    };

    void LineState(const QString& Line, bool Open, const QString& Error) override {
        std::lock_guard<std::mutex> g(FLock);
        FLines.push_back({Line, Open, Error});
    }
    void DeviceFound(const TAgentDevice& Device) override {
        std::lock_guard<std::mutex> g(FLock);
        FDevices.push_back(Device);
    }
    void DeviceState(const QString& Line, int Address, bool Online) override {
        std::lock_guard<std::mutex> g(FLock);
        FStates.push_back({Line, Address, Online});
    }
    void Value(const TAgentValue& Value) override {
        std::lock_guard<std::mutex> g(FLock);
        FValues.push_back(Value);
    }
    void Exchange(const QString& Line, int Address, TAgentExchange Outcome, int Tries, double Ms) override {
        std::lock_guard<std::mutex> g(FLock);
        ++FExchanges[int(Outcome)];
    }
    void LinePaused(const QString& Line, bool Paused) override {
        std::lock_guard<std::mutex> g(FLock);
        FPaused.push_back({Line, Paused, {}});
    }

    std::vector<TAgentDevice> Devices() {
        std::lock_guard<std::mutex> g(FLock);
        return FDevices;
    }
    std::vector<TAgentValue> Values() {
        std::lock_guard<std::mutex> g(FLock);
        return FValues;
    }
    std::vector<TStateEvent> States() {
        std::lock_guard<std::mutex> g(FLock);
        return FStates;
    }
    std::vector<TLineEvent> Lines() {
        std::lock_guard<std::mutex> g(FLock);
        return FLines;
    }
    std::vector<TLineEvent> Paused() {
        std::lock_guard<std::mutex> g(FLock);
        return FPaused;
    }
    int Exchanges(TAgentExchange Outcome) {
        std::lock_guard<std::mutex> g(FLock);
        return FExchanges[int(Outcome)];
    }
    int ValuesSince(size_t From, const QString& Line, int Address, const QString& Channel,
                    TAgentQuality Quality = TAgentQuality::Good) {
        std::lock_guard<std::mutex> g(FLock);
        int n = 0;
        for (size_t i = From; i < FValues.size(); ++i)
            n += FValues[i].Line == Line && FValues[i].Address == Address && FValues[i].Channel == Channel &&
                 FValues[i].Quality == Quality;
        return n;
    }
    size_t ValueCount() {
        std::lock_guard<std::mutex> g(FLock);
        return FValues.size();
    }
    bool HasState(const QString& Line, int Address, bool Online, size_t From = 0) {
        std::lock_guard<std::mutex> g(FLock);
        for (size_t i = From; i < FStates.size(); ++i)
            if (FStates[i].Line == Line && FStates[i].Address == Address && FStates[i].Online == Online)
                return true;
        return false;
    }

private:
    std::mutex FLock;
    std::vector<TLineEvent> FLines;
    std::vector<TAgentDevice> FDevices;
    std::vector<TStateEvent> FStates;
    std::vector<TAgentValue> FValues;
    std::vector<TLineEvent> FPaused;
    int FExchanges[4] = {};
};

// Runs the emulators' events until Done or Ms passed.
bool WaitFor(const std::function<bool()>& Done, int Ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!Done()) {
        if (t.elapsed() > Ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A bus of emulated devices on one side of a bridge; the line opens Port().
struct TBus {
    std::unique_ptr<TPtyBridge> Bridge = std::make_unique<TPtyBridge>();
    TVirtualDeviceManager Emulator;

    bool Start(const std::vector<quint32>& Types, quint32 FirstSerial) {
        if (!Bridge->Ok())
            return false;
        for (quint32 type : Types)
            Emulator.AddDevices(type, 1);
        for (int i = 0; i < Emulator.DeviceCount(); ++i)
            Emulator.DeviceAt(i)->SystemChannel().SetSerialNumber(FirstSerial + quint32(i));
        Emulator.SetPortName(Bridge->PathA());
        Emulator.SetActive(true);
        return Emulator.Active();
    }
    QString Port() const { return Bridge->PathB(); }
};

TAgentLineConfig LineConfig(const QString& Name, const QString& Port) {
    TAgentLineConfig c;
    c.Name = Name;
    c.Port = Port;
    c.TimeoutMs = 100;
    c.Tries = 2;
    c.Addresses = {1, 2, 3};
    c.PollMs = 200;
    c.SearchEveryMin = 10;
    return c;
}

constexpr quint32 kAik = 0; // KVD-AIK-BUS
constexpr quint32 kDio = 6; // KVD-DIO-BUS: inputs 1..4, outputs 5..8

const TAgentDevice* FindDevice(const std::vector<TAgentDevice>& Devices, const QString& Line, int Address) {
    for (const TAgentDevice& d : Devices)
        if (d.Line == Line && d.Address == Address)
            return &d;
    return nullptr;
}

// A write asked from this thread, answered on the line's.
struct TWriteWait {
    std::mutex Lock;
    bool Answered = false;
    TAgentWriteResult Result;

    std::function<void(const TAgentWriteResult&)> Done() {
        return [this](const TAgentWriteResult& r) {
            std::lock_guard<std::mutex> g(Lock);
            Result = r;
            Answered = true;
        };
    }
    bool Wait() {
        return WaitFor([this] {
            std::lock_guard<std::mutex> g(Lock);
            return Answered;
        });
    }
};

TEST(AgentLine, ThreeLinesAtOnceFindTheirDevicesAndPollValuesWithUnits) {
    TBus buses[3];
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(buses[i].Start({kAik, kDio}, quint32(1000 + 10 * i)));
    TRecordingSink sink;
    std::vector<std::unique_ptr<TAgentLine>> lines;
    for (int i = 0; i < 3; ++i)
        lines.push_back(
            std::make_unique<TAgentLine>(LineConfig(QStringLiteral("line%1").arg(i), buses[i].Port()), sink));
    for (auto& line : lines)
        line->Start();

    ASSERT_TRUE(WaitFor([&] { return sink.Devices().size() == 6; })) << sink.Devices().size();
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("line%1").arg(i);
        const auto devices = sink.Devices();
        const TAgentDevice* aik = FindDevice(devices, name, 1);
        const TAgentDevice* dio = FindDevice(devices, name, 2);
        ASSERT_TRUE(aik && dio);
        EXPECT_EQ(aik->Model, QStringLiteral("KVD-AIK-BUS"));
        EXPECT_EQ(aik->Serial, QString::number(1000 + 10 * i));
        EXPECT_TRUE(aik->Channels.contains(QStringLiteral("ai1"))) << aik->Channels.join(',').toStdString();
        EXPECT_EQ(dio->Model, QStringLiteral("KVD-DIO-BUS"));
        EXPECT_EQ(dio->TypeCode, 6);
        EXPECT_EQ(dio->Serial, QString::number(1001 + 10 * i));
        EXPECT_EQ(dio->Channels, QStringList({"di1", "di2", "di3", "di4", "do5", "do6", "do7", "do8"}));
        // Online follows found.
        EXPECT_TRUE(WaitFor([&] { return sink.HasState(name, 1, true) && sink.HasState(name, 2, true); }));
    }
    // Every line polls: values of both devices arrive, good, the analog ones with their unit.
    ASSERT_TRUE(WaitFor([&] {
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("line%1").arg(i);
            if (sink.ValuesSince(0, name, 1, QStringLiteral("ai1")) < 3 ||
                sink.ValuesSince(0, name, 2, QStringLiteral("do5")) < 3 ||
                sink.ValuesSince(0, name, 2, QStringLiteral("di1")) < 3)
                return false;
        }
        return true;
    }));
    for (const TAgentValue& v : sink.Values()) {
        if (v.Channel.startsWith(QLatin1String("ai")))
            EXPECT_FALSE(v.Unit.isEmpty()) << v.Channel.toStdString();
        if (v.Channel.startsWith(QLatin1String("d"))) {
            EXPECT_TRUE(v.Unit.isEmpty());
            EXPECT_TRUE(v.Value == 0 || v.Value == 1);
        }
        EXPECT_TRUE(v.Time.isValid());
    }
    EXPECT_GT(sink.Exchanges(TAgentExchange::Answer), 50);
    // Address 3 has nobody: its probes time out.
    EXPECT_GT(sink.Exchanges(TAgentExchange::Timeout), 0);
}

TEST(AgentLine, WritesAnOutputReadsItBackAndRefusesInputsAndBadValues) {
    TBus bus;
    ASSERT_TRUE(bus.Start({kAik, kDio}, 500));
    TRecordingSink sink;
    TAgentLine line(LineConfig(QStringLiteral("w"), bus.Port()), sink);
    line.Start();
    ASSERT_TRUE(WaitFor([&] { return sink.Devices().size() == 2; }));

    TWriteWait write;
    line.Write(2, QStringLiteral("do5"), 1, write.Done());
    ASSERT_TRUE(write.Wait());
    EXPECT_EQ(write.Result.Kind, TAgentWriteResult::Done) << write.Result.Text.toStdString();
    EXPECT_EQ(write.Result.Value, 1);
    // The first output of the emulated module is output 5.
    TVirtualDOChannel* do5 = nullptr;
    for (int i = 0; i < 64 && !do5; ++i)
        do5 = dynamic_cast<TVirtualDOChannel*>(bus.Emulator.DeviceAt(1)->ChannelAt(i));
    ASSERT_TRUE(do5);
    EXPECT_EQ(do5->State(), 1u);

    TWriteWait input, value, unknown, device;
    line.Write(1, QStringLiteral("ai1"), 5, input.Done());
    line.Write(2, QStringLiteral("do5"), 2, value.Done());
    line.Write(2, QStringLiteral("do9"), 1, unknown.Done());
    line.Write(7, QStringLiteral("do5"), 1, device.Done());
    ASSERT_TRUE(input.Wait() && value.Wait() && unknown.Wait() && device.Wait());
    EXPECT_EQ(input.Result.Kind, TAgentWriteResult::Refused);
    EXPECT_EQ(input.Result.Text, QStringLiteral("ai1 is an input"));
    EXPECT_EQ(value.Result.Kind, TAgentWriteResult::Refused);
    EXPECT_EQ(value.Result.Text, QStringLiteral("do5 takes 0 or 1, not 2"));
    EXPECT_EQ(unknown.Result.Kind, TAgentWriteResult::Refused);
    EXPECT_EQ(device.Result.Kind, TAgentWriteResult::Refused);

    // Paused, the line lets go of its port: another program reads the output over it, switched.
    line.SetPaused(true);
    ASSERT_TRUE(WaitFor([&] { return !sink.Paused().empty() && sink.Paused().back().Open; }));
    QProcess io;
    io.start(QStringLiteral(DVV_CLI_PATH), {QStringLiteral("io"), QStringLiteral("--port"), bus.Port(),
                                            QStringLiteral("--address"), QStringLiteral("2")});
    ASSERT_TRUE(WaitFor([&] { return io.state() == QProcess::NotRunning; }, 20000));
    const QString out = QString::fromUtf8(io.readAllStandardOutput());
    EXPECT_EQ(io.exitCode(), 0) << io.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("output 5: on\n"))) << out.toStdString();

    // The port also opens here, as any program's exclusive open would.
    {
        TPowerRsBus other;
        other.SetPortName(bus.Port());
        EXPECT_TRUE(other.Open()) << other.LastError().toStdString();
    }
    // A write while paused fails, with the reason.
    TWriteWait paused;
    line.Write(2, QStringLiteral("do5"), 0, paused.Done());
    ASSERT_TRUE(paused.Wait());
    EXPECT_EQ(paused.Result.Kind, TAgentWriteResult::Failed);

    // Resumed, it polls again.
    const size_t before = sink.ValueCount();
    line.SetPaused(false);
    ASSERT_TRUE(WaitFor([&] { return !sink.Paused().back().Open; }));
    ASSERT_TRUE(
        WaitFor([&] { return sink.ValuesSince(before, QStringLiteral("w"), 2, QStringLiteral("do5")) > 0; }));
}

TEST(AgentLine, ADeviceThatStopsAnsweringGoesOfflineAndComesBack) {
    TBus bus;
    ASSERT_TRUE(bus.Start({kAik, kDio}, 700));
    TRecordingSink sink;
    TAgentLine line(LineConfig(QStringLiteral("o"), bus.Port()), sink);
    line.Start();
    ASSERT_TRUE(WaitFor([&] { return sink.Devices().size() == 2; }));
    ASSERT_TRUE(
        WaitFor([&] { return sink.ValuesSince(0, QStringLiteral("o"), 1, QStringLiteral("ai1")) > 0; }));

    bus.Emulator.SetActive(false);
    ASSERT_TRUE(WaitFor([&] {
        return sink.HasState(QStringLiteral("o"), 1, false) && sink.HasState(QStringLiteral("o"), 2, false);
    }));
    // Its last values are told as not renewed.
    ASSERT_TRUE(WaitFor([&] {
        return sink.ValuesSince(0, QStringLiteral("o"), 1, QStringLiteral("ai1"), TAgentQuality::Timeout) > 0;
    }));

    const size_t states = sink.States().size();
    const size_t values = sink.ValueCount();
    bus.Emulator.SetActive(true);
    ASSERT_TRUE(bus.Emulator.Active());
    ASSERT_TRUE(WaitFor([&] {
        return sink.HasState(QStringLiteral("o"), 1, true, states) &&
               sink.HasState(QStringLiteral("o"), 2, true, states);
    }));
    ASSERT_TRUE(
        WaitFor([&] { return sink.ValuesSince(values, QStringLiteral("o"), 2, QStringLiteral("do5")) > 0; }));
    // Found again, not new: no second DeviceFound.
    EXPECT_EQ(sink.Devices().size(), 2u);
}

TEST(AgentLine, AModuleSwappedBetweenPollsIsFoundAgainAsTheNewOne) {
    TBus bus;
    ASSERT_TRUE(bus.Start({kAik, kDio}, 700));
    TRecordingSink sink;
    TAgentLineConfig config = LineConfig(QStringLiteral("s"), bus.Port());
    config.IdentityEveryMs = 300;
    TAgentLine line(config, sink);
    line.Start();
    ASSERT_TRUE(WaitFor([&] { return sink.Devices().size() == 2; }));
    // Another module in the first one's place, without a poll going unanswered.
    bus.Emulator.DeviceAt(0)->SystemChannel().SetSerialNumber(900);
    ASSERT_TRUE(WaitFor([&] { return sink.Devices().size() == 3; }));
    const TAgentDevice again = sink.Devices().back();
    EXPECT_EQ(again.Address, 1);
    EXPECT_EQ(again.Serial, QStringLiteral("900"));
    EXPECT_FALSE(sink.HasState(QStringLiteral("s"), 1, false));
    // The other one is asked too, and stays as it was.
    QThread::msleep(700);
    EXPECT_EQ(sink.Devices().size(), 3u);
}

// What a job asked of the line (a backup, a restore) has and is told.
struct TJobWait {
    std::mutex Lock;
    bool Ran = false;
    QString Failed;
    std::vector<int> Online;
    quint32 Serial = 0;

    bool Done() {
        std::lock_guard<std::mutex> g(Lock);
        return Ran || !Failed.isEmpty();
    }
};

TEST(AgentLine, JobsRunOnTheLineBetweenPollsAndAreRefusedWhenItCannot) {
    TBus bus;
    ASSERT_TRUE(bus.Start({kAik, kDio}, 700));
    TRecordingSink sink;
    TAgentLine line(LineConfig(QStringLiteral("j"), bus.Port()), sink);
    line.Start();
    ASSERT_TRUE(WaitFor([&] { return sink.Devices().size() == 2; }));

    // A job talks through the line's access point and may have a device found again.
    TJobWait job;
    line.Run(
        [&](TAgentLineAccess& Access) {
            TNerixModule m;
            m.SetAP(&Access.AP);
            m.SetAddress(2);
            quint32 serial = 0;
            m.ReadProperty(spSerialNumber, 0, serial);
            Access.Forget(1);
            std::lock_guard<std::mutex> g(job.Lock);
            job.Online = Access.Online;
            job.Serial = serial;
            job.Ran = true;
        },
        [&](const QString& Why) {
            std::lock_guard<std::mutex> g(job.Lock);
            job.Failed = Why;
        });
    ASSERT_TRUE(WaitFor([&] { return job.Done(); }));
    EXPECT_TRUE(job.Failed.isEmpty()) << job.Failed.toStdString();
    EXPECT_EQ(job.Online, (std::vector<int>{1, 2}));
    EXPECT_EQ(job.Serial, 701u);
    // The forgotten device is asked for its identity and channels again.
    ASSERT_TRUE(WaitFor([&] { return sink.Devices().size() == 3; }));
    EXPECT_EQ(sink.Devices().back().Address, 1);

    // Released to a person: the job is told why it did not run.
    line.SetPaused(true);
    ASSERT_TRUE(WaitFor([&] { return !sink.Paused().empty(); }));
    TJobWait paused;
    line.Run([&](TAgentLineAccess&) { paused.Ran = true; },
             [&](const QString& Why) {
                 std::lock_guard<std::mutex> g(paused.Lock);
                 paused.Failed = Why;
             });
    ASSERT_TRUE(WaitFor([&] { return paused.Done(); }));
    EXPECT_EQ(paused.Failed, QStringLiteral("the line is paused"));
    line.Stop();
    TJobWait stopped;
    line.Run([&](TAgentLineAccess&) { stopped.Ran = true; },
             [&](const QString& Why) { stopped.Failed = Why; });
    EXPECT_EQ(stopped.Failed, QStringLiteral("the line is not running"));
}

TEST(AgentLine, AVanishedPortIsToldAndOpenedAgainWhenItComesBack) {
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ttyAgent"));
    auto bus = std::make_unique<TBus>();
    ASSERT_TRUE(bus->Start({kDio}, 900));
    ASSERT_TRUE(QFile::link(bus->Port(), link));
    TRecordingSink sink;
    TAgentLine line(LineConfig(QStringLiteral("v"), link), sink);
    line.Start();
    ASSERT_TRUE(
        WaitFor([&] { return sink.ValuesSince(0, QStringLiteral("v"), 1, QStringLiteral("do5")) > 0; }));
    ASSERT_EQ(sink.Lines().size(), 1u);
    EXPECT_TRUE(sink.Lines()[0].Open);

    // The adapter is pulled: both ends of the cable go.
    bus->Emulator.SetActive(false);
    bus.reset();
    ASSERT_TRUE(WaitFor([&] { return sink.Lines().size() >= 2; }));
    EXPECT_FALSE(sink.Lines()[1].Open);
    EXPECT_FALSE(sink.Lines()[1].Error.isEmpty());
    EXPECT_FALSE(sink.HasState(QStringLiteral("v"), 1, false)) << "the device is not to blame";

    // It comes back (under the same name), and the line opens it and polls again.
    bus = std::make_unique<TBus>();
    ASSERT_TRUE(bus->Start({kDio}, 900));
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(bus->Port(), link));
    const size_t values = sink.ValueCount();
    ASSERT_TRUE(WaitFor([&] { return sink.Lines().back().Open; }, 15000));
    ASSERT_TRUE(
        WaitFor([&] { return sink.ValuesSince(values, QStringLiteral("v"), 1, QStringLiteral("do5")) > 0; }));
}

// A sensor bus's sensors are channels too: each sensor's temperature, and a humidity sensor's
// humidity, numbered over the device's buses.
TEST(AgentLine, PollsTheSensorsOfASensorBus) {
    TBus bus;
    ASSERT_TRUE(bus.Bridge->Ok());
    bus.Emulator.AddDevices(TVirtualKVDVEVABUS::kTypeCode, 1);
    auto* device = static_cast<TVirtualKVDVEVABUS*>(bus.Emulator.DeviceAt(0));
    std::vector<TVirtualPhysicalSensor>& attached = device->Attached(0);
    attached.clear();
    attached.push_back({TVirtualSensorId::Make(kHumidityKind, 0x100001), 2000, 0, 4000});
    attached.push_back({TVirtualSensorId::Make(kHumidityKind, 0x100002), 2500, 0, 5000});
    // A scan lists them; its busy moment is skipped on the device's clock.
    QByteArray answer;
    bus.Emulator.ProcessNerixRequest(NerixFrame(1, 1, 1, sbScan, kScanCommand), answer);
    device->Clock = [] { return TickCount() + 1000; };
    bus.Emulator.SetPortName(bus.Bridge->PathA());
    bus.Emulator.SetActive(true);
    ASSERT_TRUE(bus.Emulator.Active());

    TRecordingSink sink;
    TAgentLineConfig config = LineConfig(QStringLiteral("t"), bus.Port());
    config.Addresses = {1};
    TAgentLine line(config, sink);
    line.Start();
    ASSERT_TRUE(WaitFor([&] { return sink.Devices().size() == 1; }));
    const TAgentDevice found = sink.Devices()[0];
    EXPECT_EQ(found.Model, QStringLiteral("KVD-VEVA-BUS"));
    // The two on the first bus come first (the emulated device has sensors of its own on others).
    EXPECT_EQ(found.Channels.mid(0, 4), QStringList({"t1", "h1", "t2", "h2"}));
    ASSERT_TRUE(
        WaitFor([&] { return sink.ValuesSince(0, QStringLiteral("t"), 1, QStringLiteral("h2")) > 0; }));
    for (const TAgentValue& v : sink.Values()) {
        if (v.Channel.startsWith(QLatin1Char('t'))) {
            EXPECT_EQ(v.Unit, QStringLiteral("°C"));
            EXPECT_GT(v.Value, 10);
            EXPECT_LT(v.Value, 40);
        } else {
            EXPECT_EQ(v.Unit, QStringLiteral("%"));
            EXPECT_GT(v.Value, 30);
            EXPECT_LT(v.Value, 60);
        }
    }
}

// An exchange whose answer came with a broken CRC is counted as a CRC error, not as a time-out (with
// one try each, so that no retry hides it).
TEST(AgentLine, TellsCrcErrorsFromTimeOuts) {
    TBus bus;
    ASSERT_TRUE(bus.Start({kDio}, 300));
    TEmulatorFaults faults;
    QString error;
    ASSERT_TRUE(ParseEmulatorFaults(QStringLiteral("crc=0.1"), faults, error)) << error.toStdString();
    bus.Emulator.SetFaults(faults, 7);
    TRecordingSink sink;
    TAgentLineConfig config = LineConfig(QStringLiteral("c"), bus.Port());
    config.Addresses = {1};
    config.Tries = 1;
    TAgentLine line(config, sink);
    line.Start();
    ASSERT_TRUE(WaitFor([&] { return sink.Exchanges(TAgentExchange::CrcError) > 0; }))
        << sink.Exchanges(TAgentExchange::Answer) << " answers, " << sink.Exchanges(TAgentExchange::Timeout)
        << " time-outs";
    ASSERT_TRUE(
        WaitFor([&] { return sink.ValuesSince(0, QStringLiteral("c"), 1, QStringLiteral("do5")) > 3; }));
    // Every answer came, if broken: nothing timed out.
    EXPECT_EQ(sink.Exchanges(TAgentExchange::Timeout), 0);
}

TEST(AgentLine, StopsWithinASecondWhileNothingAnswers) {
    TBus bus;
    ASSERT_TRUE(bus.Start({}, 0));
    TRecordingSink sink;
    TAgentLineConfig config = LineConfig(QStringLiteral("s"), bus.Port());
    config.TimeoutMs = 300;
    config.Tries = 3;
    config.Addresses.clear();
    for (int a = 1; a <= 32; ++a)
        config.Addresses.push_back(a);
    TAgentLine line(config, sink);
    line.Start();
    ASSERT_TRUE(WaitFor([&] { return sink.Exchanges(TAgentExchange::Timeout) > 0; }));
    // Half-way through the next attempt's time-out.
    WaitFor([] { return false; }, 150);
    QElapsedTimer t;
    t.start();
    line.Stop();
    EXPECT_LT(t.elapsed(), 1000);
    RecordProperty("StopMs", int(t.elapsed()));
}

} // namespace
