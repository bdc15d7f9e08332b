#include "shell/DemoBus.h"
#include "discovery/ui/FindDevices.h"
#include "emulator/VirtualDeviceManager.h"
#include "emulator/VirtualInstruments.h"
#include "emulator/ui/EmulatorForm.h"
#include "emulator/ui/InstrumentForms.h"
#include "measurement/Responder.h"
#include "options/AdminOptions.h"
#include "options/OptionsDm.h"
#include "shell/Dm.h"
#include "shell/ui/ConnectionsTool.h"
#include "shell/ui/MainForm.h"
#include "views/kit/ChannelWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QThread>
#include <QTreeWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

TEST(DemoBus, ConnectAndSearchListTheDemoModulesWithTheirManagersControllersAndFileManager) {
    const QByteArray ports = qgetenv("DOVUVAVAROVOD_PORTS");
    {
        TDemoBus demo;
        TOptionsDm options(demo.Folder());
        TDm dm;
        TDemoBus::Configure(*options.AdminOptions());
        ASSERT_TRUE(demo.Start(*dm.VDMgr)) << demo.Error().toStdString();
        EXPECT_EQ(dm.VDMgr->DeviceCount(), 13);
        TMainForm form(dm, *options.AdminOptions());
        form.ComConnection().OnError = [](const QString& t) { ADD_FAILURE() << t.toStdString(); };
        form.FormActivate();
        form.ConnectBtnClick();
        ASSERT_TRUE(form.ComConnection().IsConnected());

        TFindDevices& scan = form.ComConnection().ScanDialog();
        scan.DefaultProtocol = tpNerix;
        scan.InitState();
        scan.StopEdit->setText(QStringLiteral("13"));
        scan.StartBtn->click();
        ASSERT_EQ(form.DeviceList->topLevelItemCount(), 13);
        EXPECT_EQ(form.DeviceList->topLevelItem(0)->text(3), QStringLiteral("KVD-AIK-BUS"));
        EXPECT_EQ(form.DeviceList->topLevelItem(4)->text(3), QStringLiteral("KVD-DIDC-BUS"));
        EXPECT_EQ(form.DeviceList->topLevelItem(9)->text(0), QStringLiteral("0x0A (10)"));
        EXPECT_EQ(form.DeviceList->topLevelItem(10)->text(3), QStringLiteral("KVD-DIO-VIXPro"));
        EXPECT_EQ(form.DeviceList->topLevelItem(11)->text(3), QStringLiteral("KVD-P340-BUS"));
        // The twelve-bus thermometer, under its model name.
        EXPECT_EQ(form.DeviceList->topLevelItem(12)->text(0), QStringLiteral("0x0D (13)"));
        EXPECT_EQ(form.DeviceList->topLevelItem(12)->text(3), QStringLiteral("KVD-VEVA-BUS"));

        // Every module that has a manager or a health controller lists it on its objects page, so its
        // window can be opened from "Settings".
        ASSERT_EQ(dm.Devices.Count(), 13);
        for (int i = 0; i < dm.Devices.Count(); ++i) {
            const TDeviceProps& device = *dm.Devices.Items(i);
            SCOPED_TRACE(device.ModelName.toStdString());
            std::set<int> kinds;
            for (const TChannelRow& row : ChannelRowsOf(device, dm.DeviceRegister))
                kinds.insert(row.Kind);
            const std::set<quint32> managers = {4, 6, 7, 8, 10, 17, 21, 39};
            const std::set<quint32> controllers = {2, 3, 6, 7, 8, 17, 21, 39};
            EXPECT_EQ(kinds.count(ckDioManager) == 1, managers.count(device.TypeCode) == 1);
            EXPECT_EQ(kinds.count(ckHealthController) == 1, controllers.count(device.TypeCode) == 1);
            EXPECT_EQ(kinds.count(ckFileManager) == 1, device.TypeCode == 21);
            EXPECT_EQ(kinds.count(ckSignallingTemperature) == 1, device.TypeCode == 30);
        }

        // The oscilloscope reads the same line through Modbus RTU: the demo answers that too.
        TModbusResponder responder(&dm.Bus, dm.CurrentAccessPoint);
        quint32 range = 0xFFFFFFFF;
        float value = -1;
        EXPECT_TRUE(responder.ReadValue(1, 1, value));
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_TRUE(responder.ReadRangeCode(1, 1, range));
        EXPECT_NE(range, 0xFFFFFFFFu);
        form.ConnectBtnClick();
        form.FormActivate();
        EXPECT_TRUE(form.close());
    }
    // The user's ports folder is back as it was.
    EXPECT_EQ(qgetenv("DOVUVAVAROVOD_PORTS"), ports);
}

// The demo as a newcomer uses it: its emulator runs, with its instruments, from the start; the
// emulator window opened and closed, or applied with other devices, leaves the line answering; its
// inputs move; and a line where nothing answers any more is said to be so in the status bar.
TEST(DemoBus, TheEmulatorWindowLeavesTheLineAliveAndTheStatusBarTellsTheTruth) {
    TDemoBus demo;
    TOptionsDm options(demo.Folder());
    TDm dm;
    TDemoBus::Configure(*options.AdminOptions());
    ASSERT_TRUE(demo.Start(*dm.VDMgr)) << demo.Error().toStdString();
    TMainForm form(dm, *options.AdminOptions());
    form.ComConnection().OnError = [](const QString& t) { ADD_FAILURE() << t.toStdString(); };
    form.SetDemoLine(demo.EmulatorPort());
    EXPECT_TRUE(dm.EmulatorActive);
    EXPECT_TRUE(form.actGenerator->isEnabled());
    form.FormActivate();
    form.ConnectBtnClick();
    ASSERT_TRUE(form.ComConnection().IsConnected());
    TModbusResponder responder(&dm.Bus, dm.CurrentAccessPoint);
    auto answers = [&] {
        float value = -1;
        return responder.ReadValue(1, 1, value) && std::isfinite(value);
    };
    auto state = [&] { return form.ComConnection().Panel(TComPortConnection::kPanelConnected)->text(); };
    ASSERT_TRUE(answers());
    EXPECT_EQ(state(), QStringLiteral("Connected"));

    // Opened and closed without Apply: nothing changes.
    int shown = 0;
    form.OnEmulatorForm = [&](TEmulatorForm& f) {
        ++shown;
        EXPECT_FALSE(f.PortBox->isEnabled());
        EXPECT_EQ(f.PortBox->currentText(), QStringLiteral("The demo line (the program's COM1)"));
        EXPECT_FALSE(f.TcpCheck->isEnabled());
        EXPECT_EQ(f.ProtocolBox->currentIndex(), TVirtualDeviceManager::kProtocolBoth);
        int checked = 0;
        for (int i = 0; i < f.DeviceList->topLevelItemCount(); ++i)
            checked += f.DeviceList->topLevelItem(i)->checkState(0) == Qt::Checked;
        EXPECT_EQ(checked, 13); // the devices that run
        return int(QDialog::Rejected);
    };
    form.actEmulator->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(dm.EmulatorActive);
    EXPECT_TRUE(dm.VDMgr->Active());
    EXPECT_EQ(dm.VDMgr->DeviceCount(), 13);
    EXPECT_TRUE(answers());

    // The generator drives the first analog input: the demo's own sine leaves it alone, and the
    // value read on the line follows the generator.
    TGeneratorForm& generator = *form.Instruments().Generator();
    generator.Fill();
    ASSERT_TRUE(generator.DeviceBox->currentText().startsWith(QLatin1String("KVD-AIK-BUS Address = 1")))
        << generator.DeviceBox->currentText().toStdString();
    generator.ChannelBox->setCurrentIndex(0);
    generator.WaveBox->setCurrentIndex(gwLevel);
    generator.NoiseBar->setValue(0);
    generator.SignalBar->setValue(kGeneratorBarMax);
    // Each tick is one sample of the input's filter, which takes a few hundred to settle.
    for (int tick = 0; tick < 300; ++tick) {
        generator.TimerTimer();
        if (tick % 10 == 0)
            QCoreApplication::processEvents(); // the demo's signals tick meanwhile
    }
    float driven = -1;
    ASSERT_TRUE(responder.ReadValue(1, 0, driven)); // channel index 0: the first input
    EXPECT_NEAR(driven, generator.Range().High, generator.Range().Span() * 0.02);

    // Applied with two analog input modules and nothing else: those run, on the same line.
    form.OnEmulatorForm = [&](TEmulatorForm& f) {
        for (int i = 0; i < f.DeviceList->topLevelItemCount(); ++i)
            f.DeviceList->topLevelItem(i)->setCheckState(0, i == 0 ? Qt::Checked : Qt::Unchecked);
        f.DeviceList->topLevelItem(0)->setText(1, QStringLiteral("2"));
        f.ApplyBtn->click();
        return f.result();
    };
    form.actEmulator->trigger();
    EXPECT_TRUE(dm.EmulatorActive);
    EXPECT_EQ(dm.VDMgr->DeviceCount(), 2);
    EXPECT_TRUE(answers());
    float second = -1;
    EXPECT_TRUE(responder.ReadValue(2, 1, second));
    // The port the user may have stored is not the demo's business.
    EXPECT_EQ(options.AdminOptions()->EmulatorPoints()->Port(), 1);

    // The line goes dead: a few failed exchanges over two seconds, and the status bar says so.
    dm.VDMgr->SetActive(false);
    EXPECT_FALSE(answers());
    EXPECT_EQ(state(), QStringLiteral("Connected")); // one miss is no dead line
    QThread::msleep(TComPortConnection::kSilentMs + 100);
    for (int i = 0; i < TComPortConnection::kSilentExchanges; ++i)
        EXPECT_FALSE(answers());
    EXPECT_TRUE(state().startsWith(QLatin1String("No answer since "))) << state().toStdString();
    // The panel grew to show the whole text.
    const QLabel* panel = form.ComConnection().Panel(TComPortConnection::kPanelConnected);
    EXPECT_GE(panel->width(), panel->fontMetrics().horizontalAdvance(state()));
    dm.VDMgr->SetActive(true);
    // An answer on a path that bypasses the access point (the bus's own transaction, as the
    // oscilloscope's range reads and the device windows' Modbus use) counts too.
    quint32 range = 0;
    EXPECT_TRUE(responder.ReadRangeCode(1, 0, range));
    EXPECT_EQ(state(), QStringLiteral("Connected"));
    EXPECT_TRUE(answers());
    form.ConnectBtnClick();
    EXPECT_TRUE(form.close());
}

} // namespace
