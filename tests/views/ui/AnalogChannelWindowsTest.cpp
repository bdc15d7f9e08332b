// The analog output window with its sine generator, the eight-channel and pulse-counter input
// windows and the filter dialog, driven offscreen against the emulated modules behind a pair of
// bridged pseudo-terminals. Timer handlers are called directly, tick by tick.
#include "views/analog/ui/KVD_AI8_ChannelForm.h"
#include "views/analog/ui/KVD_AO_ChannelForm.h"
#include "views/analog/ui/SineGeneratorDlg.h"
#include "views/analog/ui/aiSimpleAdcAverage.h"

#include "../AnalogInputObject.h"
#include "ViewsUiSupport.h"
#include "emulator/EmulatorFaults.h"
#include "emulator/VirtualAnalogChannels.h"
#include "emulator/VirtualDevice.h"
#include "emulator/VirtualDeviceManager.h"
#include "localization/AnalogChannelFormsLanguage.h"
#include "localization/AnalogInputLanguage.h"
#include "localization/CommonWordsLanguage.h"
#include "model/AOChannel.h"
#include "model/ChannelTexts.h"
#include "model/Helper.h"
#include "model/IntachnessCtrlChannel.h"
#include "model/SimpleChannel.h"
#include "model/ZUVOModule.h"
#include "platform/ProcessTimer.h"
#include "shell/Dm.h"
#include "support/PtyBridge.h"
#include "support/ScriptedDevice.h"
#include "views/analog/AnalogChannelForms.h"
#include "views/analog/AnalogInputGenerator.h"
#include "views/analog/ui/AiSimpleInputParam.h"
#include "views/analog/ui/SignalChainView.h"
#include "views/kit/ChannelWindows.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct TLanguageBack {
    quint8 Saved = CurrentLanguage();
    ~TLanguageBack() { SetCurrentLanguage(Saved); }
};

// Hooks of the instruments, recorded and unassigned again afterwards.
struct THooks {
    std::vector<TGeneratorAction> Generator;
    std::vector<TTesterAction> Tester;
    THooks() {
        AnalogInputGenerator() = [this](TGeneratorAction a, TSimpleChannel&) { Generator.push_back(a); };
        AnalogOutputTester() = [this](TTesterAction a, TAOChannel&) { Tester.push_back(a); };
    }
    ~THooks() {
        AnalogInputGenerator() = nullptr;
        AnalogOutputTester() = nullptr;
    }
};

// An emulated module at address 1 on a pseudo-terminal, its template the current module.
class AnalogWindows : public ::testing::Test {
protected:
    void Start(quint32 TypeCode, const char* Model, int Row) {
        ASSERT_TRUE(bridge.Ok());
        dm.VDMgr->AddDevices(TypeCode, 1);
        dm.VDMgr->SetPortName(bridge.PathA());
        dm.VDMgr->SetActive(true);
        ASSERT_TRUE(dm.VDMgr->Active()) << dm.VDMgr->LastError().toStdString();
        dm.Bus.SetPortName(bridge.PathB());
        dm.Bus.SetInputTimeout(150);
        dm.ComAccessPoint.SetActive(true);
        ASSERT_TRUE(dm.ComAccessPoint.Active());
        dm.CurrentAccessPoint = &dm.ComAccessPoint;
        device.Address = 1;
        device.BaudCode = br9600;
        device.Protocol = tpNerix;
        device.TypeCode = TypeCode;
        device.ModelName = QString::fromLatin1(Model);
        device.ByteOrder = boNAN;
        dm.CurrentDevice = &device;
        dm.CurrentChannel = qint16(Row);
        dm.SelectCurrentModule();
        ASSERT_NE(dm.CurrentModule, nullptr);
    }
    void TearDown() override {
        dm.ComAccessPoint.SetActive(false);
        dm.VDMgr->SetActive(false);
    }
    template <class T> T& Virtual(int Index = 0) {
        return static_cast<T&>(*dm.VDMgr->DeviceAt(0)->ChannelAt(Index));
    }
    template <class F> void Hook(F& Form) {
        Form.OnMessage = [this](const QString& t) { messages << t; };
        Form.OnRunDialog = [this](QDialog& d) { return dialog ? dialog(d) : int(QDialog::Rejected); };
    }
    // The output's range set on the device before the window opens.
    void OutputRange(quint16 Code) {
        TAOChannel* out = dm.CurrentModule->AnalogOutput(0);
        ASSERT_NE(out, nullptr);
        QString error;
        ASSERT_TRUE(out->ReadSettings(ssCommon, error)) << error.toStdString();
        out->RangeCode = Code;
        ASSERT_TRUE(out->WriteSettings(ssRangeCode, error)) << error.toStdString();
    }
    float DeviceOutput() { return Virtual<TCustomVirtualChannelAO>().OutputAsFloat(); }

    TLanguageBack language;
    TPtyBridge bridge;
    TDm dm;
    TDeviceProps device;
    QStringList messages;
    std::function<int(QDialog&)> dialog;
};

QColor TextColour(QWidget* w) {
    return w->palette().color(QPalette::Active, w->foregroundRole());
}

} // namespace

// --- Analog output ---

TEST_F(AnalogWindows, OutputTrackSetsTheValueOfItsPositionAndMarksWhatIsNotSent) {
    Start(2, "KVD-AO-BUS", 0);
    OutputRange(149); // 0..20 mA
    TKVD_AO_ChannelForm form(dm);
    Hook(form);
    ASSERT_TRUE(form.Load());
    EXPECT_EQ(form.RangeRecord().Code, 149);
    EXPECT_EQ(form.RangeLb->text(), QStringLiteral("0..20 mA"));
    EXPECT_EQ(form.UnitLbl->text(), QStringLiteral("mA"));
    EXPECT_EQ(form.TesterBtn->text(), QStringLiteral("Generator"));
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("KVD-AO-BUS. Channel №1")));
    const int sent = form.SentPosition();
    EXPECT_FALSE(form.Marked());

    form.Track->setValue(250);
    EXPECT_TRUE(form.Marked());
    EXPECT_EQ(TextColour(form.SetBtn), QColor(200, 0, 0));
    EXPECT_TRUE(form.Track->HasSelection());
    EXPECT_EQ(form.Track->SelStart(), sent);
    // Back where the last value was sent: no mark.
    form.Track->setValue(sent);
    EXPECT_FALSE(form.Marked());
    EXPECT_EQ(TextColour(form.ResultLbl), QColor(0, 0, 200));
    EXPECT_EQ(TextColour(form.SetBtn), QColor(0, 0, 0));
    EXPECT_FALSE(form.Track->HasSelection());

    form.Track->setValue(250);
    form.SetBtnClick();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_FLOAT_EQ(DeviceOutput(), 10.0f);
    EXPECT_EQ(form.SentPosition(), 250);
    EXPECT_FALSE(form.Marked());
}

TEST_F(AnalogWindows, TypedValuesAreClampedAndNotSentBeforeSet) {
    Start(2, "KVD-AO-BUS", 0);
    OutputRange(149);
    TKVD_AO_ChannelForm form(dm);
    Hook(form);
    ASSERT_TRUE(form.Load());
    const float before = DeviceOutput();
    QString offered;
    QString answer = QStringLiteral("35");
    form.OnInputValue = [&](const QString& Title, const QString& Prompt, const QString& Text) {
        EXPECT_EQ(Title, QStringLiteral("Channel settings"));
        EXPECT_EQ(Prompt, QStringLiteral("Output value"));
        offered = Text;
        return std::optional<QString>(answer);
    };
    form.Track->setValue(100);
    form.ResultLblClick();
    EXPECT_EQ(offered, QStringLiteral("4.000"));
    EXPECT_EQ(form.Track->value(), 500);
    EXPECT_TRUE(form.Marked());
    EXPECT_FLOAT_EQ(DeviceOutput(), before);

    answer = QStringLiteral("5,52");
    form.ResultLblClick();
    EXPECT_EQ(form.Track->value(), 138);
    answer = QStringLiteral("twelve");
    form.ResultLblClick();
    EXPECT_EQ(form.Track->value(), 138);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("twelve")));
}

TEST_F(AnalogWindows, RangeChangeKeepsThePositionAndSendsItsNewValue) {
    Start(2, "KVD-AO-BUS", 0);
    OutputRange(149);
    TKVD_AO_ChannelForm form(dm);
    Hook(form);
    ASSERT_TRUE(form.Load());
    form.Track->setValue(250);
    form.SetBtnClick();
    dialog = [&](QDialog& d) {
        auto& p = static_cast<TAiSimpleInputParam&>(d);
        p.Setup(&form.Output()->Ranges, &dm.RangesTable, true, 157); // 0..5 A
        return int(QDialog::Accepted);
    };
    form.RangeBtnClick();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(Virtual<TCustomVirtualChannelAO>().RangeCode(), 157);
    EXPECT_EQ(form.Track->value(), 250);
    EXPECT_FLOAT_EQ(DeviceOutput(), 2.5f);
    EXPECT_EQ(form.UnitLbl->text(), QStringLiteral("A"));
    EXPECT_FALSE(form.Marked());
}

TEST_F(AnalogWindows, OutputWriteFailureIsReportedAndTheMarkStays) {
    Start(2, "KVD-AO-BUS", 0);
    TKVD_AO_ChannelForm form(dm);
    Hook(form);
    ASSERT_TRUE(form.Load());
    form.Track->setValue(form.SentPosition() == 300 ? 200 : 300);
    dm.VDMgr->SetActive(false); // the device goes silent
    form.SetBtnClick();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Error setting channel value\n")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("KVD-AO-BUS"))) << messages[0].toStdString();
    EXPECT_TRUE(form.Marked());
}

TEST_F(AnalogWindows, OpeningAndReadingTheOutputDoNotMarkTheModuleChanged) {
    Start(2, "KVD-AO-BUS", 0);
    dm.CurrentModule->Modified = false;
    TKVD_AO_ChannelForm form(dm);
    Hook(form);
    ASSERT_TRUE(form.Load());
    EXPECT_FALSE(dm.CurrentModule->Modified);
    // Nor is reading the outputs' safe values, each of which points the watchdog's selector first.
    auto* watchdog = dynamic_cast<TAOIntachnessCtrlChannel*>(dm.CurrentModule->IntachnessCtrl());
    ASSERT_NE(watchdog, nullptr);
    for (int i = 0; i < dm.CurrentModule->AnalogOutputCount(); ++i)
        watchdog->ReadSafeValue(i);
    EXPECT_TRUE(dm.CurrentModule->Ok);
    form.done(QDialog::Rejected);
    EXPECT_FALSE(dm.CurrentModule->Modified);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    // A range written is.
    dialog = [&](QDialog& d) {
        static_cast<TAiSimpleInputParam&>(d).Setup(&form.Output()->Ranges, &dm.RangesTable, true, 157);
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(form.Load());
    form.RangeBtnClick();
    EXPECT_EQ(Virtual<TCustomVirtualChannelAO>().RangeCode(), 157);
    EXPECT_TRUE(dm.CurrentModule->Modified);
}

TEST_F(AnalogWindows, TypedOutputValuesTakeTheLocaleSeparatorAndThePoint) {
    Start(2, "KVD-AO-BUS", 0);
    OutputRange(149); // 0..20 mA
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Ukrainian, QLocale::Ukraine));
    TKVD_AO_ChannelForm form(dm);
    Hook(form);
    ASSERT_TRUE(form.Load());
    QString answer;
    form.OnInputValue = [&](const QString&, const QString&, const QString&) {
        return std::optional<QString>(answer);
    };
    for (const char* typed : {"10,5", "10.5", " 10,50 "}) {
        answer = QString::fromLatin1(typed);
        form.Track->setValue(0);
        form.ResultLblClick();
        EXPECT_EQ(form.Track->value(), AoTrackPosition(0, 20, 10.5)) << typed;
    }
    answer = QStringLiteral("1,234.5");
    form.ResultLblClick();
    EXPECT_EQ(messages.size(), 1);
    QLocale::setDefault(saved);
}

TEST_F(AnalogWindows, SineGeneratorDrivesTheOutputAndTheWindowFollows) {
    Start(2, "KVD-AO-BUS", 0);
    OutputRange(149);
    TKVD_AO_ChannelForm form(dm);
    Hook(form);
    ASSERT_TRUE(form.Load());
    form.Track->setValue(375); // 15 mA: the amplitude bar starts at 75
    std::vector<float> device;
    std::vector<float> points;
    dialog = [&](QDialog& d) {
        auto& sine = static_cast<TSineGeneratorDlg&>(d);
        EXPECT_EQ(sine.AmplitudeTrack->value(), 75);
        EXPECT_EQ(sine.OffsetTrack->value(), 50);
        EXPECT_EQ(sine.PointsTrack->value(), 64);
        EXPECT_EQ(sine.RangeLb->text(), QStringLiteral("0..20 mA"));
        sine.PointsTrack->setValue(8);
        sine.AmplitudeTrack->setValue(25); // 5 mA around 10 mA
        const auto follow = sine.OnPoint;
        sine.OnPoint = [&, follow](float v, TSineWrite r) {
            follow(v, r);
            points.push_back(v);
            device.push_back(DeviceOutput());
            // The window follows every point sent.
            EXPECT_EQ(form.SentPosition(), AoTrackPosition(0, 20, v));
            EXPECT_EQ(form.Track->value(), form.SentPosition());
        };
        sine.StartBtnClick();
        EXPECT_FALSE(sine.StartBtn->isEnabled());
        EXPECT_TRUE(sine.StopBtn->isEnabled());
        // A click on "Set" while a point waits for the device is refused, not a failure.
        QTimer::singleShot(1, &form, [&] { form.SetBtnClick(); });
        EXPECT_TRUE(RunUntil([&] { return points.size() >= 10; }));
        sine.StopBtnClick();
        const size_t stoppedAt = points.size();
        RunUntil([] { return false; }, 100);
        EXPECT_EQ(points.size(), stoppedAt);
        EXPECT_TRUE(sine.StartBtn->isEnabled());
        return int(QDialog::Rejected);
    };
    form.TesterBtnClick();
    ASSERT_GE(points.size(), 10u);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i], float(SinePoint(int(i % 8), 8, 5, 10, 0, 20))) << i;
        EXPECT_FLOAT_EQ(device[i], points[i]) << i;
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(AnalogWindows, ClosingTheSineGeneratorEndsPlaying) {
    Start(2, "KVD-AO-BUS", 0);
    TKVD_AO_ChannelForm form(dm);
    Hook(form);
    ASSERT_TRUE(form.Load());
    int points = 0;
    dialog = [&](QDialog& d) {
        auto& sine = static_cast<TSineGeneratorDlg&>(d);
        sine.OnPoint = [&](float, TSineWrite) { ++points; };
        sine.StartBtnClick();
        RunUntil([&] { return points >= 3; });
        sine.done(QDialog::Rejected);
        EXPECT_FALSE(sine.Player->Running());
        return int(QDialog::Rejected);
    };
    form.TesterBtnClick();
    const int after = points;
    RunUntil([] { return false; }, 100);
    EXPECT_EQ(points, after);
}

TEST_F(AnalogWindows, EmulatorModeTesterButtonAndClosing) {
    Start(2, "KVD-AO-BUS", 0);
    dm.EmulatorActive = true;
    TKVD_AO_ChannelForm form(dm);
    Hook(form);
    ASSERT_TRUE(form.Load());
    EXPECT_EQ(form.TesterBtn->text(), QStringLiteral("Tester"));
    {
        // No instrument assigned: nothing happens, nothing breaks.
        form.TesterBtnClick();
    }
    THooks hooks;
    bool sineOpened = false;
    dialog = [&](QDialog&) {
        sineOpened = true;
        return int(QDialog::Rejected);
    };
    form.TesterBtnClick();
    form.TesterBtnClick();
    form.show();
    form.done(QDialog::Rejected);
    EXPECT_FALSE(sineOpened);
    EXPECT_EQ(hooks.Tester, (std::vector<TTesterAction>{taToggle, taToggle, taClose}));
}

// --- Eight-channel and pulse-counter windows ---

TEST_F(AnalogWindows, EightChannelShowsCodeWithoutNormalizationOutsideEmulation) {
    Start(1, "KVD-AIK8-BUS", 0);
    TSimpleChannel* ch = dm.CurrentModule->AnalogInput(0);
    ASSERT_NE(ch, nullptr);
    QString error;
    ch->Normalization = false;
    ASSERT_TRUE(ch->WriteSettings(ssNormalization, error)) << error.toStdString();
    TKVD_AI8_ChannelForm form(dm);
    Hook(form);
    ASSERT_TRUE(form.Load());
    EXPECT_EQ(form.ResultUnit->text(), QStringLiteral("Code"));
    EXPECT_TRUE(form.TemperatureLb->text().startsWith(QStringLiteral("t = ")));
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("KVD-AIK8-BUS. Channel №1")));
    // Normalization is left as the device has it.
    EXPECT_FALSE(Virtual<TCustomVirtualChannelAI>().Enabled());

    // The generator explains itself outside emulation.
    form.GeneratorBtnClick();
    EXPECT_EQ(messages, QStringList{QStringLiteral("The Generator is available only in emulation mode")});

    dm.EmulatorActive = true;
    ASSERT_TRUE(form.Load());
    EXPECT_NE(form.ResultUnit->text(), QStringLiteral("Code"));
}

TEST_F(AnalogWindows, EightChannelMeasuresAndDrivesTheGeneratorInEmulation) {
    Start(1, "KVD-AIK8-BUS", 0);
    dm.EmulatorActive = true;
    THooks hooks;
    TKVD_AI8_ChannelForm form(dm);
    Hook(form);
    ASSERT_TRUE(form.Load());
    Virtual<TCustomVirtualChannelAI>().SetInput(2.0f);
    form.ResultBtnClick();
    EXPECT_TRUE(form.Measuring());
    EXPECT_FALSE(form.SelectInputBtn->isEnabled());
    EXPECT_EQ(form.ResultBtn->text(), QStringLiteral("Stop"));
    form.ProcessTimerTimer();
    EXPECT_TRUE(form.WorkMarker->Lit());
    EXPECT_EQ(form.ResultValue->text(), FloatToText(ShownMask(form.ChannelObject()->DisplayFormat()),
                                                    Virtual<TCustomVirtualChannelAI>().OutputAsFloat()));
    form.GeneratorBtnClick();
    form.show();
    // A close request while measuring only stops.
    form.done(QDialog::Rejected);
    EXPECT_FALSE(form.Measuring());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.SelectInputBtn->isEnabled());
    form.done(QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(hooks.Generator, (std::vector<TGeneratorAction>{gaStart, gaToggle, gaStop, gaClose}));
}

// The emulated device takes the write, then stops answering for as many requests as it is told.
TEmulatorFaults SilentAfter(int Answered, int Silent) {
    TEmulatorFaults f;
    f.Bus.Given = TFaultSet::kStopAfter | TFaultSet::kResumeAfter;
    f.Bus.StopAfter = Answered;
    f.Bus.ResumeAfter = Silent;
    return f;
}

TEST_F(AnalogWindows, EightChannelPolynomialSwitchWhoseReadBackFailsShowsWhatTheDeviceTook) {
    Start(1, "KVD-AIK8-BUS", 0);
    dm.ComAccessPoint.SetTryCount(1);
    TKVD_AI8_ChannelForm form(dm);
    Hook(form);
    ASSERT_TRUE(form.Load());
    auto& input = Virtual<TCustomVirtualChannelAI>();
    ASSERT_FALSE(input.Settings().PolynomialEnabled);
    EXPECT_EQ(form.PolynomialState->text(), QStringLiteral("0"));

    // The write is answered; the read-back and its second try are not.
    dm.VDMgr->SetFaults(SilentAfter(1, 2), 1);
    form.AlgBtnClick();
    EXPECT_TRUE(input.Settings().PolynomialEnabled);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(ChannelTexts().WriteFlags)) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("KVD-AIK8-BUS"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(Words().ShownAgain)) << messages[0].toStdString();
    // The window shows what the device last took, not the 0 of a read that did not come...
    EXPECT_EQ(form.PolynomialState->text(), QStringLiteral("1"));
    EXPECT_TRUE(form.PolynomialMarker->Lit());

    // ... so the next click switches the polynomial off, as it says.
    dm.VDMgr->SetFaults({}, 1);
    form.AlgBtnClick();
    EXPECT_FALSE(input.Settings().PolynomialEnabled);
    EXPECT_EQ(form.PolynomialState->text(), QStringLiteral("0"));
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(AnalogWindows, EightChannelThatCannotBeReadDoesNotOpenAndSaysWhy) {
    Start(1, "KVD-AIK8-BUS", 0);
    dm.ComAccessPoint.SetTryCount(1);
    TKVD_AI8_ChannelForm form(dm);
    Hook(form);
    dm.VDMgr->SetActive(false);
    EXPECT_FALSE(form.Load());
    EXPECT_EQ(form.ChannelObject(), nullptr);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("KVD-AIK8-BUS"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(Words().Channel.toLower() + QStringLiteral(" №1")))
        << messages[0].toStdString();
}

TEST_F(AnalogWindows, FilterDialogWritesOnlyWhatChanged) {
    Start(1, "KVD-AIK8-BUS", 0);
    TKVD_AI8_ChannelForm form(dm);
    Hook(form);
    ASSERT_TRUE(form.Load());
    const quint16 response = form.ChannelObject()->ResponseTime;
    dialog = [&](QDialog& d) {
        auto& f = static_cast<TaiSimpleAdcAverage&>(d);
        EXPECT_EQ(f.ResponseTrack->value(), response);
        f.FrequencyTrack->setValue(24); // 12 Hz
        return int(QDialog::Accepted);
    };
    form.ADCAverageBtnClick();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_NEAR(Virtual<TCustomVirtualChannelAI>().Cutoff(), 12.0f, 0.01f);
    EXPECT_EQ(form.CutoffValue->text(), QStringLiteral("12.0"));
    EXPECT_EQ(form.ChannelObject()->ResponseTime, response);
}

TEST(AdcAverageDialog, ClampsTheCutoffAndShowsTheFilterOff) {
    TLanguageBack back;
    TaiSimpleAdcAverage d;
    d.Setup(20, 60, true);
    EXPECT_EQ(d.FrequencyTrack->value(), 100);
    EXPECT_EQ(d.FrequencyLb->text(), QStringLiteral("50.0"));
    EXPECT_EQ(d.RateLb->text(), QStringLiteral("100"));
    EXPECT_FLOAT_EQ(d.Cutoff(), 50.0f);

    SetCurrentLanguage(liRussian);
    d.UpdateLanguage();
    d.Setup(20, 0, true);
    EXPECT_EQ(d.FrequencyLb->text(), QStringLiteral("Откл."));
    EXPECT_EQ(d.RateLb->text(), QStringLiteral("1000"));
    EXPECT_TRUE(d.RateLb->isVisibleTo(&d));
    EXPECT_EQ(d.RateLb->palette().color(QPalette::Window), QColor(230, 40, 40));

    // Without the converter's rate; a response time longer than the track keeps all its bits.
    d.Setup(1000, 5, false);
    EXPECT_FALSE(d.RateLb->isVisibleTo(&d));
    EXPECT_EQ(d.ResponseTime(), 1000);
    d.Setup(30, -2, false);
    EXPECT_EQ(d.FrequencyTrack->value(), 0);
    EXPECT_EQ(d.ResponseTrack->maximum(), 254);
}

TEST_F(AnalogWindows, PulseCounterLedFollowsTheZones) {
    Start(0, "KVD-AIK-BUS", 0);
    TKVD_AIK_Heat_ChannelForm form(dm);
    Hook(form);
    form.ProcessTimer->Pause = [](int) {};
    TSimpleChannel* ch = dm.CurrentModule->AnalogInput(0);
    ASSERT_TRUE(form.Load(ch));
    EXPECT_EQ(form.SelectInputBtn->text(), QStringLiteral("RESET"));
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("Channel №1")));
    Virtual<TCustomVirtualChannelAI>().SetInput(5.0f);
    const float value = Virtual<TCustomVirtualChannelAI>().OutputAsFloat();
    ch->LedLow = value - 1;
    ch->LedHigh = value + 1;
    form.ResultBtnClick();
    form.ProcessTimerTimer();
    EXPECT_EQ(form.Zone(), 1);
    form.BlinkTimerTimer();
    EXPECT_TRUE(form.Led->Lit());
    form.BlinkTimerTimer();
    EXPECT_TRUE(form.Led->Lit());

    ch->LedHigh = value - 0.5f;
    form.ProcessTimerTimer();
    EXPECT_EQ(form.Zone(), 2);
    std::vector<bool> blinks;
    for (int i = 0; i < 4; ++i) {
        form.BlinkTimerTimer();
        blinks.push_back(form.Led->Lit());
    }
    EXPECT_EQ(blinks, (std::vector<bool>{false, true, false, true}));

    ch->LedLow = value + 2;
    ch->LedHigh = value + 3;
    form.ProcessTimerTimer();
    EXPECT_EQ(form.Zone(), 0);
    form.BlinkTimerTimer();
    EXPECT_FALSE(form.Led->Lit());
    form.ResultBtnClick();
    EXPECT_FALSE(form.Measuring());
}

TEST_F(AnalogWindows, PulseCounterResetAndItsFailure) {
    Start(0, "KVD-AIK-BUS", 0);
    TKVD_AIK_Heat_ChannelForm form(dm);
    Hook(form);
    ASSERT_TRUE(form.Load(dm.CurrentModule->AnalogInput(0)));
    form.SelectInputBtnClick();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    // Neither the reset nor the range written again gets an answer.
    dm.VDMgr->SetActive(false);
    form.SelectInputBtnClick();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Counter reset error\n"))) << messages[0].toStdString();
}

// --- A scripted eight-channel input whose flags word has every setting in use ----------------------

TEST(ScriptedEightChannel, APolynomialSwitchNeverWritesAFlagsWordWithTheOtherSettingsLost) {
    TLanguageBack language;
    // Polynomial on, integer of 3 bytes, byte sequence 1032, 100 RMS points.
    constexpr quint32 kWord = 0x00640029;
    TAnalogInputObject object{1, 1};
    object.Set(4, kWord);
    TScriptedDevice dev;
    ASSERT_TRUE(dev.Ok());
    dev.SetResponder([&object](const QByteArray& r) { return object.Answer(r); });
    TDm dm;
    dm.Bus.SetPortName(dev.PortPath());
    dm.Bus.SetInputTimeout(60);
    dm.ComAccessPoint.SetTryCount(1);
    dm.ComAccessPoint.SetActive(true);
    ASSERT_TRUE(dm.ComAccessPoint.Active());
    dm.CurrentAccessPoint = &dm.ComAccessPoint;
    TDeviceProps device;
    device.Address = 1;
    device.BaudCode = br9600;
    device.Protocol = tpNerix;
    device.TypeCode = 1;
    device.ModelName = QStringLiteral("KVD-AIK8-BUS");
    dm.CurrentDevice = &device;
    dm.CurrentChannel = 0;
    dm.SelectCurrentModule();
    ASSERT_NE(dm.CurrentModule, nullptr);
    QStringList messages;
    {
        TKVD_AI8_ChannelForm form(dm);
        form.OnMessage = [&messages](const QString& t) { messages << t; };
        ASSERT_TRUE(form.Load());
        EXPECT_EQ(form.PolynomialState->text(), QStringLiteral("1"));

        // The flags never read back: each switch is written and its failed read-back said.
        object.Mute({4});
        object.ClearTrace();
        form.AlgBtnClick();
        EXPECT_EQ(form.PolynomialState->text(), QStringLiteral("0"));
        form.AlgBtnClick();
        EXPECT_EQ(form.PolynomialState->text(), QStringLiteral("1"));
        object.Mute({});
        QStringList written;
        for (const QString& request : object.Trace())
            if (request.startsWith(QStringLiteral("w4=")))
                written << request;
        EXPECT_EQ(written, (QStringList{QStringLiteral("w4=%1").arg(kWord & ~1u),
                                        QStringLiteral("w4=%1").arg(kWord)}));
        EXPECT_EQ(object.Get(4), kWord);
        EXPECT_EQ(messages.size(), 2);
    }
    dm.ComAccessPoint.SetActive(false);
}

TEST(AnalogWindowsRegistry, DevicePropertiesOpenEveryWindow) {
    TDm dm;
    TKVD_AO_ChannelForm ao(dm);
    TKVD_AI8_ChannelForm eight(dm);
    TKVD_AIK_Heat_ChannelForm heat(dm);
    RegisterAnalogOutputWindow(ao);
    RegisterAnalogInputViewWindows(eight, heat);
    for (const char* name : {"TKVD_AO_ChannelForm", "TKVD_AI8_ChannelForm", "TKVD_AIK_Heat_ChannelForm"})
        EXPECT_TRUE(ChannelWindows().Has(QString::fromLatin1(name))) << name;
    for (const char* name : {"TKVD_AO_ChannelForm", "TKVD_AI8_ChannelForm", "TKVD_AIK_Heat_ChannelForm"})
        ChannelWindows().Unregister(QString::fromLatin1(name));
}

TEST(AnalogWindowsLanguage, UkrainianTextsFitTheirWindows) {
    TLanguageBack back;
    TDm dm;
    SetCurrentLanguage(liUkrainian);
    TKVD_AO_ChannelForm ao(dm);
    TKVD_AI8_ChannelForm eight(dm);
    TKVD_AIK_Heat_ChannelForm heat(dm);
    TSineGeneratorDlg sine;
    TaiSimpleAdcAverage filter;
    for (QDialog* d : std::initializer_list<QDialog*>{&ao, &eight, &heat, &sine, &filter}) {
        d->show();
        QApplication::processEvents();
        EXPECT_TRUE(CutTexts(d).isEmpty())
            << d->objectName().toStdString() << ": " << CutTexts(d).join(", ").toStdString();
        d->hide();
    }
    EXPECT_EQ(ao.CloseBtn->text(), QStringLiteral("Закрити"));
    EXPECT_EQ(sine.windowTitle(), QStringLiteral("Генератор синуса"));
}

// Not a check: shows one window filled from the emulated module for a look under a real X server
// (run with --gtest_also_run_disabled_tests; DVV_SHOW picks ao, sine, ai8, heat or filter,
// DVV_SHOW_LANG=uk shows it in Ukrainian).
TEST_F(AnalogWindows, DISABLED_ShowForALook) {
    const QString which = qEnvironmentVariable("DVV_SHOW", QStringLiteral("ao"));
    if (qEnvironmentVariable("DVV_SHOW_LANG") == QStringLiteral("uk"))
        SetCurrentLanguage(liUkrainian);
    const auto look = [](QDialog& d) {
        QTimer::singleShot(9000, &d, [&d] { d.done(QDialog::Rejected); });
        return d.exec();
    };
    if (which == QStringLiteral("ao") || which == QStringLiteral("sine")) {
        Start(2, "KVD-AO-BUS", 0);
        OutputRange(149);
        TKVD_AO_ChannelForm form(dm);
        ASSERT_TRUE(form.Load());
        form.Track->setValue(form.SentPosition() + 120);
        if (which == QStringLiteral("sine")) {
            form.OnRunDialog = [&](QDialog& d) {
                QTimer::singleShot(500, &d, [&d] { static_cast<TSineGeneratorDlg&>(d).StartBtnClick(); });
                return look(d);
            };
            form.show();
            form.TesterBtnClick();
        } else {
            look(form);
        }
    } else if (which == QStringLiteral("filter")) {
        TaiSimpleAdcAverage d;
        d.Setup(40, 0, true);
        look(d);
    } else {
        const bool heat = which == QStringLiteral("heat");
        Start(heat ? 0 : 1, heat ? "KVD-AIK-BUS" : "KVD-AIK8-BUS", 0);
        std::unique_ptr<TAiSimpleChannelForm> form;
        if (heat)
            form = std::make_unique<TKVD_AIK_Heat_ChannelForm>(dm);
        else
            form = std::make_unique<TKVD_AI8_ChannelForm>(dm);
        TSimpleChannel* ch = dm.CurrentModule->AnalogInput(0);
        Virtual<TCustomVirtualChannelAI>().SetInput(3.0f);
        ASSERT_TRUE(form->Load(ch));
        ch->LedLow = 0;
        ch->LedHigh = 100;
        QTimer::singleShot(300, form.get(), [&] { form->ResultBtnClick(); });
        look(*form);
    }
}
