// The oscilloscope window offscreen: the wizard's pages applied to the experiment, a file loaded
// and replotted with display offsets, refusals of bad files and rates.
#include "measurement/ui/OscMainDlg.h"
#include "emulator/VirtualDevice.h"
#include "emulator/VirtualDeviceManager.h"
#include "localization/Localization.h"
#include "localization/OscLanguage.h"
#include "measurement/AdfFile.h"
#include "measurement/OscPlot.h"
#include "measurement/ui/OscWizard.h"
#include "shell/Dm.h"
#include "support/PtyBridge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <QtEndian>
#include <array>
#include <gtest/gtest.h>

namespace {

void AddDevice(TDm& Dm, quint8 Address) {
    auto p = std::make_unique<TDeviceProps>();
    p->Address = Address;
    p->TypeCode = 0; // KVD-AIK-BUS: four analog inputs, then a stream input
    p->ModelName = QStringLiteral("KVD-AIK-BUS");
    p->ChannelMask = 0x1F;
    p->SerialNumber = 100 + Address;
    Dm.Devices.Add(p);
}

// Three channels at 2 Hz, 12 sweeps from 10 December 2026 12:00:00; channel c reads c + sweep.
QString KnownFile(const QTemporaryDir& Dir, quint32 Channels = 3) {
    TAdfHeader h;
    h.Frequency = 2;
    for (quint32 c = 0; c < 3; ++c)
        h.Channels.push_back({QStringLiteral("KVD-AIK-BUS 0x01.%1").arg(c + 1), qint32(c)});
    QByteArray b = EncodeAdfHeader(h);
    qToLittleEndian(Channels, b.data() + 8);
    std::vector<TSample> s;
    const double t0 = DateTimeToDays(QDateTime(QDate(2026, 12, 10), QTime(12, 0)));
    for (int sweep = 0; sweep < 12; ++sweep)
        for (int c = 0; c < 3; ++c)
            s.push_back({t0 + sweep * 0.5 / 86400.0, float(c + sweep)});
    AppendAdfSamples(b, s.data(), int(s.size()));
    const QString name = Dir.filePath(QStringLiteral("known.adf"));
    QFile f(name);
    f.open(QIODevice::WriteOnly);
    f.write(b);
    return name;
}

// Closes the next message box that comes up, and keeps its text.
QString CloseNextMessageBox() {
    static QString text;
    text.clear();
    QTimer::singleShot(50, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->accept();
        }
    });
    return {};
}

class OscWindow : public ::testing::Test {
protected:
    void SetUp() override { SetCurrentLanguage(liEnglish); }
    TDm dm;
};

// An experiment of two channels at 10 sweeps a second, for a panel of its own.
TOscDm& TwoChannelsAt10Hz(TOscDm& Osc) {
    for (int i = 0; i < 2; ++i)
        Osc.ChannelProfiles.AddProfile();
    Osc.SamplingFrequency = 10;
    return Osc;
}

} // namespace

TEST_F(OscWindow, WizardAppliesCheckedChannelsRateAndScheduleAndSummarisesThem) {
    AddDevice(dm, 1);
    AddDevice(dm, 2);
    TOscDm osc;
    TWizardDlg w(dm, osc);
    w.ChannelSelector->Fill(osc.ChannelProfiles);
    QTreeWidget* list = w.ChannelSelector->List;
    // Four analog inputs a device; the stream input is not one.
    ASSERT_EQ(list->topLevelItemCount(), 8);
    EXPECT_EQ(list->topLevelItem(5)->text(0), QStringLiteral("0x02"));
    EXPECT_EQ(list->topLevelItem(5)->text(2), QStringLiteral("2"));
    EXPECT_EQ(list->topLevelItem(5)->text(3), QStringLiteral("1.000"));
    w.ChannelSelector->CheckRows(1); // odd rows: 1, 3, 5, 7 as the list counts
    EXPECT_EQ(w.ChannelSelector->CheckedCount(), 4);
    w.ChannelSelector->CheckRows(3);
    EXPECT_EQ(w.ChannelSelector->CheckedCount(), 4);
    EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Checked);
    w.FreqPage->FreqEdit->setText(QStringLiteral("5"));
    w.StoragePage->StartCheck->setChecked(true);
    w.StoragePage->StartBoxes[0]->setValue(1);
    w.GoTo(3);
    ASSERT_EQ(w.Page(), 3);
    ASSERT_EQ(osc.ChannelProfiles.Count(), 4);
    EXPECT_EQ(osc.ChannelProfiles.ProfileAt(0)->Label, QStringLiteral("KVD-AIK-BUS 0x01.2"));
    EXPECT_EQ(osc.ChannelProfiles.ProfileAt(3)->Address(), 2);
    EXPECT_EQ(osc.ChannelProfiles.ProfileAt(3)->ChannelIndex, 3);
    EXPECT_EQ(osc.SamplingFrequency, 5u);
    EXPECT_TRUE(osc.StartAtTime);
    const QStringList lines = w.DonePage->Summary->toPlainText().split(QLatin1Char('\n'));
    // The rate with its unit, in every language the summary is shown in.
    EXPECT_EQ(lines.value(0), QStringLiteral("Sampling rate: 5 Hz"));
    EXPECT_EQ(SummaryText(osc, OscLanguage().Texts(liUkrainian)).section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("Частота опитування: 5 Гц"));
    EXPECT_EQ(lines.value(2), QStringLiteral("Autostart: 01:00:00"));
    EXPECT_EQ(lines.value(3), QStringLiteral("Autostop: DISCONNECTED"));
    EXPECT_EQ(lines.value(6), QStringLiteral("Channel list"));
    EXPECT_EQ(lines.value(8), QString(77, QLatin1Char('-')));
    EXPECT_TRUE(lines.value(9).startsWith(QStringLiteral("1\t\t1.000\t\t0.000")))
        << lines.value(9).toStdString();
}

TEST_F(OscWindow, WizardRefusesRatesOutsideOneToAHundred) {
    AddDevice(dm, 1);
    TOscDm osc;
    TWizardDlg w(dm, osc);
    w.ChannelSelector->Fill(osc.ChannelProfiles);
    w.GoTo(1);
    for (const char* bad : {"0", "101", "x"}) {
        w.FreqPage->FreqEdit->setText(QLatin1String(bad));
        CloseNextMessageBox();
        w.GoTo(3);
        EXPECT_EQ(w.Page(), 1) << bad;
        EXPECT_EQ(osc.SamplingFrequency, 2u);
    }
}

TEST_F(OscWindow, PrintingToAPdfFileDrawsTheLoadedChart) {
    QTemporaryDir dir;
    TOscMainDlg dlg(dm);
    dlg.resize(900, 600);
    dlg.show();
    ASSERT_TRUE(dlg.LoadFile(KnownFile(dir)));
    QApplication::processEvents();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(dlg.PrintTo(printer));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Curves, axes and labels, not an empty page.
    EXPECT_GT(bytes.size(), 10000);

    // A folder that does not exist cannot take the file: a failure, not a silent success.
    printer.setOutputFileName(dir.filePath(QStringLiteral("missing/chart.pdf")));
    EXPECT_FALSE(dlg.PrintTo(printer));
}

TEST_F(OscWindow, LoadedFileReplotsInTheTenMinuteScaleWithDisplayOffsets) {
    QTemporaryDir dir;
    TOscMainDlg dlg(dm);
    ASSERT_TRUE(dlg.LoadFile(KnownFile(dir)));
    EXPECT_TRUE(dlg.Loaded());
    EXPECT_EQ(dlg.Panel->TimeScale(), kLoadedTimeScale);
    EXPECT_FALSE(dlg.StartBtn->isEnabled());
    EXPECT_FALSE(dlg.WizardBtn->isEnabled());
    EXPECT_TRUE(dlg.Serializer->ExportBtn->isEnabled());
    EXPECT_TRUE(dlg.Panel->PrintBtn->isEnabled());
    EXPECT_TRUE(dlg.Serializer->LoadBtn->isChecked());
    EXPECT_FALSE(dlg.Serializer->AutoBox->isVisible() && dlg.isVisible());
    ASSERT_EQ(dlg.Osc().ChannelProfiles.Count(), 3);
    // Blocks of 3 sweeps at 2 Hz in the 500 ms window; the date-time scale keeps all 12 sweeps.
    ASSERT_EQ(dlg.Panel->Points(1).size(), 12u);
    EXPECT_EQ(dlg.Panel->Points(1)[5].y(), 6.0);
    EXPECT_EQ(dlg.Panel->Points(1)[1].x() - dlg.Panel->Points(1)[0].x(), 500.0);

    // A display offset of 50 on range 20 moves only that channel's curve, by 10.
    dlg.Panel->ChooseRange(4);
    dlg.Panel->ChannelList->setCurrentItem(dlg.Panel->ChannelList->topLevelItem(2));
    dlg.Panel->OffsetBar->setValue(50);
    EXPECT_EQ(dlg.Osc().ChannelProfiles.ProfileAt(2)->DisplayOffset, 10.0f);
    EXPECT_EQ(dlg.Panel->Points(2)[0].y(), 12.0);
    EXPECT_EQ(dlg.Panel->Points(1)[0].y(), 1.0);
    EXPECT_EQ(dlg.Panel->ChannelList->topLevelItem(2)->text(1), QStringLiteral("10.0000000"));
    // The drawn curve follows.
    EXPECT_EQ(dlg.Panel->Curve(2)->points().value(0).y(), 12.0);

    // The cursor reads the time and each curve's stored value nearest to it.
    const double x = dlg.Panel->Points(0)[4].x() + 100;
    EXPECT_EQ(dlg.Panel->CursorText(x),
              QStringLiteral("12:00:02.100   #1: 4.0000   #2: 5.0000   #3: 6.0000"));

    // The view spans the 5.5 s recording, not ten minutes around it.
    const auto [from, to] = dlg.Panel->AxisSpan();
    EXPECT_LE(from, dlg.Panel->Points(0).front().x());
    EXPECT_GE(to, dlg.Panel->Points(0).back().x());
    EXPECT_LT(to - from, 10000.0);

    // Unloading empties the experiment.
    dlg.Serializer->LoadBtn->setChecked(false);
    EXPECT_FALSE(dlg.Loaded());
    EXPECT_EQ(dlg.Osc().ChannelProfiles.Count(), 0);
    EXPECT_FALSE(dlg.Serializer->ExportBtn->isEnabled());
}

TEST_F(OscWindow, FilesWithBadChannelCountsGiveTheTwoLineMessageOthersAreIgnored) {
    QTemporaryDir dir;
    TOscMainDlg dlg(dm);
    QStringList messages;
    dlg.OnMessage = [&](const QString& t) { messages << t; };
    for (quint32 n : {0u, 101u}) {
        EXPECT_FALSE(dlg.LoadFile(KnownFile(dir, n)));
        ASSERT_EQ(messages.size(), 1) << n;
        EXPECT_EQ(messages.takeFirst(),
                  QStringLiteral("Invalid file\nNumber of channels must be from 1 to 100"));
        EXPECT_FALSE(dlg.Loaded());
    }
    QFile f(KnownFile(dir));
    f.open(QIODevice::ReadWrite);
    f.write("\x01", 1);
    f.close();
    EXPECT_FALSE(dlg.LoadFile(f.fileName()));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(OscWindow, MillisecondScalesRedrawEachBlockDateTimeScalesKeepEarlierPoints) {
    TOscDm osc;
    TOscPanel panel(TwoChannelsAt10Hz(osc));
    panel.Rebuild({});
    const TSample block[4] = {
        {45000.0, 1}, {45000.0, 2}, {45000.0 + 0.1 / 86400, 3}, {45000.0 + 0.1 / 86400, 4}};
    panel.ChooseTimeScale(2);
    panel.PlotBlock(block, 4);
    panel.PlotBlock(block, 4);
    ASSERT_EQ(panel.Points(0).size(), 2u);
    EXPECT_EQ(panel.Points(0)[1], QPointF(100, 3));
    panel.ChooseTimeScale(5);
    panel.PlotBlock(block, 4);
    panel.PlotBlock(block, 4);
    EXPECT_EQ(panel.Points(1).size(), 4u);
}

// The window opens at ±1; the first samples (a few millivolts, as the demo's inputs give) set a range
// that shows them, later ones only widen it, and a range the user picks stays whatever comes.
TEST_F(OscWindow, TheFirstSamplesSetTheRangeUntilTheUserPicksOne) {
    TOscDm osc;
    TOscPanel panel(TwoChannelsAt10Hz(osc));
    panel.Rebuild({});
    auto* yAxis = qobject_cast<QValueAxis*>(panel.Chart->axes(Qt::Vertical).value(0));
    ASSERT_NE(yAxis, nullptr);
    EXPECT_EQ(panel.Range(), 1.0);
    auto block = [](float A, float B) {
        return std::array<TSample, 4>{{{45000.0, A}, {45000.0, B}, {45000.0, A + 1}, {45000.0, B - 1}}};
    };
    auto a = block(3.1f, 11.6f);
    panel.PlotBlock(a.data(), 4);
    EXPECT_EQ(panel.Range(), 20.0);
    EXPECT_EQ(yAxis->max(), 20.0);
    EXPECT_EQ(yAxis->min(), -20.0);
    EXPECT_TRUE(panel.RangeButtons->button(panel.RangeIndex())->isChecked());
    a = block(0.1f, 0.2f); // quieter: the range stays
    panel.PlotBlock(a.data(), 4);
    EXPECT_EQ(panel.Range(), 20.0);
    a = block(3, -70); // louder: it widens
    panel.PlotBlock(a.data(), 4);
    EXPECT_EQ(panel.Range(), 100.0);
    EXPECT_FALSE(panel.RangeChosenByUser());

    panel.RangeButtons->button(1)->click(); // ±2, the user's
    EXPECT_TRUE(panel.RangeChosenByUser());
    a = block(3.1f, 11.6f);
    panel.PlotBlock(a.data(), 4);
    EXPECT_EQ(panel.Range(), 2.0);
    panel.Rebuild({});
    panel.PlotBlock(a.data(), 4);
    EXPECT_EQ(panel.Range(), 2.0);
}

// A block lays each curve out once: the program's own move of the time axis is no zoom that asks
// for the curves again, and what the axis move lays out is not the old points.
TEST_F(OscWindow, ABlockReplacesEachCurveOnceAndAZoomDecimatesAnew) {
    TOscDm osc;
    TOscPanel panel(TwoChannelsAt10Hz(osc));
    panel.Rebuild({});
    panel.ChooseTimeScale(5);
    std::vector<TSample> block;
    for (int s = 0; s < 50; ++s)
        for (int c = 0; c < 2; ++c)
            block.push_back({45000.0 + double(s) / 10.0 / 86400.0, float(s * (c + 1))});
    panel.PlotBlock(block.data(), int(block.size()));
    int replaced = 0;
    int pointsLaidOut = 0;
    for (int c = 0; c < 2; ++c)
        QObject::connect(panel.Curve(c), &QXYSeries::pointsReplaced, &panel, [&, c] {
            ++replaced;
            pointsLaidOut += int(panel.Curve(c)->count());
        });
    for (TSample& s : block)
        s.Time += 5.0 / 86400.0;
    panel.PlotBlock(block.data(), int(block.size()));
    EXPECT_EQ(replaced, 2);
    EXPECT_GT(panel.Curve(0)->count(), 0);
    EXPECT_EQ(pointsLaidOut, panel.Curve(0)->count() + panel.Curve(1)->count());

    // A zoom (a range the user chose) decimates the curves for it.
    replaced = 0;
    auto* axis = qobject_cast<QDateTimeAxis*>(panel.Chart->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    axis->setRange(axis->min().addSecs(-60), axis->max());
    EXPECT_EQ(replaced, 2);
}

namespace {

// The window over an emulated KVD-AIK-BUS at address 1, in this process, through a pair of bridged
// pseudo-terminals; address 9 is a found device that no longer answers.
class OscWindowOnTheEmulator : public ::testing::Test {
protected:
    void SetUp() override {
        SetCurrentLanguage(liEnglish);
        ASSERT_TRUE(bridge.Ok());
        emulator.AddDevices(0, 1);
        emulator.SetProtocol(TVirtualDeviceManager::kProtocolModbus);
        emulator.SetPortName(bridge.PathA());
        emulator.SetActive(true);
        ASSERT_TRUE(emulator.Active()) << emulator.LastError().toStdString();
        ASSERT_EQ(emulator.DeviceAt(0)->Address(), 1);
        dm.Bus.SetPortName(bridge.PathB());
        dm.Bus.SetInputTimeout(40);
        dm.ComAccessPoint.SetBus(&dm.Bus);
        dm.ComAccessPoint.SetActive(true);
        ASSERT_TRUE(dm.ComAccessPoint.Active());
        dm.CurrentAccessPoint = &dm.ComAccessPoint;
        AddDevice(dm, 1);
        AddDevice(dm, 9);
        // What the wizard leaves: channel 1 of both, 5 sweeps a second.
        dm.Osc.SamplingFrequency = 5;
        for (int d = 0; d < 2; ++d) {
            TChannelProfile* p = dm.Osc.ChannelProfiles.AddProfile();
            p->Device = dm.Devices.Items(d);
            p->ChannelIndex = 0;
            p->Label = ProfileLabel(QStringLiteral("KVD-AIK-BUS"), p->Address(), 0);
        }
    }
    void TearDown() override {
        dm.ComAccessPoint.SetActive(false);
        emulator.SetActive(false);
    }
    static void Wait(int Ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < Ms)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    TPtyBridge bridge;
    TVirtualDeviceManager emulator;
    TDm dm;
};

} // namespace

TEST_F(OscWindowOnTheEmulator, ASilentChannelIsMarkedAndNamedAndEscStopsWithoutClosing) {
    QTemporaryDir dir;
    dm.Osc.FileName = dir.filePath(QStringLiteral("run.adf"));
    TOscMainDlg dlg(dm, dm.Osc);
    dlg.show();
    // The set-up made before is there: the experiment can start at once.
    ASSERT_EQ(dlg.Panel->ChannelList->topLevelItemCount(), 2);
    ASSERT_TRUE(dlg.StartBtn->isEnabled());
    // The silent device has no range to show.
    EXPECT_EQ(dlg.Panel->ChannelList->topLevelItem(1)->text(3), QStringLiteral("no answer"));
    EXPECT_NE(dlg.Panel->ChannelList->topLevelItem(0)->text(3), QStringLiteral("no answer"));
    dlg.Panel->ChooseTimeScale(5);
    dlg.StartClick();
    dlg.Serializer->SaveBtn->setChecked(true);
    ASSERT_TRUE(dlg.Recorder().Recording());
    Wait(2500);
    ASSERT_TRUE(dlg.Measurer().IsRunning());

    // The answering channel has no marks; the silent one is marked all along and named.
    EXPECT_TRUE(dlg.Panel->MissingPoints(0).empty());
    ASSERT_FALSE(dlg.Panel->MissingPoints(1).empty());
    EXPECT_EQ(dlg.Panel->MissingPoints(1).size(), dlg.Panel->Points(1).size());
    EXPECT_GT(dlg.Panel->Marks(1)->count(), 0);
    const TChannelProfile* silent = dlg.Osc().ChannelProfiles.ProfileAt(1);
    EXPECT_EQ(silent->Answered, 0);
    EXPECT_EQ(dlg.Osc().ChannelProfiles.ProfileAt(0)->Unanswered, 0);
    EXPECT_GT(dlg.Osc().ChannelProfiles.ProfileAt(0)->Answered, 0);
    EXPECT_TRUE(dlg.StatusLabel->text().startsWith(
        QStringLiteral("No answer from KVD-AIK-BUS 0x09.1: %1 of %1 samples").arg(silent->Unanswered)))
        << dlg.StatusLabel->text().toStdString();
    EXPECT_FALSE(dlg.StatusLabel->text().contains(QLatin1String("0x01.1")));
    EXPECT_EQ(dlg.Panel->ChannelList->topLevelItem(1)->text(2), QStringLiteral("no answer"));

    // Esc stops the measuring and the recording; the window stays.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &esc);
    QApplication::processEvents();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.Measurer().IsRunning());
    EXPECT_FALSE(dlg.Recorder().Recording());
    TAdfReader reader;
    ASSERT_EQ(reader.Open(dm.Osc.FileName), TAdfLoadResult::Ok);
    EXPECT_GT(reader.SampleCount(), 0);
    // Stopped, Esc closes it as usual.
    QApplication::sendEvent(&dlg, &esc);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(OscWindowOnTheEmulator, TheSetUpOutlivesTheWindowAndAFileShownInItsPlace) {
    dm.Osc.StartAtTime = true;
    dm.Osc.StartTime = QDateTime(QDate(1899, 12, 30), QTime(0, 0, 7));
    QTemporaryDir dir;
    {
        TOscMainDlg dlg(dm, dm.Osc);
        EXPECT_TRUE(dlg.Serializer->AutoStartCheck->isChecked());
        EXPECT_EQ(dlg.Serializer->StartBoxes[2]->value(), 7);
        ASSERT_TRUE(dlg.LoadFile(KnownFile(dir)));
        EXPECT_EQ(dlg.Osc().ChannelProfiles.Count(), 3);
    }
    // Closed with the file shown: the experiment is the one set up, not the file's.
    ASSERT_EQ(dm.Osc.ChannelProfiles.Count(), 2);
    EXPECT_EQ(dm.Osc.SamplingFrequency, 5u);
    EXPECT_EQ(dm.Osc.ChannelProfiles.ProfileAt(1)->Label, QStringLiteral("KVD-AIK-BUS 0x09.1"));
    {
        TOscMainDlg dlg(dm, dm.Osc);
        EXPECT_TRUE(dlg.StartBtn->isEnabled());
        ASSERT_TRUE(dlg.LoadFile(KnownFile(dir)));
        dlg.Serializer->LoadBtn->setChecked(false);
        EXPECT_EQ(dlg.Osc().ChannelProfiles.Count(), 2);
        EXPECT_TRUE(dlg.StartBtn->isEnabled());
    }
    // A new search replaced the devices: their channels are no longer offered.
    dm.Devices.Clear();
    // (Held, so that the new record cannot take the memory of a freed one.)
    const auto held = std::make_pair(std::make_unique<TDeviceProps>(), std::make_unique<TDeviceProps>());
    AddDevice(dm, 1);
    TOscMainDlg dlg(dm, dm.Osc);
    EXPECT_EQ(dm.Osc.ChannelProfiles.Count(), 0);
    EXPECT_FALSE(dlg.StartBtn->isEnabled());
}

TEST_F(OscWindow, TheWizardOffersTheEightChannelInputsAndSummarisesTheFile) {
    auto p = std::make_unique<TDeviceProps>();
    p->Address = 4;
    p->TypeCode = 1; // KVD-AIK8-BUS
    p->ModelName = QStringLiteral("KVD-AIK8-BUS");
    p->ChannelMask = 0xFF;
    p->SerialNumber = 400;
    dm.Devices.Add(p);
    TOscDm osc;
    TWizardDlg w(dm, osc);
    w.ChannelSelector->Fill(osc.ChannelProfiles);
    ASSERT_EQ(w.ChannelSelector->List->topLevelItemCount(), 8);
    EXPECT_EQ(w.ChannelSelector->List->topLevelItem(7)->text(2), QStringLiteral("8"));
    w.ChannelSelector->CheckRows(2);
    w.FreqPage->FreqEdit->setText(QStringLiteral("10"));
    w.StoragePage->FileEdit->setText(QStringLiteral("/tmp/run.adf"));
    w.GoTo(3);
    ASSERT_EQ(osc.ChannelProfiles.Count(), 8);
    EXPECT_EQ(osc.ChannelProfiles.ProfileAt(7)->Label, QStringLiteral("KVD-AIK8-BUS 0x04.8"));
    const QStringList lines = w.DonePage->Summary->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(4), QStringLiteral("Result file: /tmp/run.adf"));
    // The file's box is the wide one, the button beside it as wide as its text.
    w.resize(700, 400);
    w.show();
    QApplication::processEvents();
    EXPECT_GT(w.StoragePage->FileEdit->width(), 2 * w.StoragePage->BrowseBtn->width());
}

TEST_F(OscWindow, TimeScalesAreNamedInTheLanguage) {
    TOscDm osc;
    TOscPanel panel(osc);
    EXPECT_EQ(panel.ScaleButtons->button(0)->text(), QStringLiteral("100 ms"));
    EXPECT_EQ(panel.ScaleButtons->button(5)->text(), QStringLiteral("10 m"));
    EXPECT_EQ(panel.ScaleButtons->button(9)->text(), QStringLiteral("5 h"));
    SetCurrentLanguage(liUkrainian);
    panel.UpdateLanguage();
    EXPECT_EQ(panel.ScaleButtons->button(0)->text(), QStringLiteral("100 мс"));
    EXPECT_EQ(panel.ScaleButtons->button(5)->text(), QStringLiteral("10 хв"));
    EXPECT_EQ(panel.ScaleButtons->button(9)->text(), QStringLiteral("5 год"));
    SetCurrentLanguage(liEnglish);
}
