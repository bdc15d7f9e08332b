// Backup, comparison and restore against emulated modules over a pair of bridged pseudo-terminals:
// two devices of one type on the line, A to copy from and B to put A's configuration on.
#include "config/ConfigEngine.h"
#include "bus/ComPortAccessPoint.h"
#include "bus/PowerRSBus.h"
#include "config/MapConstructorSettings.h"
#include "emulator/EmulatorFaults.h"
#include "emulator/VirtualDevice.h"
#include "emulator/VirtualDeviceManager.h"
#include "emulator/VirtualDevices.h"
#include "emulator/VirtualThermometer.h"
#include "model/AOChannel.h"
#include "model/DIChannel.h"
#include "model/DOChannel.h"
#include "model/IntachnessCtrlChannel.h"
#include "model/ModuleFactory.h"
#include "model/MultiSensorModules.h"
#include "model/SimpleChannel.h"
#include "model/UMMCChannel.h"
#include "model/ZUVOModule.h"
#include "protocol/NerixBuffer.h"
#include "sensorbus/SensorBusDevice.h"
#include "support/PtyBridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <set>

namespace {

class ConfigBus {
public:
    // Count devices of Type at addresses 1 .. Count.
    bool Start(quint32 Type, int Count) {
        if (!bridge.Ok())
            return false;
        emulator.AddDevices(Type, Count);
        // The map constructor's block is plain Modbus on the same line.
        emulator.SetProtocol(TVirtualDeviceManager::kProtocolBoth);
        emulator.SetPortName(bridge.PathA());
        emulator.SetActive(true);
        if (!emulator.Active())
            return false;
        emulator.OnFrame = [this](int Direction, const quint8* Data, int Length) {
            const bool nerixWrite = Length == kNerixFrameSize && Data[1] == noWrite;
            const bool modbusWrite = Length > 2 && Data[1] == 16;
            if (Direction == 1 && (nerixWrite || modbusWrite))
                ++writes[Data[0]];
        };
        bus.SetPortName(bridge.PathB());
        bus.SetInputTimeout(60);
        ap.SetBus(&bus);
        ap.SetTryCount(1);
        ap.SetActive(true);
        return ap.Active();
    }
    ~ConfigBus() {
        ap.SetActive(false);
        emulator.OnFrame = nullptr;
        emulator.SetActive(false);
    }
    std::unique_ptr<TZUVOModule> Module(quint32 Type, quint8 Address) {
        auto module = CreateModuleForType(quint16(Type)).Module;
        if (module) {
            module->SetAP(&ap);
            module->SetAddress(Address);
        }
        return module;
    }

    TPtyBridge bridge;
    TVirtualDeviceManager emulator;
    TPowerRsBus bus;
    TComPortAccessPoint ap;
    std::map<quint8, int> writes; // write requests by address, Nerix and Modbus
};

// Changes what the model lets the test change on every channel of the module; how many changes the
// device took.
int ChangeSettings(TZUVOModule& m) {
    int taken = 0;
    QString e;
    for (int i = 0; i < m.AnalogInputCount(); ++i) {
        TSimpleChannel& c = *m.AnalogInput(i);
        c.Polynomial = {0.25f, 2.5f, float(i + 1)};
        taken += c.WriteSettings(ssPolynomial, e);
        c.ResponseTime = quint16(20 + i);
        taken += c.WriteSettings(ssResponseTime, e);
        if (c.ReadSettings(ssRangeList, e) && c.ReadSettings(ssRangeCode, e) && c.Ranges.Count() > 1) {
            c.RangeCode =
                c.Ranges.Items(0)->Code == c.RangeCode ? c.Ranges.Items(1)->Code : c.Ranges.Items(0)->Code;
            taken += c.WriteSettings(ssRangeCode, e);
        }
    }
    for (int i = 0; i < m.AnalogOutputCount(); ++i) {
        TAOChannel& c = *m.AnalogOutput(i);
        if (c.ReadSettings(ssRangeList, e) && c.ReadSettings(ssRangeCode, e) && c.Ranges.Count() > 1) {
            c.RangeCode =
                c.Ranges.Items(0)->Code == c.RangeCode ? c.Ranges.Items(1)->Code : c.Ranges.Items(0)->Code;
            taken += c.WriteSettings(ssRangeCode, e);
        }
    }
    for (int i = 0; i < m.DiscreteInputCount(); ++i)
        if (TDIChannel* c = m.DiscreteInput(i)) {
            c->ResponseTime = 30 + i;
            taken += c->WriteSettings(disResponseTime, e);
            c->LineBreakCheck = 1;
            taken += c->WriteSettings(disLineBreakCheck, e);
        }
    for (int i = 0; i < m.DiscreteOutputCount(); ++i)
        if (TDOChannel* c = m.DiscreteOutput(i)) {
            c->StartValue = true;
            taken += c->WriteSettings(dosStartValue, e);
            c->ClearSteps();
            c->AddStep(100);
            c->AddStep(quint16(200 + i));
            taken += c->WriteSettings(dosSequence, e);
        }
    if (dynamic_cast<TCustomMultiSensorModule*>(&m)) {
        // A thermometer: another list on bus 1, other limits, the power held on bus 3, other options.
        TSensorBusDevice d(m, TVirtualKVDVEVABUS::kTypeCode, TVirtualKVDVEVABUS::kChannelMask);
        if (auto ids = d.ReadIdentifiers(0); ids && ids->size() > 1) {
            std::reverse(ids->begin(), ids->end());
            ids->pop_back();
            taken += d.StoreIdentifiers(0, *ids);
        }
        taken += d.WriteLimits(0, 0, {0xC0, -10, 50, 5, 45});
        taken += d.WriteLimits(1, kCpuSensor, {0x80, 1, 60, 0, 100});
        taken += d.WriteBusOptions(2, 1);
        if (auto o = d.ReadOptions()) {
            o->RelayDefault = !o->RelayDefault;
            o->TemperatureJump = 3;
            o->ErrorHumidity = 99;
            taken += d.WriteOptions(*o);
        }
    }
    for (TIntachnessCtrlChannel* c : {m.IntachnessCtrl(), m.DiscreteIntachnessCtrl()})
        if (c) {
            taken += c->WriteTimeout(2500);
            taken += c->WriteResetCondition(true);
            if (auto* ao = dynamic_cast<TAOIntachnessCtrlChannel*>(c))
                taken += ao->WriteSafeValue(1, 3.5f) + ao->WriteControlledOutputs(0x3);
            else
                taken += c->WriteParameterInteger(0, 0x5);
        }
    return taken;
}

// Changes the map constructor's byte orders and second value; how many changes the device took.
int ChangeMapConstructor(TZUVOModule& m) {
    TUMMCChannel u(&m);
    return u.WriteByteOrders(TUMMCChannel::ByteOrdersToOptions(1, 2)) + u.WriteConfigValue(2, 77);
}

// The written settings of two documents, channel by channel: what a restore must make equal.
void ExpectSameSettings(const TConfigDocument& Want, const TConfigDocument& Have) {
    ASSERT_EQ(Want.Channels.size(), Have.Channels.size());
    for (size_t i = 0; i < Want.Channels.size(); ++i) {
        const TConfigChannel& w = Want.Channels[i];
        const TConfigChannel& h = Have.Channels[i];
        ASSERT_EQ(w.Settings.size(), h.Settings.size()) << w.Title().toStdString();
        for (size_t s = 0; s < w.Settings.size(); ++s) {
            if (w.Settings[s].Writable) {
                EXPECT_EQ(w.Settings[s].ReadValues(), h.Settings[s].ReadValues())
                    << w.Title().toStdString() << " " << w.Settings[s].Name.toStdString();
            }
        }
    }
}

class RoundTrip : public ::testing::TestWithParam<quint32> {};

TEST_P(RoundTrip, BackUpAChangeBRestoreOntoBAndBHasA) {
    const quint32 type = GetParam();
    ConfigBus line;
    ASSERT_TRUE(line.Start(type, 2));
    auto a = line.Module(type, 1);
    auto b = line.Module(type, 2);
    ASSERT_TRUE(a && b);

    TConfigEngine fromA(*a);
    QString error;
    const auto document = fromA.Backup(error);
    ASSERT_TRUE(document) << error.toStdString();
    EXPECT_EQ(document->TypeCode, type);
    ASSERT_FALSE(document->Channels.empty());
    // Through a file, as the user keeps it.
    QStringList warnings;
    const auto file = TConfigDocument::FromJson(document->ToJson(), error, warnings);
    ASSERT_TRUE(file) << error.toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();

    ASSERT_GT(ChangeSettings(*b), 0);
    const bool mapConstructor = TMapConstructorSettings::CatalogueIndex(quint16(type)).has_value();
    if (mapConstructor) {
        ASSERT_NE(file->Find(QStringLiteral("mapConstructor"), 1), nullptr);
        ASSERT_EQ(ChangeMapConstructor(*b), 2);
    }
    TConfigEngine toB(*b);
    const TRestoreReport before = toB.Restore(*file, {.DryRun = true});
    ASSERT_TRUE(before.Ok) << before.Error.toStdString();
    EXPECT_FALSE(before.Equal());
    if (mapConstructor) {
        QStringList lines;
        for (const TConfigChange& c : before.Changes)
            if (c.Channel == QLatin1String("map constructor 1"))
                lines << c.Line();
        EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(),
                  "map constructor 1 byte orders: 16-bit: bytes exchanged; 32-bit: halves exchanged (B1 B0 "
                  "B3 B2) -> 16-bit: as received; 32-bit: as received (B3 B2 B1 B0)\n"
                  "map constructor 1 value2: 77 -> 2");
    }

    const TRestoreReport restored = toB.Restore(*file, {});
    ASSERT_TRUE(restored.Ok) << restored.Error.toStdString();
    EXPECT_EQ(restored.Written, int(restored.Changes.size()));
    EXPECT_EQ(restored.Changes.size(), before.Changes.size());

    const TRestoreReport after = toB.Restore(*file, {.DryRun = true});
    ASSERT_TRUE(after.Ok) << after.Error.toStdString();
    for (const TConfigChange& c : after.Changes)
        ADD_FAILURE() << "still different: " << c.Line().toStdString();

    const auto bNow = toB.Backup(error);
    ASSERT_TRUE(bNow) << error.toStdString();
    ExpectSameSettings(*file, *bNow);

    // Nothing differs any more, so a second restore writes nothing: it sends only what reading the
    // device sends (a range or step selector before its field).
    line.writes.clear();
    ASSERT_TRUE(toB.Backup(error));
    const int readingWrites = line.writes[2];
    line.writes.clear();
    const TRestoreReport again = toB.Restore(*file, {});
    EXPECT_TRUE(again.Ok && again.Equal());
    EXPECT_EQ(again.Written, 0);
    EXPECT_EQ(line.writes[2], readingWrites);
}

// Every module the emulator serves.
INSTANTIATE_TEST_SUITE_P(EmulatedFamilies, RoundTrip,
                         ::testing::Values(0u, 1u, 2u, 3u, 10u, 5u, 6u, 7u, 8u, 17u, 30u, 39u),
                         [](const auto& info) { return "Type" + std::to_string(info.param); });

// What a health controller gives a backup: its family's settings by name with their meanings, every
// one written back; the analog output modules' safe values go through their selector.
TEST(ConfigBackup, HealthControllersGiveTheirFamilysSettingsWithMeanings) {
    ConfigBus line;
    ASSERT_TRUE(line.Start(2, 1));
    line.emulator.AddDevices(17, 1);
    auto ao = line.Module(2, 1);
    auto dos = line.Module(17, 2);
    ASSERT_TRUE(ao->IntachnessCtrl()->WriteTimeout(1200));
    ASSERT_TRUE(dynamic_cast<TAOIntachnessCtrlChannel*>(ao->IntachnessCtrl())->WriteSafeValue(2, 0.75f));
    ASSERT_TRUE(dos->IntachnessCtrl()->WriteParameterInteger(0, 0x81));
    QString error;
    const auto a = TConfigEngine(*ao).Backup(error);
    ASSERT_TRUE(a) << error.toStdString();
    const TConfigChannel* c = a->Find(QStringLiteral("healthController"), 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Title().toStdString(), "health controller 1");
    EXPECT_EQ(c->Object, 5);
    std::vector<std::string> names;
    for (const TConfigSetting& s : c->Settings) {
        names.push_back(s.Name.toStdString());
        EXPECT_TRUE(s.Writable) << s.Name.toStdString();
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"timeout", "resetCondition", "safeValues", "controlledOutputs"}));
    EXPECT_EQ(c->Find(QStringLiteral("timeout"))->ValueText().toStdString(), "1200 ms");
    EXPECT_EQ(c->Find(QStringLiteral("safeValues"))->ValueText().toStdString(), "0; 0; 0.75; 0");
    // Each output's value is read after its selector is written: four of each.
    EXPECT_EQ(c->Find(QStringLiteral("safeValues"))->ReadValues().size(), 4u);

    const auto d = TConfigEngine(*dos).Backup(error);
    ASSERT_TRUE(d) << error.toStdString();
    const TConfigChannel* h = d->Find(QStringLiteral("healthController"), 1);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h->Find(QStringLiteral("safeStates")), nullptr);
    EXPECT_EQ(h->Find(QStringLiteral("safeStates"))->ValueText().toStdString(), "0x81 (outputs 1, 8)");
    EXPECT_EQ(h->Find(QStringLiteral("resetCondition"))->ValueText().toStdString(),
              "any exchange on the bus");
}

TEST(ConfigBackup, TheFlagsWordIsToldAsTheChannelDecodesIt) {
    ConfigBus line;
    ASSERT_TRUE(line.Start(0, 1));
    auto b = line.Module(0, 1);
    // The emulated input keeps the polynomial bit of its word.
    TSimpleChannel& input = *b->AnalogInput(1);
    input.Flags = 0x1;
    QString error;
    ASSERT_TRUE(input.WriteSettings(ssFlags, error)) << error.toStdString();
    const auto document = TConfigEngine(*b).Backup(error);
    ASSERT_TRUE(document) << error.toStdString();
    const TConfigChannel* first = document->Find(QStringLiteral("analogInput"), 1);
    const TConfigChannel* second = document->Find(QStringLiteral("analogInput"), 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->Find(QStringLiteral("flags")), nullptr);
    EXPECT_EQ(second->Find(QStringLiteral("flags"))->ValueText().toStdString(),
              "0x00000001: polynomial on, thermocompensation off, result floating point, byte sequence 3210, "
              "RMS points 0");
    EXPECT_EQ(
        first->Find(QStringLiteral("flags"))->ValueText().toStdString(),
        "0x00000000: polynomial off, thermocompensation off, result floating point, byte sequence 3210, "
        "RMS points 0");
}

TEST(ConfigRestore, AnotherTypeIsRefusedNamingBothAndNothingIsWritten) {
    ConfigBus line;
    ASSERT_TRUE(line.Start(0, 1));
    line.emulator.AddDevices(6, 1);
    auto aik = line.Module(0, 1);
    auto dio = line.Module(6, 2);
    QString error;
    const auto document = TConfigEngine(*aik).Backup(error);
    ASSERT_TRUE(document) << error.toStdString();
    line.writes.clear();
    const TRestoreReport r = TConfigEngine(*dio).Restore(*document, {});
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error.toStdString(),
              "the file is for KVD-AIK-BUS (type 0), the device is KVD-DIO-BUS (type 6)");
    EXPECT_EQ(line.writes[2], 0);
}

// One file put on several thermometers (a group adjustment) sets their options but leaves each its
// own sensors: the list and the limits differ, are listed as not written, and stay.
TEST(ConfigRestore, KeepingSensorsWritesTheOptionsAndLeavesEachBusesSensorsAndLimits) {
    ConfigBus line;
    ASSERT_TRUE(line.Start(TVirtualKVDVEVABUS::kTypeCode, 2));
    auto a = line.Module(TVirtualKVDVEVABUS::kTypeCode, 1);
    auto b = line.Module(TVirtualKVDVEVABUS::kTypeCode, 2);
    QString error;
    const auto document = TConfigEngine(*a).Backup(error);
    ASSERT_TRUE(document) << error.toStdString();
    ASSERT_GT(ChangeSettings(*b), 0);
    TSensorBusDevice bBuses(*b, TVirtualKVDVEVABUS::kTypeCode, TVirtualKVDVEVABUS::kChannelMask);
    const auto idsBefore = bBuses.ReadIdentifiers(0);
    const auto limitsBefore = bBuses.ReadBusLimits(0);
    ASSERT_TRUE(idsBefore && limitsBefore);

    TConfigEngine engine(*b);
    const TRestoreReport r = engine.Restore(*document, {.KeepSensors = true});
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    std::set<std::string> written, kept;
    for (const TConfigChange& c : r.Changes)
        written.insert((c.Channel + QLatin1Char(' ') + c.Setting).toStdString());
    for (const TConfigChange& c : r.Informational)
        kept.insert((c.Channel + QLatin1Char(' ') + c.Setting).toStdString());
    EXPECT_EQ(written, (std::set<std::string>{"sensor bus 3 busOptions", "sensor bus device 1 options"}));
    EXPECT_EQ(kept,
              (std::set<std::string>{"sensor bus 1 sensors", "sensor bus 1 limits", "sensor bus 2 limits"}));
    EXPECT_EQ(bBuses.ReadIdentifiers(0), idsBefore);
    EXPECT_EQ(bBuses.ReadBusLimits(0), limitsBefore);
    const auto options = bBuses.ReadOptions();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->TemperatureJump, 7);
}

TEST(ConfigRestore, DryRunListsTheChangesAndWritesNothing) {
    ConfigBus line;
    ASSERT_TRUE(line.Start(7, 2));
    auto a = line.Module(7, 1);
    auto b = line.Module(7, 2);
    QString error;
    const auto document = TConfigEngine(*a).Backup(error);
    ASSERT_TRUE(document);
    ASSERT_GT(ChangeSettings(*b), 0);
    TConfigEngine engine(*b);
    line.writes.clear();
    const auto bBefore = engine.Backup(error);
    const int readingWrites = line.writes[2];
    line.writes.clear();
    const TRestoreReport r =
        engine.Restore(*document, {.DryRun = true, .Flash = true, .WithBusParams = true});
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    ASSERT_FALSE(r.Changes.empty());
    EXPECT_EQ(r.Written, 0);
    EXPECT_FALSE(r.Flashed);
    // Only the step selectors that reading the sequences sends.
    EXPECT_EQ(line.writes[2], readingWrites);
    EXPECT_EQ(r.Changes.front().Line().toStdString(), "discrete output 1 sequence: 100 200 -> no steps");
    const auto bAfter = engine.Backup(error);
    ExpectSameSettings(*bBefore, *bAfter);
}

TEST(ConfigRestore, ASettingTheFileLeavesOutStaysAsTheDeviceHasIt) {
    ConfigBus line;
    ASSERT_TRUE(line.Start(0, 2));
    auto a = line.Module(0, 1);
    auto b = line.Module(0, 2);
    QString error;
    auto document = TConfigEngine(*a).Backup(error);
    ASSERT_TRUE(document);
    ASSERT_GT(ChangeSettings(*b), 0);
    auto& settings = document->Channels[0].Settings;
    settings.erase(
        std::remove_if(settings.begin(), settings.end(),
                       [](const TConfigSetting& s) { return s.Name == QLatin1String("responseTime"); }),
        settings.end());
    TConfigEngine engine(*b);
    const TRestoreReport r = engine.Restore(*document, {});
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    QString e;
    ASSERT_TRUE(b->AnalogInput(0)->ReadSettings(ssResponseTime, e));
    EXPECT_EQ(b->AnalogInput(0)->ResponseTime, 20);
    ASSERT_TRUE(b->AnalogInput(1)->ReadSettings(ssResponseTime, e));
    EXPECT_EQ(b->AnalogInput(1)->ResponseTime, a->AnalogInput(1)->ResponseTime);
}

TEST(ConfigRestore, AFailureInTheMiddleStopsAndSaysWhatWasWrittenAndWhatNot) {
    ConfigBus line;
    ASSERT_TRUE(line.Start(0, 2));
    auto a = line.Module(0, 1);
    auto b = line.Module(0, 2);
    QString error;
    auto document = TConfigEngine(*a).Backup(error);
    ASSERT_TRUE(document);
    // B differs in the range of its first input and the response time of its second.
    QString e;
    TSimpleChannel& first = *b->AnalogInput(0);
    ASSERT_TRUE(first.ReadSettings(ssRangeList, e) && first.ReadSettings(ssRangeCode, e));
    ASSERT_GT(first.Ranges.Count(), 1);
    first.RangeCode = first.Ranges.Items(0)->Code == first.RangeCode ? first.Ranges.Items(1)->Code
                                                                     : first.Ranges.Items(0)->Code;
    ASSERT_TRUE(first.WriteSettings(ssRangeCode, e));
    b->AnalogInput(1)->ResponseTime = 77;
    ASSERT_TRUE(b->AnalogInput(1)->WriteSettings(ssResponseTime, e));

    TConfigEngine engine(*b);
    line.emulator.ResetStatistics();
    const TRestoreReport dry = engine.Restore(*document, {.DryRun = true});
    ASSERT_EQ(dry.Changes.size(), 2u);
    // The device answers what the comparison asks and the first change (its write and the read
    // back), then falls silent.
    const quint64 asked = line.emulator.DeviceStats(1).Answered;
    line.emulator.ResetStatistics();
    TEmulatorFaults faults;
    QString faultError;
    ASSERT_TRUE(
        ParseEmulatorFaults(QStringLiteral("device=2:stop-after=%1").arg(asked + 2), faults, faultError))
        << faultError.toStdString();
    line.emulator.SetFaults(faults, 1);
    const TRestoreReport r = engine.Restore(*document, {.Flash = true});
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Written, 1);
    ASSERT_EQ(r.Changes.size(), 2u);
    EXPECT_EQ(r.FailedChange, r.Changes[1].Line());
    EXPECT_TRUE(r.Error.startsWith(QStringLiteral("channel 2 response time: "))) << r.Error.toStdString();
    EXPECT_FALSE(r.Flashed);
}

TEST(ConfigRestore, ASettingThatDoesNotReadBackAsWrittenFailsVerification) {
    ConfigBus line;
    ASSERT_TRUE(line.Start(0, 1));
    auto b = line.Module(0, 1);
    TConfigEngine engine(*b);
    QString error;
    auto document = engine.Backup(error);
    ASSERT_TRUE(document);
    // The emulated input keeps only the polynomial bit of its flags word: a file asking for
    // thermocompensation too is written, and read back without it.
    TConfigSetting* flags = nullptr;
    for (TConfigSetting& s : document->Channels[0].Settings)
        if (s.Name == QLatin1String("flags"))
            flags = &s;
    ASSERT_NE(flags, nullptr);
    ASSERT_EQ(flags->Transfers.size(), 1u);
    flags->Transfers[0].Value = 3;
    const TRestoreReport r = engine.Restore(*document, {.Flash = true});
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Written, 0);
    EXPECT_TRUE(r.Error.contains(QLatin1String("written, but the device reads back")))
        << r.Error.toStdString();
    EXPECT_FALSE(r.Flashed);
}

} // namespace

namespace {

TEST(ConfigRestore, AChangeIsToldFromTheFilesValuesNotFromTheMeaningStoredBesideThem) {
    ConfigBus line;
    ASSERT_TRUE(line.Start(0, 1));
    auto a = line.Module(0, 1);
    TConfigEngine engine(*a);
    QString error;
    auto document = engine.Backup(error);
    ASSERT_TRUE(document) << error.toStdString();
    TConfigSetting* time = nullptr;
    for (TConfigSetting& s : document->Channels[0].Settings)
        if (s.Name == QLatin1String("responseTime"))
            time = &s;
    ASSERT_NE(time, nullptr);
    ASSERT_EQ(time->Transfers.size(), 1u);
    // Edited by hand: the value, not the text beside it.
    const QString stored = time->Meaning;
    time->Transfers[0].Value = 33;
    const TRestoreReport r = engine.Restore(*document, {.DryRun = true});
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    ASSERT_EQ(r.Changes.size(), 1u);
    EXPECT_EQ(r.Changes[0].Line(), QStringLiteral("channel 1 response time: %1 -> 33 ms").arg(stored));
}

} // namespace

namespace {

// The map constructor's block travels as holding registers beside the Nerix objects: the backup
// keeps every readable word with its meaning, never writes to probe for protection, and a restore
// writes only the byte orders and values 1 and 2.
TEST(ConfigMapConstructor, KeptAsItsRegistersAndOnlyTheWritableOnesAreWritten) {
    ConfigBus line;
    ASSERT_TRUE(line.Start(39, 1));
    auto* device = dynamic_cast<TVirtualKVDDIOVIXPro*>(line.emulator.DeviceAt(0));
    ASSERT_NE(device, nullptr);
    auto module = line.Module(39, 1);
    TConfigEngine engine(*module);
    int modbusWrites = 0;
    line.emulator.OnFrame = [&](int Direction, const quint8* Data, int Length) {
        modbusWrites += Direction == 1 && Length > 2 && Data[1] == 16;
    };
    QString error;
    auto document = engine.Backup(error);
    ASSERT_TRUE(document) << error.toStdString();
    EXPECT_EQ(modbusWrites, 0);
    const TConfigChannel* map = document->Find(QStringLiteral("mapConstructor"), 1);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Title().toStdString(), "map constructor 1");
    EXPECT_EQ(map->Object, 0);
    std::vector<std::string> names, writable;
    std::vector<quint16> registers;
    for (const TConfigSetting& s : map->Settings) {
        names.push_back(s.Name.toStdString());
        if (s.Writable)
            writable.push_back(s.Name.toStdString());
        for (const TConfigTransfer& t : s.Transfers) {
            EXPECT_TRUE(t.Register && !t.Write) << s.Name.toStdString();
            registers.push_back(t.Property);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"byteOrders", "value1", "value2", "name", "dataBase", "value3",
                                               "value6", "value7", "value14"}));
    EXPECT_EQ(writable, (std::vector<std::string>{"byteOrders", "value1", "value2"}));
    // Every readable word once; the write-only word 15 is not there.
    std::sort(registers.begin(), registers.end());
    std::vector<quint16> readable(15);
    for (int i = 0; i < 15; ++i)
        readable[size_t(i)] = quint16(0x3000 + i);
    EXPECT_EQ(registers, readable);
    EXPECT_EQ(map->Find(QStringLiteral("byteOrders"))->ValueText().toStdString(),
              "16-bit: as received; 32-bit: as received (B3 B2 B1 B0)");
    EXPECT_EQ(map->Find(QStringLiteral("name"))->ValueText().toStdString(), "\"DIO-VIXPro  \"");
    EXPECT_EQ(map->Find(QStringLiteral("dataBase"))->ValueText().toStdString(), "0x4000");
    EXPECT_EQ(map->Find(QStringLiteral("value14"))->ValueText().toStdString(), "14");

    // Edited by hand: a value, the name and the data base. Only the value is written; the other two
    // are the device's own and only shown.
    TConfigChannel& edited = document->Channels[size_t(map - document->Channels.data())];
    const auto setting = [&](const char* Name) {
        return std::find_if(edited.Settings.begin(), edited.Settings.end(),
                            [Name](const TConfigSetting& s) { return s.Name == QLatin1String(Name); });
    };
    setting("value1")->Transfers[0].Value = 9;
    setting("name")->Transfers[0].Value = quint16('X' << 8 | 'Y');
    setting("dataBase")->Transfers[0].Value = 0x5000;
    const TRestoreReport dry = engine.Restore(*document, {.DryRun = true});
    ASSERT_TRUE(dry.Ok) << dry.Error.toStdString();
    ASSERT_EQ(dry.Changes.size(), 1u);
    EXPECT_EQ(dry.Changes[0].Line().toStdString(), "map constructor 1 value1: 1 -> 9");
    ASSERT_EQ(dry.Informational.size(), 2u);
    EXPECT_EQ(dry.Informational[0].Line().toStdString(),
              "map constructor 1 name: \"DIO-VIXPro  \" -> \"XYO-VIXPro  \"");
    EXPECT_EQ(dry.Informational[1].Line().toStdString(), "map constructor 1 data base: 0x4000 -> 0x5000");
    EXPECT_EQ(modbusWrites, 0);

    const TRestoreReport r = engine.Restore(*document, {.Flash = true});
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Written, 1);
    EXPECT_TRUE(r.Flashed);
    EXPECT_EQ(modbusWrites, 1);
    EXPECT_EQ(device->MapWord(1), 9);
    EXPECT_EQ(device->MapWord(0), 0x4000);
    EXPECT_EQ(device->MapWord(8), quint16('D' << 8 | 'I'));
    // Kept in flash with the rest.
    device->Restore();
    EXPECT_EQ(device->MapWord(1), 9);
}

// A hand-edited file whose map-constructor transfers are not the setting's registers is refused at
// that setting, and the block is not written.
TEST(ConfigMapConstructor, TransfersThatAreNotTheSettingsRegistersWriteNothing) {
    ConfigBus line;
    ASSERT_TRUE(line.Start(39, 1));
    auto* device = dynamic_cast<TVirtualKVDDIOVIXPro*>(line.emulator.DeviceAt(0));
    ASSERT_NE(device, nullptr);
    auto module = line.Module(39, 1);
    TConfigEngine engine(*module);
    QString error;
    auto document = engine.Backup(error);
    ASSERT_TRUE(document) << error.toStdString();
    const auto byteOrders = [](TConfigDocument& d) {
        for (TConfigChannel& c : d.Channels)
            for (TConfigSetting& s : c.Settings)
                if (c.Kind == QLatin1String("mapConstructor") && s.Name == QLatin1String("byteOrders"))
                    return &s;
        return static_cast<TConfigSetting*>(nullptr);
    };
    ASSERT_NE(byteOrders(*document), nullptr);
    std::vector<TConfigDocument> bad(3, *document);
    byteOrders(bad[0])->Transfers[1].Property = 0x3006; // another register
    byteOrders(bad[1])->Transfers.pop_back();           // one of the pair missing
    byteOrders(bad[2])->Transfers[1].Register = false;  // a Nerix property of that number
    for (TConfigDocument& d : bad) {
        // Values that differ from the device's, so that the setting is to be written.
        byteOrders(d)->Transfers.back().Value = 5;
        line.writes.clear();
        const TRestoreReport r = engine.Restore(d, {});
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Written, 0);
        EXPECT_EQ(r.Error.toStdString(),
                  "map constructor 1 byte orders: the file's values do not fit the setting's transfers");
        EXPECT_EQ(line.writes[1], 0);
        EXPECT_EQ(device->MapWord(5), 0);
    }
}

} // namespace
