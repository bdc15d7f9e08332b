#include "emulator/DemoSignals.h"

#include "emulator/VirtualAnalogChannels.h"
#include "emulator/VirtualDevice.h"
#include "emulator/VirtualDeviceManager.h"
#include "emulator/VirtualInstruments.h"
#include "model/Ranges.h"

#include <cmath>
#include <numbers>

namespace {
// A sine slow enough to follow by eye in a channel window, fast enough to see move in a minute.
constexpr qint64 kSinePeriodMs = 30000;
} // namespace

float DemoAnalogInput(quint16 RangeCode, int Index, qint64 ElapsedMs) {
    const double low = RangeLow(RangeCode), high = RangeHigh(RangeCode);
    // Between a tenth and nine tenths of the range: a reading near a limit looks like a fault.
    const double phase = 2 * std::numbers::pi * double(ElapsedMs % kSinePeriodMs) / double(kSinePeriodMs);
    const double shift = 0.7 * Index;
    return float(low + (high - low) * (0.5 + 0.4 * std::sin(phase + shift)));
}

float DemoContactInput(int Index, qint64 ElapsedMs) {
    // Each input has a period of its own, 8 to 22 s, and is closed for a third of it.
    const qint64 period = 8000 + 2000 * (Index % 8);
    const qint64 offset = 1300LL * Index;
    const bool closed = (ElapsedMs + offset) % period < period / 3;
    return ContactInput(closed, false);
}

TDemoSignals::TDemoSignals(TVirtualDeviceManager& Manager, QObject* Parent)
    : QObject(Parent), FManager(Manager) {
    FClock.start();
    FTimer.setInterval(kTickMs);
    connect(&FTimer, &QTimer::timeout, this, [this] { Tick(FClock.elapsed()); });
    FTimer.start();
}

void TDemoSignals::Tick(qint64 ElapsedMs) {
    if (FGeneration != FManager.DevicesGeneration()) {
        FGeneration = FManager.DevicesGeneration();
        FGiven.clear();
    }
    int analog = 0, discrete = 0;
    for (int d = 0; d < FManager.DeviceCount(); ++d) {
        const TVirtualDevice* device = FManager.DeviceAt(d);
        if (!device)
            continue;
        // The inputs the instruments drive, so that what they set is seen here as theirs.
        for (const TVirtualChannelKind kind : {vkAnalogInput, vkDiscreteInput})
            for (TCustomVirtualChannel* channel : InstrumentChannels(*device, kind)) {
                const auto* ai = dynamic_cast<const TCustomVirtualChannelAI*>(channel);
                if (kind == vkAnalogInput && !ai)
                    continue;
                const float value = ai ? DemoAnalogInput(ai->RangeCode(), analog++, ElapsedMs)
                                       : DemoContactInput(discrete++, ElapsedMs);
                // The generator holds an input while it feeds it, and lets go when it stops.
                if (channel->InputHeld()) {
                    FGiven.erase(channel);
                    continue;
                }
                const auto given = FGiven.find(channel);
                if (!ai && given != FGiven.end() && !(channel->Input() == given->second)) {
                    // A contact switched by hand: the user's now (NaN equals nothing, so it stays so).
                    given->second = std::nanf("");
                    continue;
                }
                if (channel->Input() != value)
                    channel->SetInput(value);
                FGiven[channel] = value;
            }
    }
}
