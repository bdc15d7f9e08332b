// The emulated KVD-DIO-VIXPro's map-constructor block: what the model's own channel reads and writes
// over a line, the exceptions for the rest of the block byte for byte, and libmodbus's view of it.
#include "bus/ComPortAccessPoint.h"
#include "bus/PowerRSBus.h"
#include "emulator/ConverterMO.h"
#include "emulator/VirtualDeviceManager.h"
#include "emulator/VirtualDevices.h"
#include "model/ModuleFactory.h"
#include "model/UMMCChannel.h"
#include "model/ZUVOModule.h"
#include "support/ModbusFrames.h"
#include "support/ModbusMaster.h"
#include "support/PtyBridge.h"
#include "support/PtyPair.h"

#include <QEventLoop>
#include <QTimer>
#include <array>
#include <cerrno>
#include <gtest/gtest.h>
#include <modbus.h>
#include <thread>

namespace {

constexpr quint8 kAddress = 1;

TVirtualKVDDIOVIXPro* MapDevice(TVirtualDeviceManager& Manager) {
    return dynamic_cast<TVirtualKVDDIOVIXPro*>(Manager.DeviceAt(0));
}

TEST(MapConstructorBlock, TheModelsChannelReadsAndWritesItOverALine) {
    TPtyBridge bridge;
    ASSERT_TRUE(bridge.Ok());
    TVirtualDeviceManager emulator;
    emulator.AddDevices(39, 1);
    TVirtualKVDDIOVIXPro* device = MapDevice(emulator);
    ASSERT_NE(device, nullptr);
    emulator.SetProtocol(TVirtualDeviceManager::kProtocolBoth);
    emulator.SetPortName(bridge.PathA());
    emulator.SetActive(true);
    ASSERT_TRUE(emulator.Active());
    TPowerRsBus bus;
    bus.SetPortName(bridge.PathB());
    bus.SetInputTimeout(60);
    TComPortAccessPoint ap;
    ap.SetBus(&bus);
    ap.SetTryCount(1);
    ap.SetActive(true);
    ASSERT_TRUE(ap.Active());
    auto module = CreateModuleForType(39).Module;
    ASSERT_TRUE(module);
    module->SetAP(&ap);
    module->SetAddress(kAddress);

    TUMMCChannel map(module.get());
    ASSERT_TRUE(map.ReadConfig());
    EXPECT_EQ(map.NameText(), QStringLiteral("DIO-VIXPro  "));
    EXPECT_EQ(map.DataBase(), 0x4000);
    for (int w : {1, 2, 3, 6, 7, 14})
        EXPECT_EQ(map.ConfigWord(w), w) << "word " << w;
    EXPECT_EQ(map.ByteOrderOptions(), 0);

    // The options as the window writes them: one pair, a byte kept.
    ASSERT_TRUE(map.WriteByteOrders(TUMMCChannel::ByteOrdersToOptions(1, 3)));
    EXPECT_EQ(device->MapWord(4), 0);
    EXPECT_EQ(device->MapWord(5), 7);
    EXPECT_TRUE(device->SettingsChanged());
    ASSERT_TRUE(map.WriteConfigValue(2, 0x1234));
    ASSERT_TRUE(map.WriteConfigValue(15, 200));
    EXPECT_EQ(device->MapWord(15), 200);
    ASSERT_TRUE(map.ReadConfig());
    EXPECT_EQ(map.ByteOrderOptions(), 7);
    EXPECT_EQ(map.DataChannel().Order16(), 1);
    EXPECT_EQ(map.DataChannel().Order32(), 3);
    EXPECT_EQ(map.ConfigWord(2), 0x34); // kept as a byte
    // Word 15 is written, never read: a read of it gets an exception, which the channel takes
    // for a failed exchange.
    map.ConfigChannel().SetOffset(15);
    EXPECT_FALSE(map.ConfigChannel().Read(1));

    // Flash keeps the block: stored, changed, restored.
    module->SystemChannel().SaveToFlash();
    ASSERT_TRUE(module->Ok);
    EXPECT_FALSE(device->SettingsChanged());
    ASSERT_TRUE(map.WriteConfigValue(1, 99));
    EXPECT_EQ(device->MapWord(1), 99);
    device->Restore();
    EXPECT_EQ(device->MapWord(1), 1);
    EXPECT_EQ(device->MapWord(5), 7);
    EXPECT_EQ(device->MapWord(15), 200);

    ap.SetActive(false);
    emulator.SetActive(false);
}

TEST(MapConstructorBlock, TheRestOfTheBlockIsRefusedWithAnException) {
    TVirtualDeviceManager manager;
    manager.AddDevices(39, 1);
    TVirtualKVDDIOVIXPro* device = MapDevice(manager);
    ASSERT_NE(device, nullptr);
    TConverterMO& converter = manager.Converter();
    QByteArray answer;
    const auto ask = [&](const char* Hex) {
        answer.clear();
        return converter.Process(WithCrc(QByteArray::fromHex(Hex)), answer);
    };
    // The whole readable block: 15 words, the name in 8..13.
    ASSERT_TRUE(ask("01033000000f"));
    ASSERT_EQ(answer.size(), 35);
    EXPECT_EQ(answer.left(5), QByteArray::fromHex("01031e4000"));
    EXPECT_EQ(answer.mid(19, 12), QByteArray("DIO-VIXPro  "));
    // A part of it.
    ASSERT_TRUE(ask("010330080002"));
    EXPECT_EQ(answer, WithCrc(QByteArray::fromHex("010304") + QByteArray("DIO-")));

    std::array<quint16, TVirtualKVDDIOVIXPro::kMapBlockWords> before{};
    for (int w = 0; w < TVirtualKVDDIOVIXPro::kMapBlockWords; ++w)
        before[size_t(w)] = device->MapWord(w);
    const QByteArray readRefused = WithCrc(QByteArray::fromHex("018302"));
    const QByteArray writeRefused = WithCrc(QByteArray::fromHex("019002"));
    for (const char* read : {"01033000 0010", "0103300f0001", "01032fff0002", "01033000ffff"}) {
        ASSERT_TRUE(ask(read)) << read;
        EXPECT_EQ(answer, readRefused) << read;
    }
    // Writes other than the map constructor's own: the base, a read-only value, half of the
    // options pair, two values in one request, the options pair one register late.
    for (const char* write : {"0110300000010200ff", "0110300300010200ff", "0110300400010200ff",
                              "011030010002040005 0006", "0110300500020400000007"}) {
        ASSERT_TRUE(ask(write)) << write;
        EXPECT_EQ(answer, writeRefused) << write;
    }
    for (int w = 0; w < TVirtualKVDDIOVIXPro::kMapBlockWords; ++w)
        EXPECT_EQ(device->MapWord(w), before[size_t(w)]) << "word " << w;
    EXPECT_FALSE(device->SettingsChanged());

    // What the model writes is echoed.
    ASSERT_TRUE(ask("0110300100010200 05"));
    EXPECT_EQ(answer, WithCrc(QByteArray::fromHex("011030010001")));
    ASSERT_TRUE(ask("011030040002040000 0005"));
    EXPECT_EQ(answer, WithCrc(QByteArray::fromHex("011030040002")));
    EXPECT_EQ(device->MapWord(1), 5);
    EXPECT_EQ(device->MapWord(5), 5);
    // A byte count that disagrees with the quantity is no request at all.
    EXPECT_FALSE(ask("01103001000104000500 06"));
}

// libmodbus as the master, in a thread of its own while this thread runs the emulator's events.
TEST(MapConstructorBlock, LibmodbusReadsTheBlockWritesItsValuesAndSeesTheExceptions) {
    TPtyPair pty;
    ASSERT_TRUE(pty.Ok());
    TVirtualDeviceManager manager;
    manager.AddDevices(39, 1);
    TVirtualKVDDIOVIXPro* device = MapDevice(manager);
    ASSERT_NE(device, nullptr);
    manager.SetProtocol(TVirtualDeviceManager::kProtocolModbus);
    manager.SetPortName(pty.SlavePath());
    manager.SetActive(true);
    ASSERT_TRUE(manager.Active());
    int readRc = -2, pastRc = -2, pastErrno = 0, valueRc = -2, ordersRc = -2, baseRc = -2, baseErrno = 0;
    uint16_t block[15] = {}, past[16] = {};
    QEventLoop loop;
    std::thread master([&] {
        TModbusMaster modbus(pty.Master(), kAddress, 1000);
        readRc = modbus.ReadRegisters(0x3000, 15, block);
        pastRc = modbus.ReadRegisters(0x3000, 16, past);
        pastErrno = errno;
        const uint16_t value = 42, orders[2] = {0, 6}, base = 0x5000;
        valueRc = modbus.WriteRegisters(0x3001, 1, &value);
        ordersRc = modbus.WriteRegisters(0x3004, 2, orders);
        baseRc = modbus.WriteRegisters(0x3000, 1, &base);
        baseErrno = errno;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    master.join();
    manager.SetActive(false);
    EXPECT_EQ(readRc, 15);
    EXPECT_EQ(block[0], 0x4000);
    EXPECT_EQ(block[8], quint16('D' << 8 | 'I'));
    EXPECT_EQ(block[14], 14);
    EXPECT_EQ(pastRc, -1);
    EXPECT_EQ(pastErrno, EMBXILADD);
    EXPECT_EQ(valueRc, 1);
    EXPECT_EQ(ordersRc, 2);
    EXPECT_EQ(baseRc, -1);
    EXPECT_EQ(baseErrno, EMBXILADD);
    EXPECT_EQ(device->MapWord(1), 42);
    EXPECT_EQ(device->MapWord(5), 6);
    EXPECT_EQ(device->MapWord(0), 0x4000);
}

} // namespace
