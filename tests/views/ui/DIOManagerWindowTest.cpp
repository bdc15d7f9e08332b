// The discrete manager windows against emulated modules over a pair of bridged pseudo-terminals:
// the boxes show what the device has, "Set" switches only what the user changed, the rows are the
// device's own inputs and outputs numbered as the device properties window numbers them, outputs
// switched in the window reach the right output of every emulated model, inputs changed on the device
// show, the protected mode is written, and Lite mode keeps the flash save off.
#include "ViewsUiSupport.h"

#include "bus/ComPortAccessPoint.h"
#include "bus/PowerRSBus.h"
#include "emulator/VirtualChannel.h"
#include "emulator/VirtualDevice.h"
#include "emulator/VirtualDeviceManager.h"
#include "emulator/VirtualDiscreteChannels.h"
#include "localization/CommonWordsLanguage.h"
#include "localization/DIOManagerLanguage.h"
#include "model/DeviceRegister.h"
#include "model/ModuleFactory.h"
#include "model/WindowContext.h"
#include "model/ZUVOModule.h"
#include "options/AdminOptions.h"
#include "support/LineContext.h"
#include "support/PtyBridge.h"
#include "views/discrete/ui/DIOManagerForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using TTestContext = TLineContext;

// One emulated module of a type at address 1, its template and its entry as a search lists it.
struct TManagerRig {
    TEnglishAfterwards english;
    TPtyBridge bridge;
    TVirtualDeviceManager emulator;
    TTestContext context;
    std::unique_ptr<TZUVOModule> module;
    TAdminOptions options;
    TDeviceProps device;

    explicit TManagerRig(quint32 Type = 6) {
        BuildDeviceRegister(context.DeviceRegister);
        emulator.AddDevices(Type, 1);
        emulator.SetProtocol(TVirtualDeviceManager::kProtocolNerix);
        emulator.SetPortName(bridge.PathA());
        emulator.SetActive(true);
        context.Bus.SetPortName(bridge.PathB());
        context.Bus.SetInputTimeout(150);
        context.Ap.SetBus(&context.Bus);
        context.Ap.SetActive(true);
        module = CreateModuleForType(quint16(Type)).Module;
        module->SetAP(&context.Ap);
        module->SetAddress(1);
        device.Address = 1;
        device.TypeCode = Type;
        device.ChannelMask =
            TDeviceProps::ChannelMaskFor(Type, emulator.DeviceAt(0)->SystemChannel().ChannelMask());
        device.ModelName = ModelNameOf(quint16(Type));
        context.CurrentDevice = &device;
        context.CurrentModule = module.get();
    }
    ~TManagerRig() {
        context.Ap.SetActive(false);
        emulator.SetActive(false);
    }
    // The emulator's channel of catalogue index Channel (object Channel + 1).
    TCustomVirtualChannel* Virtual(int Channel) { return emulator.DeviceAt(0)->ChannelAt(Channel); }
    TVirtualDOChannel* VirtualDO(int Channel) { return static_cast<TVirtualDOChannel*>(Virtual(Channel)); }
};

QStringList Captions(const std::vector<QCheckBox*>& Boxes) {
    QStringList captions;
    for (QCheckBox* box : Boxes)
        captions << box->text();
    return captions;
}

QStringList Captions(QTreeWidget* List) {
    QStringList captions;
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        captions << List->topLevelItem(i)->text(0);
    return captions;
}

// What the device properties window lists of the device's inputs or outputs, as the rows name them:
// the number the catalogue name gives each channel of those kinds that the channel mask has.
QStringList ListedChannels(const TDeviceRegister& Catalogue, const TDeviceProps& Device, bool Inputs) {
    static const QRegularExpression number(QStringLiteral("[№#-](\\d+)$"));
    QStringList listed;
    const TDeviceRegisterRecord* record = Catalogue.FindByType(Device.TypeCode);
    int place = 0;
    for (int i = 0; i < record->Channels.Count(); ++i) {
        const TChannelRecord* c = record->Channels.Items(i);
        const bool input = c->Kind == ckDiscreteInput || c->Kind == ckDiscreteInputLineCheck;
        const bool output =
            c->Kind == ckDiscreteOutput || c->Kind == ckRelayNormallyOff || c->Kind == ckRelaySwitching;
        if (input != Inputs || (!input && !output))
            continue;
        ++place;
        if (!((Device.ChannelMask >> i) & 1))
            continue;
        const auto m = number.match(c->Name);
        listed << QStringLiteral("Channel №") + (m.hasMatch() ? m.captured(1) : QString::number(place));
    }
    return listed;
}

// The fault a user met: output №5 of a KVD-DIO-BUS was on, its box clear, and "Set" switched it off.
TEST(DIOManagerWindow, TheBoxesShowTheDeviceAndSetSwitchesOnlyWhatTheUserChanged) {
    TManagerRig rig;
    ASSERT_TRUE(rig.bridge.Ok());
    ASSERT_TRUE(rig.emulator.Active());
    rig.VirtualDO(12)->Switch(true); // output №5, the module's first
    TDIOManagerForm form(rig.context, rig.options);
    form.OnMessage = [](const QString& Text) { ADD_FAILURE() << Text.toStdString(); };
    bool shownOn = false, bothOn = false, boxesAfter = false, othersKept = false;
    QStringList outputs, inputs;
    WhenModal<TDIOManagerForm>([&](TDIOManagerForm* w) {
        outputs = Captions(w->OutputBoxes);
        inputs = Captions(w->DIChannelList);
        shownOn = w->OutputBoxes[0]->isChecked() && !w->OutputBoxes[1]->isChecked();
        w->OutputBoxes[1]->click(); // output №6 on
        w->SetDoChannels->click();
        bothOn = rig.VirtualDO(12)->State() == 1 && rig.VirtualDO(13)->State() == 1 &&
                 rig.VirtualDO(14)->State() == 0 && rig.VirtualDO(15)->State() == 0;
        boxesAfter = w->OutputBoxes[0]->isChecked() && w->OutputBoxes[1]->isChecked() &&
                     !w->OutputBoxes[2]->isChecked();
        // Something else switches output №8 on while the user clears №6: "Set" keeps №8 on.
        w->StopPolling();
        rig.VirtualDO(15)->Switch(true);
        w->OutputBoxes[1]->click();
        w->SetDoChannels->click();
        othersKept = rig.VirtualDO(12)->State() == 1 && rig.VirtualDO(13)->State() == 0 &&
                     rig.VirtualDO(15)->State() == 1 && w->OutputBoxes[3]->isChecked();
        w->Button2->click();
    });
    ASSERT_TRUE(form.Execute(*rig.module, rig.device));
    // The rows are the module's four inputs and four outputs, named as the properties window names them.
    EXPECT_EQ(outputs, (QStringList{"Channel №5", "Channel №6", "Channel №7", "Channel №8"}));
    EXPECT_EQ(inputs, (QStringList{"Channel №1", "Channel №2", "Channel №3", "Channel №4"}));
    EXPECT_TRUE(shownOn);
    EXPECT_TRUE(bothOn);
    EXPECT_TRUE(boxesAfter);
    EXPECT_TRUE(othersKept);
    EXPECT_TRUE(form.OutputBoxes.empty()); // the rows live only while the window is open
}

TEST(DIOManagerWindow, InputsModeAndTheKeyedOutputsReachAndShow) {
    TManagerRig rig;
    ASSERT_TRUE(rig.bridge.Ok());
    TDIOManagerForm form(rig.context, rig.options);
    form.OnMessage = [](const QString& Text) { ADD_FAILURE() << Text.toStdString(); };
    const auto& t = DIOManagerLanguage().Texts(liEnglish);
    bool outputsOn = false, inputShown = false, protectedWritten = false, outputsOff = false;
    WhenModal<TDIOManagerForm>([&](TDIOManagerForm* w) {
        EXPECT_TRUE(w->ToFlashBtn->isEnabled());
        EXPECT_FALSE(w->AddInfoCheckBox->isEnabled());            // no temperature input on this model
        EXPECT_EQ(w->TemperatureLb->text(), QStringLiteral("—")); // nothing made up where nothing was read
        w->SetHiLevelBtn->click();
        outputsOn = RunUntil([&] {
            for (int c = 12; c <= 15; ++c)
                if (rig.VirtualDO(c)->State() != 1)
                    return false;
            return w->OutputStates[0]->text() == t.On;
        });
        rig.Virtual(1)->SetInput(0.0f); // a closed contact on the second input
        inputShown = RunUntil([&] { return w->DIChannelList->topLevelItem(1)->text(1) == t.ContactClosed; });
        w->SafeModeEdit->setChecked(true);
        protectedWritten = rig.VirtualDO(12)->Protected();
        // Keyed writes while protected still reach the device.
        w->SetLowLevelBtn->click();
        outputsOff = rig.VirtualDO(12)->State() == 0 && rig.VirtualDO(15)->State() == 0 &&
                     w->OutputStates[0]->text() == t.Off && !w->OutputBoxes[0]->isChecked();
        w->Button2->click();
    });
    ASSERT_TRUE(form.Execute(*rig.module, rig.device));
    EXPECT_TRUE(outputsOn);
    EXPECT_TRUE(inputShown);
    EXPECT_TRUE(protectedWritten);
    EXPECT_TRUE(outputsOff);
}

// Every emulated model with a manager: the rows are the inputs and outputs the device properties
// window lists, and each output row switches that output of the device and nothing else.
TEST(DIOManagerWindow, EveryModelsRowsAreItsChannelsAndEachRowSwitchesItsOwnOutput) {
    for (quint32 type : {4u, 6u, 7u, 8u, 10u, 17u, 21u, 39u}) {
        SCOPED_TRACE(type);
        TManagerRig rig(type);
        ASSERT_TRUE(rig.bridge.Ok());
        const TDIOPoints points = DIOPointsOf(type, rig.device.ChannelMask, rig.context.DeviceRegister);
        const QStringList inputs = ListedChannels(rig.context.DeviceRegister, rig.device, true);
        const QStringList outputs = ListedChannels(rig.context.DeviceRegister, rig.device, false);
        EXPECT_FALSE(inputs.isEmpty() && outputs.isEmpty());
        // Only the outputs of Channel on; the others off.
        auto onlyOn = [&](int Channel) {
            for (const TDIOPoint& p : points.Outputs)
                if (rig.VirtualDO(p.Channel)->State() != (p.Channel == Channel ? 1u : 0u))
                    return false;
            return true;
        };
        QStringList shownOutputs, shownInputs, wrong;
        auto drive = [&](std::vector<QCheckBox*>& Boxes, const std::function<void()>& Set) {
            for (size_t r = 0; r < Boxes.size() && r < points.Outputs.size(); ++r) {
                const int channel = points.Outputs[r].Channel;
                if (!Boxes[r]->isChecked())
                    Boxes[r]->click();
                Set();
                if (!onlyOn(channel) || !Boxes[r]->isChecked())
                    wrong << Boxes[r]->text();
                Boxes[r]->click();
                Set();
                if (!onlyOn(-1) || Boxes[r]->isChecked())
                    wrong << Boxes[r]->text() + QStringLiteral(" off");
            }
        };
        const auto fail = [](const QString& Text) { ADD_FAILURE() << Text.toStdString(); };
        if (HasExtendedManager(type)) {
            TDIOManagerExtDlg dlg(rig.context);
            dlg.OnMessage = fail;
            WhenModal<TDIOManagerExtDlg>([&](TDIOManagerExtDlg* w) {
                shownOutputs = Captions(w->OutputBoxes);
                shownInputs = Captions(w->DIChannelList);
                drive(w->OutputBoxes, [] {});
                w->CloseBtn->click();
            });
            ASSERT_TRUE(dlg.Execute(*rig.module, rig.device));
        } else {
            TDIOManagerForm form(rig.context, rig.options);
            form.OnMessage = fail;
            WhenModal<TDIOManagerForm>([&](TDIOManagerForm* w) {
                shownOutputs = Captions(w->OutputBoxes);
                shownInputs = Captions(w->DIChannelList);
                drive(w->OutputBoxes, [w] { w->SetDoChannels->click(); });
                w->Button2->click();
            });
            ASSERT_TRUE(form.Execute(*rig.module, rig.device));
        }
        EXPECT_EQ(shownOutputs, outputs);
        EXPECT_EQ(shownInputs, inputs);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString();
    }
}

TEST(DIOManagerWindow, LiteModeRefusesTheFlashSaveAndAnUnreadableManagerSaysSo) {
    TManagerRig rig;
    ASSERT_TRUE(rig.bridge.Ok());
    rig.options.SetLiteVersion(true);
    TDIOManagerForm form(rig.context, rig.options);
    QStringList messages;
    form.OnMessage = [&](const QString& Text) { messages << Text; };
    bool flashEnabled = true;
    QStringList cut;
    WhenModal<TDIOManagerForm>([&](TDIOManagerForm* w) {
        flashEnabled = w->ToFlashBtn->isEnabled();
        // Every text shows whole in every language.
        for (int l = 0; l < kLanguageCount; ++l) {
            SetCurrentLanguage(Languages()[size_t(l)].Id);
            w->UpdateLanguage();
            QApplication::processEvents();
            cut << CutTexts(w);
        }
        SetCurrentLanguage(liEnglish);
        w->Button2->click();
    });
    ASSERT_TRUE(form.Execute(*rig.module, rig.device));
    EXPECT_FALSE(flashEnabled);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(messages.isEmpty());

    rig.emulator.SetActive(false); // nobody answers
    rig.context.Bus.SetInputTimeout(40);
    bool shown = false;
    QTimer::singleShot(1500, &form, [&] {
        shown = form.isVisible();
        if (shown)
            form.Button2->click();
    });
    EXPECT_FALSE(form.Execute(*rig.module, rig.device));
    EXPECT_FALSE(shown);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(
        messages[0].startsWith(QStringLiteral("Error reading the inputs and outputs\nKVD-DIO-BUS 0x01")))
        << messages[0].toStdString();
}

TEST(DIOManagerLayout, TheRowsAreTheChannelsTheDeviceHasAndTheTemperatureInputFollowsIt) {
    TDeviceRegister catalogue;
    BuildDeviceRegister(catalogue);
    TDeviceProps d;
    // KVD-DIO-BUS with inputs №1..4 and outputs №5..8: the smaller manager packs them from 0.
    d.TypeCode = 6;
    d.ChannelMask = 0x3F00F;
    const TDIOManagerLayout dio = DIOManagerLayoutFor(d, catalogue);
    EXPECT_EQ(dio.Points.Outputs, (std::vector<TDIOPoint>{{12, 5, 0}, {13, 6, 1}, {14, 7, 2}, {15, 8, 3}}));
    EXPECT_EQ(dio.Points.Inputs, (std::vector<TDIOPoint>{{0, 1, 0}, {1, 2, 1}, {2, 3, 2}, {3, 4, 3}}));
    EXPECT_EQ(dio.Points.OutputNumbered(5)->Bit, 0);
    EXPECT_EQ(dio.Points.OutputNumbered(1), nullptr);

    d.TypeCode = 19;
    d.ChannelMask = 1u << 10; // channels 0, 1 absent: the first of 9..12 that is present
    EXPECT_EQ(DIOManagerLayoutFor(d, catalogue).TemperatureInput, 3);
    d.ChannelMask = 0b10;
    EXPECT_EQ(DIOManagerLayoutFor(d, catalogue).TemperatureInput, 1);
    d.TypeCode = 7;
    d.ChannelMask = 0x3FF;
    EXPECT_EQ(DIOManagerLayoutFor(d, catalogue).Inputs, 0);
    EXPECT_EQ(DIOManagerLayoutFor(d, catalogue).Outputs, 8);

    // Type 43 with only outputs 0 and 2 present: the second row drives output 2.
    d.TypeCode = 43;
    d.ChannelMask = (1u << 2) | (1u << 9) | (1u << 4);
    const TDIOManagerExtLayout ext = DIOManagerExtLayoutFor(d, catalogue);
    EXPECT_EQ(ext.OutputPoints, (std::vector<int>{0, 2}));
    EXPECT_EQ(ext.InputPoints, (std::vector<int>{1}));
    EXPECT_EQ(ext.Points.Outputs[1].Number, 3);
    // Type 64, 24 points: ten inputs, then fourteen outputs on the points after them.
    d.TypeCode = 64;
    d.ChannelMask = TDeviceProps::ChannelMaskFor(64, 10 | (14 << 5));
    const TDIOManagerExtLayout big = DIOManagerExtLayoutFor(d, catalogue);
    ASSERT_EQ(big.OutputPoints.size(), 14u);
    EXPECT_EQ(big.InputPoints.size(), 10u);
    EXPECT_EQ(big.OutputPoints.front(), 10);
    EXPECT_EQ(big.OutputPoints.back(), 23);
    EXPECT_EQ(big.Points.Outputs.front().Number, 11);

    // Every model's numbers are the ones its channel names give, with every channel present.
    static const QRegularExpression number(QStringLiteral("[№#-](\\d+)$"));
    for (int r = 0; r < catalogue.Count(); ++r) {
        const TDeviceRegisterRecord* record = catalogue.Items(r);
        const TDIOPoints all = DIOPointsOf(record->TypeCode, ~quint64(0), catalogue);
        for (const auto* side : {&all.Inputs, &all.Outputs})
            for (const TDIOPoint& p : *side) {
                const auto m = number.match(record->Channels.Items(p.Channel)->Name);
                if (m.hasMatch())
                    EXPECT_EQ(m.captured(1).toInt(), p.Number)
                        << record->ModelName.toStdString() << " " << p.Channel;
            }
    }
}

TEST(DIOManagerLanguage, TheTableIsComplete) {
    for (const TTableReport& r : CheckDIOManagerLanguageTables())
        EXPECT_TRUE(r.Missing.isEmpty()) << r.Missing.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(DIOManagerLanguage().Texts(liRussian).ShortCircuit, QStringLiteral("КЗ линии"));
}

} // namespace
