// The demo bus's moving inputs: within each analog input's range, different from input to input,
// changing with time; discrete inputs that close and open; an input the generator holds, or a contact
// switched by hand, left alone.
#include "emulator/DemoSignals.h"
#include "emulator/VirtualAnalogChannels.h"
#include "emulator/VirtualDevice.h"
#include "emulator/VirtualDeviceManager.h"
#include "emulator/VirtualInstruments.h"
#include "model/Ranges.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr quint32 kAik = 0; // KVD-AIK-BUS: four analog inputs
constexpr quint32 kDi = 4;  // KVD-DI-BUS: discrete inputs

TEST(DemoSignals, AnalogInputsMoveWithinTheirRangeAndDifferFromEachOther) {
    for (const quint16 code : {quint16(0), quint16(3), quint16(10)}) {
        const double low = RangeLow(code), high = RangeHigh(code);
        std::set<float> seen;
        for (qint64 t = 0; t < 60000; t += 700) {
            const float v = DemoAnalogInput(code, 1, t);
            EXPECT_GE(v, low + (high - low) * 0.09) << code << " at " << t;
            EXPECT_LE(v, low + (high - low) * 0.91) << code << " at " << t;
            seen.insert(v);
        }
        EXPECT_GT(seen.size(), 40u) << code; // it moves
        EXPECT_NE(DemoAnalogInput(code, 0, 5000), DemoAnalogInput(code, 1, 5000)) << code;
    }
}

TEST(DemoSignals, ContactsCloseAndOpenNowAndThen) {
    std::set<float> states;
    int changes = 0;
    float last = DemoContactInput(2, 0);
    for (qint64 t = 0; t < 60000; t += 200) {
        const float v = DemoContactInput(2, t);
        states.insert(v);
        changes += v != last;
        last = v;
    }
    EXPECT_EQ(states, (std::set<float>{ContactInput(false, false), ContactInput(true, false)}));
    EXPECT_GE(changes, 4);  // a few times a minute,
    EXPECT_LE(changes, 20); // not a flicker
}

TEST(DemoSignals, TheBusInputsMoveExceptWhileTheGeneratorHoldsThemOrAContactWasSwitched) {
    TVirtualDeviceManager manager;
    manager.AddDevices(kAik, 1);
    manager.AddDevices(kDi, 1);
    TDemoSignals demo(manager);
    const std::vector<TCustomVirtualChannel*> ai = InstrumentChannels(*manager.DeviceAt(0), vkAnalogInput);
    const std::vector<TCustomVirtualChannel*> di = InstrumentChannels(*manager.DeviceAt(1), vkDiscreteInput);
    ASSERT_GE(ai.size(), 2u);
    ASSERT_FALSE(di.empty());
    demo.Tick(1000);
    const float first = ai[0]->Input();
    EXPECT_EQ(first, DemoAnalogInput(static_cast<TCustomVirtualChannelAI*>(ai[0])->RangeCode(), 0, 1000));
    EXPECT_NE(ai[0]->Input(), ai[1]->Input());
    // The generator holds the second input: the demo leaves it where the generator puts it, and
    // takes it up again once the generator lets go.
    ai[1]->SetInput(1.25f);
    ai[1]->HoldInput(60000);
    demo.Tick(4000);
    EXPECT_NE(ai[0]->Input(), first);
    EXPECT_EQ(ai[1]->Input(), 1.25f);
    demo.Tick(9000);
    EXPECT_EQ(ai[1]->Input(), 1.25f);
    ai[1]->HoldInput(0);
    demo.Tick(9200);
    EXPECT_EQ(ai[1]->Input(),
              DemoAnalogInput(static_cast<TCustomVirtualChannelAI*>(ai[1])->RangeCode(), 1, 9200));
    // An input set once by something that does not hold it is the demo's again at the next tick.
    ai[0]->SetInput(3.0f);
    demo.Tick(9400);
    EXPECT_EQ(ai[0]->Input(),
              DemoAnalogInput(static_cast<TCustomVirtualChannelAI*>(ai[0])->RangeCode(), 0, 9400));
    // A contact set by hand stays too.
    di[0]->SetInput(ContactInput(false, true));
    for (qint64 t = 10000; t < 40000; t += 1000) {
        demo.Tick(t);
        EXPECT_EQ(di[0]->Input(), ContactInput(false, true));
    }
    // New devices are the demo's again.
    manager.ClearDevices();
    manager.AddDevices(kAik, 1);
    demo.Tick(50000);
    const auto fresh = InstrumentChannels(*manager.DeviceAt(0), vkAnalogInput);
    EXPECT_EQ(fresh[1]->Input(),
              DemoAnalogInput(static_cast<TCustomVirtualChannelAI*>(fresh[1])->RangeCode(), 1, 50000));
}

} // namespace
