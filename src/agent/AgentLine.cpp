#include "agent/AgentLine.h"

#include "agent/AgentChannels.h"
#include "discovery/BusScan.h"
#include "model/AOChannel.h"
#include "model/DIChannel.h"
#include "model/DIOAccess.h"
#include "model/DOChannel.h"
#include "model/DeviceRegister.h"
#include "model/FirmwareVersion.h"
#include "model/FlowChannel.h"
#include "model/IOModule.h"
#include "model/Line.h"
#include "model/ModuleFactory.h"
#include "model/SimpleChannel.h"
#include "model/TermoChannel.h"
#include "model/ZUVOModule.h"
#include "protocol/NerixModule.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace {

using TClock = std::chrono::steady_clock;
using TTime = TClock::time_point;
using std::chrono::milliseconds;

// The first wait before a vanished or refused port is opened again, and the longest.
constexpr int kFirstReopenMs = 1000;
constexpr int kLongestReopenMs = 30000;
// A device that went offline is asked again after this, doubling up to the search period.
constexpr int kFirstReprobeMs = 1000;

TLineOptions LineOptionsOf(const TAgentLineConfig& Config) {
    TLineOptions o;
    o.Port = Config.Port;
    o.UdpHost = Config.UdpHost;
    o.UdpPort = Config.UdpPort;
    o.TcpHost = Config.TcpHost;
    o.TcpPort = Config.TcpPort;
    o.Mbap = Config.Mbap;
    o.Baud = Config.Speed;
    o.TimeoutMs = Config.TimeoutMs;
    // The line's access point tries once; the agent's counting access point makes the tries.
    o.Tries = 1;
    return o;
}

// The access point the line's modules talk through: every exchange goes to the line's own access
// point (which makes the tries), is timed and counted, waits the pause between requests, and is not
// started at all once the line is asked to stop or pause.
class TCountingAP : public TAccessPoint {
public:
    explicit TCountingAP(TLine& Line) : FLine(Line) { SetTryCount(1); }

    std::function<bool()> Abort;
    std::function<void(TAgentExchange Outcome, int Tries, double Ms)> OnExchange;
    int PauseMs = 0;
    int Tries = 2;

    bool DoExchange(const quint8* Request, int RequestLength, quint8* Answer, int AnswerLength) override {
        if (Abort && Abort()) {
            SetLastError(QStringLiteral("the line is stopping"));
            return false;
        }
        if (!FLine.IsOpen() || FLine.Vanished())
            return false;
        if (PauseMs > 0) {
            const TTime due = FLastEnd + milliseconds(PauseMs);
            while (TClock::now() < due && !(Abort && Abort()))
                std::this_thread::sleep_for(std::min<TClock::duration>(due - TClock::now(), milliseconds(5)));
        }
        TAccessPoint* inner = FLine.AP();
        const bool serial = !FLine.Udp() && !FLine.Tcp();
        int attempts = 0;
        bool fullFrame = false;
        inner->OnTraffic = [&attempts](const quint8*, quint16, bool Received) {
            if (!Received)
                ++attempts;
        };
        if (serial)
            FLine.Bus().OnDataTransfer = [&fullFrame, AnswerLength](const quint8*, quint16, const quint8*,
                                                                    quint16 RxSize) {
                // A whole frame came but was not taken: its check (the CRC) failed.
                if (AnswerLength > 0 && RxSize >= AnswerLength)
                    fullFrame = true;
            };
        const TAnswerCheck* check = AnswerCheck();
        const TTime start = TClock::now();
        // The tries are made here, one attempt of the line's access point each, so that a stop or a
        // pause waits for one attempt at most, never for all the tries of a silent device.
        bool ok = false;
        for (int attempt = 0; attempt < Tries && !ok; ++attempt) {
            if (attempt > 0 && Abort && Abort())
                break;
            fullFrame = false; // the outcome is the last attempt's
            ok = inner->Exchange(Request, RequestLength, AnswerLength, Answer,
                                 check ? *check : TAnswerCheck{});
            if (!ok && attempts == 0)
                break; // refused without traffic: another try would be refused too
        }
        FLastEnd = TClock::now();
        const double ms = std::chrono::duration<double, std::milli>(FLastEnd - start).count();
        inner->OnTraffic = nullptr;
        if (serial)
            FLine.Bus().OnDataTransfer = nullptr;
        if (!ok)
            SetLastError(inner->LastError());
        TAgentExchange outcome = TAgentExchange::Answer;
        if (!ok)
            outcome = attempts == 0 ? TAgentExchange::Refused
                      : fullFrame   ? TAgentExchange::CrcError
                                    : TAgentExchange::Timeout;
        if (OnExchange)
            OnExchange(outcome, std::max(attempts, 1), ms);
        return ok;
    }
    int GetBaudrate() const override { return FLine.AP()->Baudrate(); }
    void SetTimeout(int Value) override { FLine.AP()->SetTimeout(Value); }
    int GetTimeout() const override { return FLine.AP()->Timeout(); }
    bool IsOpen() const override { return FLine.IsOpen(); }

private:
    TLine& FLine;
    TTime FLastEnd{};
};

// A device found on the line, with its model (made on the line's thread).
struct TDevice {
    int Address = 0;
    quint16 Type = 0;
    quint32 Serial = 0;
    quint64 Mask = 0;
    TAgentDevice Found;
    std::unique_ptr<TZUVOModule> Module;
    std::unique_ptr<TDIOAccess> Dio;
    std::unique_ptr<TSensorBusDevice> Sensors;
    std::vector<std::vector<TSensorRow>> Rows; // each bus's sensors, as listed when found
    std::vector<TAgentChannel> Channels;
    std::vector<double> Last;
    std::vector<bool> HaveLast;
    bool Online = false;
    TTime NextProbe{};
    int ReprobeMs = kFirstReprobeMs;
    TTime NextIdentity{}; // when its serial number is asked again: a module swapped between polls
};

struct TWriteJob {
    int Address = 0;
    QString Channel;
    double Value = 0;
    std::function<void(const TAgentWriteResult&)> Done;
};

struct TLineJob {
    std::function<void(TAgentLineAccess&)> Run;
    std::function<void(const QString&)> Failed;
};

TAgentWriteResult Result(TAgentWriteResult::TKind Kind, const QString& Text, double Value = 0) {
    TAgentWriteResult r;
    r.Kind = Kind;
    r.Text = Text;
    r.Value = Value;
    return r;
}

// The checks a write passes before it goes to the line: the device and channel exist, the channel
// is an output and the value is one it takes. Empty when it may go.
QString WriteRefusal(const std::vector<TAgentChannel>* Channels, int Address, const QString& Channel,
                     double Value, const TAgentChannel** Found) {
    if (!Channels)
        return QStringLiteral("no device found at address %1").arg(Address);
    const auto it = std::find_if(Channels->begin(), Channels->end(),
                                 [&](const TAgentChannel& c) { return c.Name == Channel; });
    if (it == Channels->end())
        return QStringLiteral("the device at address %1 has no channel %2").arg(Address).arg(Channel);
    if (Found)
        *Found = &*it;
    if (!it->Writable())
        return QStringLiteral("%1 is an input").arg(Channel);
    if (!std::isfinite(Value))
        return QStringLiteral("%1 takes a number").arg(Channel);
    if (it->Kind == TAgentChannelKind::DiscreteOutput && Value != 0 && Value != 1)
        return QStringLiteral("%1 takes 0 or 1, not %2").arg(Channel).arg(Value);
    if (it->Kind == TAgentChannelKind::AnalogOutput && it->Low < it->High &&
        (Value < it->Low || Value > it->High))
        return QStringLiteral("%1 takes %2 to %3%4, not %5")
            .arg(Channel)
            .arg(it->Low)
            .arg(it->High)
            .arg(it->Unit.isEmpty() ? QString() : QStringLiteral(" ") + it->Unit)
            .arg(Value);
    return {};
}

} // namespace

class TAgentLineThread : public QThread {
public:
    explicit TAgentLineThread(std::function<void()> Body) : FBody(std::move(Body)) {}

protected:
    void run() override { FBody(); }

private:
    std::function<void()> FBody;
};

struct TAgentLine::TPrivate {
    TPrivate(const TAgentLineConfig& C, TAgentSink& S) : Config(C), Sink(S) {}

    const TAgentLineConfig Config;
    TAgentSink& Sink;
    std::unique_ptr<TAgentLineThread> Thread;

    std::atomic<bool> Stopping{false};
    std::atomic<bool> Paused{false};
    std::mutex Lock; // guards Writes, Jobs and Channels; never held during an exchange
    std::condition_variable Wake;
    std::deque<TWriteJob> Writes;
    std::deque<TLineJob> Jobs;
    // What each found device has, for the writes refused at once on the caller's thread.
    std::map<int, std::vector<TAgentChannel>> Channels;

    void Run();
};

namespace {

// The line's work, on its thread: every object here is made and used there alone.
class TWorker {
public:
    TWorker(const TAgentLineConfig& Config, TAgentSink& Sink, std::atomic<bool>& Stopping,
            std::atomic<bool>& Paused, std::mutex& Lock, std::condition_variable& Wake,
            std::deque<TWriteJob>& Writes, std::deque<TLineJob>& Jobs,
            std::map<int, std::vector<TAgentChannel>>& Channels)
        : FConfig(Config), FSink(Sink), FStopping(Stopping), FPaused(Paused), FLock(Lock), FWake(Wake),
          FWrites(Writes), FJobs(Jobs), FChannels(Channels), FLine(LineOptionsOf(Config)), FAP(FLine) {
        FAP.PauseMs = Config.PauseMs;
        FAP.Tries = std::clamp(Config.Tries, 1, 10);
        FAP.Abort = [this] { return FStopping.load() || FPaused.load(); };
        FAP.OnExchange = [this](TAgentExchange Outcome, int Tries, double Ms) {
            if (Outcome == TAgentExchange::Answer)
                ++FAnswers;
            // A job's exchanges (a backup, a restore) are not the polling whose health is counted,
            // and the line does not know which address each of them asks.
            if (!FInJob)
                FSink.Exchange(FConfig.Name, FCurrentAddress, Outcome, Tries, Ms);
        };
        BuildDeviceRegister(FCatalogue);
    }

    void Run() {
        const TTime start = TClock::now();
        for (int address : FConfig.Addresses)
            FNextSearch[address] = start;
        while (!FStopping) {
            if (FPaused.load() != FIsPaused) {
                FIsPaused = FPaused.load();
                if (FIsPaused) {
                    CloseLine();
                    FSink.LinePaused(FConfig.Name, true);
                } else {
                    FSink.LinePaused(FConfig.Name, false);
                    FNextOpen = TTime{};
                    FReopenMs = kFirstReopenMs;
                }
                continue;
            }
            if (FIsPaused) {
                FailWrites(QStringLiteral("the line is paused"));
                WaitUntil(TClock::now() + milliseconds(1000));
                continue;
            }
            if (!FOpen && !OpenLine())
                continue;
            Search();
            if (LineGone())
                continue;
            const TTime roundStart = TClock::now();
            Poll();
            if (LineGone())
                continue;
            RunWrites();
            RunJobs();
            const TTime due = roundStart + milliseconds(std::max(FConfig.PollMs, 1));
            while (!FStopping && FPaused.load() == FIsPaused && TClock::now() < due) {
                WaitUntil(due);
                RunWrites();
                RunJobs();
            }
        }
        FailWrites(QStringLiteral("the line stopped"));
        FLine.Close();
    }

private:
    bool Abort() const { return FStopping.load() || FPaused.load() != FIsPaused; }

    // Waits until Until, a stop, a pause or resume, or a write.
    void WaitUntil(TTime Until) {
        std::unique_lock<std::mutex> lock(FLock);
        FWake.wait_until(lock, Until, [&] {
            return FStopping.load() || FPaused.load() != FIsPaused || !FWrites.empty() || !FJobs.empty();
        });
    }

    bool OpenLine() {
        const TTime now = TClock::now();
        if (now < FNextOpen) {
            FailWrites(QStringLiteral("the line is closed: %1").arg(FLastError));
            WaitUntil(FNextOpen);
            return false;
        }
        // No window runs on this thread: an exchange waits for the answer in one piece instead of
        // waking every few milliseconds to run events there are none of.
        FLine.Bus().SetOwnThread(true);
        if (FLine.Open()) {
            FOpen = true;
            FReopenMs = kFirstReopenMs;
            FLastError.clear();
            FSink.LineState(FConfig.Name, true, QString());
            return true;
        }
        const QString error = FLine.OpenError();
        if (!FClosedTold || error != FLastError)
            FSink.LineState(FConfig.Name, false, error);
        FClosedTold = true;
        FLastError = error;
        FNextOpen = now + milliseconds(FReopenMs);
        FReopenMs = std::min(FReopenMs * 2, kLongestReopenMs);
        return false;
    }

    void CloseLine() {
        if (!FOpen)
            return;
        FLine.Close();
        FOpen = false;
        MarkValues(TAgentQuality::Stale);
    }

    // The serial device went away under the line: told, closed, opened again with back-off.
    bool LineGone() {
        if (!FOpen || !FLine.Vanished())
            return !FOpen;
        const QString error =
            QStringLiteral("%1 went away: %2")
                .arg(FConfig.Port, FLine.Bus().LastError().isEmpty() ? QStringLiteral("input/output error")
                                                                     : FLine.Bus().LastError());
        CloseLine();
        FSink.LineState(FConfig.Name, false, error);
        FClosedTold = true;
        FLastError = error;
        FReopenMs = kFirstReopenMs;
        FNextOpen = TClock::now() + milliseconds(FReopenMs);
        FReopenMs *= 2;
        return true;
    }

    void MarkValues(TAgentQuality Quality) {
        for (auto& [address, device] : FDevices)
            if (device.Online)
                TellLast(device, Quality);
    }

    void TellLast(const TDevice& Device, TAgentQuality Quality) {
        for (size_t i = 0; i < Device.Channels.size(); ++i)
            if (Device.HaveLast[i])
                Tell(Device, i, Device.Last[i], Quality);
    }

    void Tell(const TDevice& Device, size_t Channel, double Value, TAgentQuality Quality) {
        TAgentValue v;
        v.Line = FConfig.Name;
        v.Address = Device.Address;
        v.Channel = Device.Channels[Channel].Name;
        v.Value = Value;
        v.Unit = Device.Channels[Channel].Unit;
        v.Time = QDateTime::currentDateTimeUtc();
        v.Quality = Quality;
        FSink.Value(v);
    }

    void Search() {
        const TTime now = TClock::now();
        const int periodMs = std::max(FConfig.SearchEveryMin, 0) * 60000;
        for (int address : FConfig.Addresses) {
            if (Abort() || LineGone())
                return;
            auto known = FDevices.find(address);
            if (known != FDevices.end() && known->second.Online) {
                if (now >= known->second.NextIdentity)
                    CheckIdentity(known->second);
                continue;
            }
            const bool due =
                known != FDevices.end() ? now >= known->second.NextProbe : now >= FNextSearch[address];
            if (!due)
                continue;
            RunWrites();
            const qint64 answersBefore = FAnswers;
            const bool found = Probe(address);
            if (found || Abort() || LineGone())
                continue;
            // Something answered but the identity did not come whole (a broken frame on a noisy
            // line): asked again soon, not after the search period.
            const bool answered = FAnswers > answersBefore;
            if (known != FDevices.end()) {
                TDevice& d = known->second;
                d.NextProbe = TClock::now() + milliseconds(d.ReprobeMs);
                d.ReprobeMs = std::min(d.ReprobeMs * 2, std::max(periodMs, kFirstReprobeMs));
            } else {
                FNextSearch[address] =
                    TClock::now() +
                    milliseconds(answered ? kFirstReprobeMs : std::max(periodMs, kFirstReprobeMs));
            }
        }
    }

    // A module replaced while the line was polling (quicker than its tries) answers at the same
    // address with another serial number: it is probed again at once, as a new device.
    void CheckIdentity(TDevice& D) {
        D.NextIdentity = TClock::now() + milliseconds(std::max(FConfig.IdentityEveryMs, 1));
        if (!D.Serial)
            return; // a model without serial numbers: told apart when found again
        FCurrentAddress = D.Address;
        TNerixModule probe;
        probe.SetTransferProtocol(FConfig.Protocol);
        probe.SetAP(&FAP);
        probe.SetAddress(quint8(D.Address));
        quint32 serial = 0;
        if (probe.ReadProperty(spSerialNumber, 0, serial) && serial != D.Serial) {
            D.Online = false;
            D.NextProbe = TTime{};
        }
    }

    // Asks Address for its identity; a device that answers is made (or found again) and polled.
    bool Probe(int Address) {
        FCurrentAddress = Address;
        TBusScan scan(FProbeModule, FAP);
        TProbeResult id;
        if (!scan.ProbeAddress(quint8(Address), 0, FConfig.Protocol, id))
            return false;
        auto known = FDevices.find(Address);
        if (known != FDevices.end() && known->second.Type == id.TypeCode &&
            known->second.Serial == id.SerialNumber) {
            TDevice& d = known->second;
            d.Online = true;
            d.ReprobeMs = kFirstReprobeMs;
            d.NextIdentity = TClock::now() + milliseconds(std::max(FConfig.IdentityEveryMs, 1));
            FSink.DeviceState(FConfig.Name, Address, true);
            return true;
        }
        TDevice d;
        d.Address = Address;
        d.Type = id.TypeCode;
        d.Serial = id.SerialNumber;
        d.Mask = TDeviceProps::ChannelMaskFor(id.TypeCode, id.ChannelMask);
        TModuleCreation created = CreateModuleForType(id.TypeCode);
        d.Module = std::move(created.Module);
        QString firmware;
        if (d.Module) {
            d.Module->SetAP(&FAP);
            d.Module->SetAddress(quint8(Address));
            d.Module->SetTransferProtocol(FConfig.Protocol);
            const quint32 word = d.Module->SystemChannel().ReadFirmwareVersion();
            if (d.Module->Ok)
                firmware = FirmwareVersionText(word);
            const std::vector<QString> unknown = ReadUnits(d);
            if (TSensorBusDevice::Serves(d.Type)) {
                d.Sensors = std::make_unique<TSensorBusDevice>(*d.Module, d.Type, d.Mask);
                d.Rows.resize(d.Sensors->Buses().size());
                for (size_t bus = 0; bus < d.Rows.size() && !Abort(); ++bus)
                    d.Sensors->FillSensorList(int(bus), d.Rows[bus]);
            }
            d.Channels = AgentChannelsOf(*d.Module, d.Type, d.Mask, FCatalogue, d.Rows);
            for (TAgentChannel& c : d.Channels)
                if (std::find(unknown.begin(), unknown.end(), c.Name) != unknown.end()) {
                    c.Unit.clear();
                    c.Low = c.High = 0;
                }
            if (auto* io = dynamic_cast<TIOModule*>(d.Module.get());
                io && (io->DIOManager() || io->DIOManagerExt()))
                d.Dio = std::make_unique<TDIOAccess>(io, DIOPointsOf(d.Type, d.Mask, FCatalogue));
        }
        if (Abort())
            return false;
        d.Last.assign(d.Channels.size(), 0);
        d.HaveLast.assign(d.Channels.size(), false);
        d.Online = true;
        d.NextIdentity = TClock::now() + milliseconds(std::max(FConfig.IdentityEveryMs, 1));
        d.Found.Line = FConfig.Name;
        d.Found.Address = Address;
        d.Found.Model = ModelNameOf(d.Type);
        d.Found.TypeCode = d.Type;
        d.Found.Serial = d.Serial ? QString::number(d.Serial) : QString();
        d.Found.Firmware = firmware;
        for (const TAgentChannel& c : d.Channels)
            d.Found.Channels << c.Name;
        {
            std::lock_guard<std::mutex> guard(FLock);
            FChannels[Address] = d.Channels;
        }
        const TAgentDevice found = d.Found;
        FDevices[Address] = std::move(d);
        FSink.DeviceFound(found);
        FSink.DeviceState(FConfig.Name, Address, true);
        return true;
    }

    // The analog channels' ranges (their units) and the inputs' result format, once when found. The
    // channels whose range did not read: they have no unit (and an output no range to check).
    std::vector<QString> ReadUnits(TDevice& D) {
        QString error;
        std::vector<QString> unknown;
        for (const TAgentChannel& c : AgentChannelsOf(*D.Module, D.Type, D.Mask, FCatalogue)) {
            if (Abort())
                return unknown;
            bool ok = true;
            if (c.Kind == TAgentChannelKind::AnalogInput) {
                TSimpleChannel* ch = D.Module->AnalogInput(c.Index);
                ok = ch->ReadSettings(ssRangeCode, error);
                ch->ReadSettings(ssFlags, error);
            } else if (c.Kind == TAgentChannelKind::AnalogOutput) {
                ok = D.Module->AnalogOutput(c.Index)->ReadSettings(ssRangeCode, error);
            }
            if (!ok)
                unknown.push_back(c.Name);
        }
        return unknown;
    }

    void Poll() {
        for (auto& [address, device] : FDevices) {
            if (Abort() || LineGone())
                return;
            if (!device.Online)
                continue;
            RunWrites();
            PollDevice(device);
        }
    }

    // One read of a channel that is not read through the manager; nothing when it did not answer.
    std::optional<double> Read(TDevice& D, const TAgentChannel& C) {
        TZUVOModule& m = *D.Module;
        m.Ok = false;
        switch (C.Kind) {
        case TAgentChannelKind::AnalogInput: {
            TSimpleChannel* ch = m.AnalogInput(C.Index);
            const float v = ch->IntegerResult() ? ch->ReadValueInteger() : ch->ReadValue();
            return m.Ok ? std::optional<double>(v) : std::nullopt;
        }
        case TAgentChannelKind::AnalogOutput: {
            const float v = m.AnalogOutput(C.Index)->ReadOutput();
            return m.Ok ? std::optional<double>(v) : std::nullopt;
        }
        case TAgentChannelKind::DiscreteInput: {
            TDIChannel* ch = m.DiscreteInput(C.Index);
            return ch->ReadState() ? std::optional<double>(ch->State != 0 ? 1 : 0) : std::nullopt;
        }
        case TAgentChannelKind::DiscreteOutput: {
            const int v = m.DiscreteOutput(C.Index)->ReadOutput();
            return v >= 0 ? std::optional<double>(v) : std::nullopt;
        }
        case TAgentChannelKind::Temperature: {
            const float v = m.TermoChannel(C.Index)->ReadTemperature();
            return m.Ok ? std::optional<double>(v) : std::nullopt;
        }
        case TAgentChannelKind::Humidity:
            break; // sensor-bus sensors only, read by the bus's poll
        case TAgentChannelKind::Counter: {
            TFlowChannel* ch = m.FlowChannel(C.Index);
            return ch->ReadMeasurements() ? std::optional<double>(double(ch->PulseCount)) : std::nullopt;
        }
        }
        return std::nullopt;
    }

    void PollDevice(TDevice& D) {
        FCurrentAddress = D.Address;
        bool failed = false;
        const bool managed = D.Dio && std::any_of(D.Channels.begin(), D.Channels.end(),
                                                  [](const TAgentChannel& c) { return c.Managed; });
        if (managed) {
            TDIOSnapshot s;
            if (D.Dio->Read(s)) {
                for (size_t i = 0; i < D.Channels.size(); ++i) {
                    const TAgentChannel& c = D.Channels[i];
                    if (!c.Managed)
                        continue;
                    const auto& side = c.Kind == TAgentChannelKind::DiscreteInput ? s.Inputs : s.Outputs;
                    if (size_t(c.Index) < side.size())
                        Renew(D, i, side[size_t(c.Index)].On ? 1 : 0);
                }
            } else {
                failed = true;
            }
        }
        for (size_t bus = 0; D.Sensors && bus < D.Rows.size() && !failed; ++bus) {
            // A bus without sensors is not polled (its processor row alone is nothing of ours).
            if (std::none_of(D.Rows[bus].begin(), D.Rows[bus].end(),
                             [](const TSensorRow& r) { return !r.Cpu; }))
                continue;
            if (Abort())
                return;
            if (!D.Sensors->Poll(int(bus), D.Rows[bus])) {
                failed = true;
                break;
            }
            for (size_t i = 0; i < D.Channels.size(); ++i) {
                const TAgentChannel& c = D.Channels[i];
                if (c.Row < 0 || c.Index != int(bus) || size_t(c.Row) >= D.Rows[bus].size())
                    continue;
                const TSensorRow& row = D.Rows[bus][size_t(c.Row)];
                const bool humidity = c.Kind == TAgentChannelKind::Humidity;
                // A reading the sensor marks as its error is no value: the last one is stale.
                if ((humidity ? HumidityLook(row) : TemperatureLook(row)) == TCellLook::Value)
                    Renew(D, i, humidity ? row.Humidity : row.Temperature);
                else if (D.HaveLast[i])
                    Tell(D, i, D.Last[i], TAgentQuality::Stale);
            }
        }
        for (size_t i = 0; i < D.Channels.size() && !failed; ++i) {
            if (D.Channels[i].Managed || D.Channels[i].Row >= 0)
                continue;
            if (Abort())
                return;
            if (const std::optional<double> v = Read(D, D.Channels[i]))
                Renew(D, i, *v);
            else
                failed = true;
        }
        if (!D.Module && !Answers(D))
            failed = true;
        if (!failed || Abort() || FLine.Vanished())
            return;
        // A read went unanswered after its tries: the device is offline unless it still answers the
        // simplest question (then only what failed is stale).
        if (Answers(D)) {
            for (size_t i = 0; i < D.Channels.size(); ++i)
                if (D.HaveLast[i])
                    Tell(D, i, D.Last[i], TAgentQuality::Stale);
            return;
        }
        if (Abort() || FLine.Vanished())
            return;
        D.Online = false;
        D.ReprobeMs = kFirstReprobeMs;
        D.NextProbe = TClock::now() + milliseconds(D.ReprobeMs);
        FSink.DeviceState(FConfig.Name, D.Address, false);
        TellLast(D, TAgentQuality::Timeout);
    }

    bool Answers(TDevice& D) {
        FCurrentAddress = D.Address;
        FProbeModule.SetAddress(quint8(D.Address));
        FProbeModule.SetTransferProtocol(FConfig.Protocol);
        FProbeModule.SetAP(&FAP);
        quint32 type = 0;
        return FProbeModule.ReadProperty(spTypeCode, 0, type) && quint16(type) == D.Type;
    }

    void Renew(TDevice& D, size_t I, double Value) {
        D.Last[I] = Value;
        D.HaveLast[I] = true;
        Tell(D, I, Value, TAgentQuality::Good);
    }

    std::deque<TWriteJob> TakeWrites() {
        std::lock_guard<std::mutex> guard(FLock);
        std::deque<TWriteJob> jobs;
        jobs.swap(FWrites);
        return jobs;
    }

    void FailWrites(const QString& Why) {
        for (TWriteJob& job : TakeWrites())
            if (job.Done)
                job.Done(Result(TAgentWriteResult::Failed, Why));
        for (TLineJob& job : TakeJobs())
            if (job.Failed)
                job.Failed(Why);
    }

    std::deque<TLineJob> TakeJobs() {
        std::lock_guard<std::mutex> guard(FLock);
        std::deque<TLineJob> jobs;
        jobs.swap(FJobs);
        return jobs;
    }

    // The jobs asked since the last round, with the port open; the devices a job changed are
    // searched again at once.
    void RunJobs() {
        for (TLineJob& job : TakeJobs()) {
            if (Abort() || !FOpen) {
                if (job.Failed)
                    job.Failed(FStopping        ? QStringLiteral("the line stopped")
                               : FPaused.load() ? QStringLiteral("the line is paused")
                                                : QStringLiteral("the line is closed: %1").arg(FLastError));
                continue;
            }
            TAgentLineAccess access{FAP, FConfig, {}, FStopping, {}};
            for (int address : FConfig.Addresses)
                if (auto it = FDevices.find(address); it != FDevices.end() && it->second.Online)
                    access.Online.push_back(address);
            std::vector<int> forgotten;
            access.Forget = [&](int Address) { forgotten.push_back(Address); };
            FInJob = true;
            job.Run(access);
            FInJob = false;
            for (int address : forgotten) {
                FDevices.erase(address);
                {
                    std::lock_guard<std::mutex> guard(FLock);
                    FChannels.erase(address);
                }
                FNextSearch[address] = TClock::now();
            }
        }
    }

    void RunWrites() {
        for (TWriteJob& job : TakeWrites()) {
            const TAgentWriteResult r =
                Abort() ? Result(TAgentWriteResult::Failed, QStringLiteral("the line is stopping"))
                        : DoWrite(job);
            if (job.Done)
                job.Done(r);
        }
    }

    TAgentWriteResult DoWrite(const TWriteJob& Job) {
        auto it = FDevices.find(Job.Address);
        const TAgentChannel* channel = nullptr;
        const QString refusal = WriteRefusal(it == FDevices.end() ? nullptr : &it->second.Channels,
                                             Job.Address, Job.Channel, Job.Value, &channel);
        if (!refusal.isEmpty())
            return Result(TAgentWriteResult::Refused, refusal);
        TDevice& d = it->second;
        if (!d.Online)
            return Result(TAgentWriteResult::Failed,
                          QStringLiteral("the device at address %1 is offline").arg(Job.Address));
        const size_t index = size_t(channel - d.Channels.data());
        FCurrentAddress = d.Address;
        TZUVOModule& m = *d.Module;
        std::optional<double> back;
        bool written = false;
        if (channel->Kind == TAgentChannelKind::DiscreteOutput) {
            const bool on = Job.Value != 0;
            if (channel->Managed) {
                const int number = d.Dio->Points().Outputs[size_t(channel->Index)].Number;
                written = d.Dio->Switch({{number, on}});
                TDIOSnapshot s;
                if (written && d.Dio->Read(s) && size_t(channel->Index) < s.Outputs.size())
                    back = s.Outputs[size_t(channel->Index)].On ? 1 : 0;
            } else {
                written = m.DiscreteOutput(channel->Index)->SetOutput(on);
                if (written)
                    back = Read(d, *channel);
            }
        } else {
            written = m.AnalogOutput(channel->Index)->WriteOutput(float(Job.Value));
            if (written)
                back = Read(d, *channel);
        }
        if (!written)
            return Result(
                TAgentWriteResult::Failed,
                QStringLiteral("writing %1 at address %2 got no answer").arg(Job.Channel).arg(Job.Address));
        if (!back)
            return Result(TAgentWriteResult::Failed,
                          QStringLiteral("%1 at address %2 was written but did not read back")
                              .arg(Job.Channel)
                              .arg(Job.Address));
        Renew(d, index, *back);
        if (channel->Kind == TAgentChannelKind::DiscreteOutput && *back != Job.Value)
            return Result(TAgentWriteResult::Failed,
                          QStringLiteral("%1 at address %2 was written %3 but reads %4")
                              .arg(Job.Channel)
                              .arg(Job.Address)
                              .arg(Job.Value)
                              .arg(*back),
                          *back);
        return Result(TAgentWriteResult::Done, QStringLiteral("done"), *back);
    }

    const TAgentLineConfig& FConfig;
    TAgentSink& FSink;
    std::atomic<bool>& FStopping;
    std::atomic<bool>& FPaused;
    std::mutex& FLock;
    std::condition_variable& FWake;
    std::deque<TWriteJob>& FWrites;
    std::deque<TLineJob>& FJobs;
    std::map<int, std::vector<TAgentChannel>>& FChannels;

    TLine FLine;
    TCountingAP FAP;
    TNerixModule FProbeModule;
    TDeviceRegister FCatalogue;
    std::map<int, TDevice> FDevices;
    std::map<int, TTime> FNextSearch;
    int FCurrentAddress = 0;
    bool FInJob = false; // a job runs: its exchanges are not counted
    qint64 FAnswers = 0; // exchanges answered so far
    bool FOpen = false;
    bool FIsPaused = false;
    bool FClosedTold = false;
    QString FLastError;
    TTime FNextOpen{};
    int FReopenMs = kFirstReopenMs;
};

} // namespace

void TAgentLine::TPrivate::Run() {
    TWorker worker(Config, Sink, Stopping, Paused, Lock, Wake, Writes, Jobs, Channels);
    worker.Run();
}

TAgentLine::TAgentLine(const TAgentLineConfig& Config, TAgentSink& Sink)
    : d(std::make_unique<TPrivate>(Config, Sink)) {}

TAgentLine::~TAgentLine() {
    Stop();
}

const TAgentLineConfig& TAgentLine::Config() const {
    return d->Config;
}

void TAgentLine::Start() {
    if (d->Thread)
        return;
    d->Stopping = false;
    d->Thread = std::make_unique<TAgentLineThread>([this] { d->Run(); });
    d->Thread->setObjectName(QStringLiteral("line ") + d->Config.Name);
    d->Thread->start();
}

void TAgentLine::RequestStop() {
    {
        std::lock_guard<std::mutex> guard(d->Lock);
        d->Stopping = true;
    }
    d->Wake.notify_all();
}

void TAgentLine::Stop() {
    if (!d->Thread)
        return;
    RequestStop();
    d->Thread->wait();
    d->Thread.reset();
    // Writes and jobs asked after the thread ended are told here.
    std::deque<TWriteJob> writes;
    std::deque<TLineJob> jobs;
    {
        std::lock_guard<std::mutex> guard(d->Lock);
        writes.swap(d->Writes);
        jobs.swap(d->Jobs);
    }
    for (TWriteJob& write : writes)
        if (write.Done)
            write.Done(Result(TAgentWriteResult::Failed, QStringLiteral("the line stopped")));
    for (TLineJob& job : jobs)
        if (job.Failed)
            job.Failed(QStringLiteral("the line stopped"));
}

void TAgentLine::Write(int Address, const QString& Channel, double Value,
                       std::function<void(const TAgentWriteResult&)> Done) {
    {
        std::unique_lock<std::mutex> lock(d->Lock);
        // What is known to be refused is refused at once, without waiting for the line.
        const auto it = d->Channels.find(Address);
        const QString refusal =
            WriteRefusal(it == d->Channels.end() ? nullptr : &it->second, Address, Channel, Value, nullptr);
        if (refusal.isEmpty() && d->Thread && !d->Stopping) {
            d->Writes.push_back({Address, Channel, Value, std::move(Done)});
            lock.unlock();
            d->Wake.notify_all();
            return;
        }
        lock.unlock();
        if (Done)
            Done(Result(refusal.isEmpty() ? TAgentWriteResult::Failed : TAgentWriteResult::Refused,
                        refusal.isEmpty() ? QStringLiteral("the line is not running") : refusal));
    }
}

void TAgentLine::SetPaused(bool Paused) {
    {
        std::lock_guard<std::mutex> guard(d->Lock);
        d->Paused = Paused;
    }
    d->Wake.notify_all();
}

void TAgentLine::Run(std::function<void(TAgentLineAccess&)> Job,
                     std::function<void(const QString& Why)> Failed) {
    {
        std::unique_lock<std::mutex> lock(d->Lock);
        if (d->Thread && !d->Stopping) {
            d->Jobs.push_back({std::move(Job), std::move(Failed)});
            lock.unlock();
            d->Wake.notify_all();
            return;
        }
    }
    if (Failed)
        Failed(QStringLiteral("the line is not running"));
}
