// The channel-window kit against an emulated KVD-DIO-BUS over bridged pseudo-terminals: a window
// that cannot make its first read does not open and says which device, which channel and why; the
// poll timer gives way to a running exchange and stops with the window; a setting the device refuses
// goes back to the device's value, and the window says so.
#include "ViewsUiSupport.h"

#include "bus/ComPortAccessPoint.h"
#include "bus/PowerRSBus.h"
#include "emulator/VirtualDevice.h"
#include "emulator/VirtualDeviceManager.h"
#include "emulator/VirtualDiscreteChannels.h"
#include "localization/CommonWordsLanguage.h"
#include "model/DiscreteModules.h"
#include "model/WindowContext.h"
#include "platform/ProcessTimer.h"
#include "protocol/NerixModule.h"
#include "support/LineContext.h"
#include "support/PtyBridge.h"
#include "views/kit/ui/ChannelWindow.h"

#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// The program's context reduced to one device on one bus.
using TTestContext = TLineContext;

constexpr quint8 kObject = 13;    // the first discrete output of the module
constexpr quint16 kProtected = 3; // its protection flag: 0 or 1, anything else refused

// A window of one setting: the output's protection flag.
class TProbeWindow : public TChannelWindow {
public:
    using TChannelWindow::TChannelWindow;
    QSpinBox* Box = new QSpinBox(this);
    quint32 DeviceValue = 0;
    int Polls = 0;
    bool PolledInsideExchange = false;
    bool InWork = false;

    bool Apply(int Value) {
        return ApplySetting([&] { return Module().WriteProperty(kProtected, kObject, quint32(Value)); },
                            [&] { return Module().ReadProperty(kProtected, kObject, DeviceValue); },
                            [&] { Box->setValue(int(DeviceValue)); },
                            QStringLiteral("Error writing the mode"));
    }
    bool Slow(int Ms) {
        return Exchange(
            [&] {
                InWork = true;
                RunUntil([] { return false; }, Ms);
                InWork = false;
                return true;
            },
            QStringLiteral("slow"));
    }
    using TChannelWindow::Exchange;
    using TChannelWindow::WhenIdle;

protected:
    bool OpenChannel(QString& What, QString&) override {
        What = QStringLiteral("Error reading the mode");
        if (!Module().ReadProperty(kProtected, kObject, DeviceValue))
            return false;
        Box->setValue(int(DeviceValue));
        return true;
    }
    void Poll() override {
        ++Polls;
        PolledInsideExchange |= InWork;
        Module().ReadProperty(kProtected, kObject, DeviceValue);
    }

private:
    TNerixModule& Module() { return Context().CurrentModule->NerixModule(); }
};

struct TKitRig {
    TEnglishAfterwards english;
    TPtyBridge bridge;
    TVirtualDeviceManager emulator;
    TTestContext context;
    TKVDDIOBUS module;
    TDeviceProps device;

    TKitRig() {
        emulator.AddDevices(6, 1);
        emulator.SetProtocol(TVirtualDeviceManager::kProtocolNerix);
        emulator.SetPortName(bridge.PathA());
        emulator.SetActive(true);
        context.Bus.SetPortName(bridge.PathB());
        context.Bus.SetInputTimeout(150);
        context.Ap.SetBus(&context.Bus);
        context.Ap.SetActive(true);
        module.SetAP(&context.Ap);
        module.SetAddress(1);
        device.Address = 1;
        device.TypeCode = 6;
        device.ModelName = QStringLiteral("KVD-DIO-BUS");
        context.CurrentDevice = &device;
        context.CurrentModule = &module;
        context.CurrentChannel = kObject - 1;
    }
    ~TKitRig() {
        context.Ap.SetActive(false);
        emulator.SetActive(false);
    }
    TVirtualDOChannel* Output() {
        return static_cast<TVirtualDOChannel*>(emulator.DeviceAt(0)->ChannelAt(kObject - 1));
    }
};

// Every numbered channel's window is titled one way, whichever family it belongs to.
TEST(ChannelWindowKit, ChannelWindowTitlesHaveOneForm) {
    TEnglishAfterwards english;
    EXPECT_EQ(ChannelWindowTitle(QStringLiteral("KVD-DIO-BUS"), 5),
              QStringLiteral("Module: KVD-DIO-BUS. Channel №5"));
    SetCurrentLanguage(liUkrainian);
    EXPECT_EQ(ChannelWindowTitle(QStringLiteral("KVD-AO-BUS"), 1),
              QStringLiteral("Модуль: KVD-AO-BUS. Канал №1"));
}

TEST(ChannelWindowKit, AWindowWhoseFirstReadFailsDoesNotOpenAndSaysWhoDidNotAnswer) {
    TKitRig rig;
    ASSERT_TRUE(rig.bridge.Ok());
    rig.emulator.SetActive(false);
    TProbeWindow window(rig.context);
    QStringList messages;
    window.OnMessage = [&](const QString& Text) { messages << Text; };
    bool shown = false;
    QTimer::singleShot(1000, [&] {
        shown = window.isVisible();
        window.reject();
    });
    EXPECT_FALSE(window.Execute());
    EXPECT_FALSE(shown);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Error reading the mode\n")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("KVD-DIO-BUS 0x01, channel №13: ") + Words().NoAnswer))
        << messages[0].toStdString();

    // The device answers again: the window opens with what the device holds.
    rig.Output()->SetProtected(true);
    rig.emulator.SetActive(true);
    QTimer::singleShot(0, [&] { window.reject(); });
    EXPECT_TRUE(window.Execute());
    EXPECT_EQ(window.Box->value(), 1);
    EXPECT_EQ(messages.size(), 1);
}

TEST(ChannelWindowKit, ThePollTimerGivesWayToAnExchangeAndStopsWithTheWindow) {
    TKitRig rig;
    ASSERT_TRUE(rig.bridge.Ok());
    TProbeWindow window(rig.context);
    window.OnMessage = [](const QString& Text) { ADD_FAILURE() << Text.toStdString(); };
    ASSERT_TRUE(window.Load());
    window.show();
    window.StartPolling(20);
    EXPECT_TRUE(RunUntil([&] { return window.Polls >= 3; }));
    // A click during a long exchange is refused without a word: no exchange inside another.
    bool nested = true;
    QTimer::singleShot(50, [&] { nested = window.Exchange([] { return true; }, QStringLiteral("nested")); });
    const int before = window.Polls;
    EXPECT_TRUE(window.Slow(300));
    EXPECT_FALSE(window.PolledInsideExchange);
    EXPECT_FALSE(nested);
    EXPECT_TRUE(RunUntil([&] { return window.Polls > before; }));

    // A click that meets a running exchange is not lost: it runs once the exchange is over, and
    // never inside it.
    bool ran = false, ranInside = false;
    QTimer::singleShot(50, [&] {
        window.WhenIdle([&] {
            ran = true;
            ranInside = window.InWork;
        });
    });
    EXPECT_TRUE(window.Slow(300));
    EXPECT_TRUE(RunUntil([&] { return ran; }));
    EXPECT_FALSE(ranInside);
    window.reject();
    EXPECT_FALSE(window.PollTimer()->Running());
    const int atClose = window.Polls;
    RunUntil([] { return false; }, 150);
    EXPECT_EQ(window.Polls, atClose);
}

TEST(ChannelWindowKit, ASettingTheDeviceRefusesGoesBackToTheDevicesValueAndTheWindowSaysSo) {
    TKitRig rig;
    ASSERT_TRUE(rig.bridge.Ok());
    TProbeWindow window(rig.context);
    QStringList messages;
    window.OnMessage = [&](const QString& Text) { messages << Text; };
    ASSERT_TRUE(window.Load());
    EXPECT_EQ(window.Box->value(), 0);

    // Written and read back: the control shows what the device now holds, and nothing is said.
    window.Box->setValue(1);
    EXPECT_TRUE(window.Apply(1));
    EXPECT_TRUE(rig.Output()->Protected());
    EXPECT_EQ(window.Box->value(), 1);
    EXPECT_TRUE(messages.isEmpty());

    // Refused: the control does not keep the typed 2, it shows the device's 1 again.
    window.Box->setValue(2);
    EXPECT_FALSE(window.Apply(2));
    EXPECT_EQ(window.Box->value(), 1);
    EXPECT_TRUE(rig.Output()->Protected());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(
        messages[0].startsWith(QStringLiteral("Error writing the mode\nKVD-DIO-BUS 0x01, channel №13: ")));
    EXPECT_TRUE(messages[0].endsWith(Words().ShownAgain)) << messages[0].toStdString();

    // In Ukrainian the kit's own words follow the language.
    SetCurrentLanguage(liUkrainian);
    window.Box->setValue(3);
    EXPECT_FALSE(window.Apply(3));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].contains(QStringLiteral("канал №13"))) << messages[1].toStdString();
    EXPECT_TRUE(messages[1].endsWith(QStringLiteral("Вікно знову показує значення пристрою.")));

    // With the catalogue the channel is named as the properties window and `info` list it.
    SetCurrentLanguage(liEnglish);
    BuildDeviceRegister(rig.context.DeviceRegister);
    EXPECT_FALSE(window.Apply(3));
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[2].contains(QStringLiteral("KVD-DIO-BUS 0x01, Discrete output channel №5: ")))
        << messages[2].toStdString();
}

} // namespace
