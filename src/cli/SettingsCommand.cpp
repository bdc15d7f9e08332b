// settings: every setting of a device's analog inputs, read through the device model.
#include "cli/CliCommands.h"
#include "cli/CliDevice.h"
#include "cli/CliLine.h"
#include "cli/CliOutput.h"
#include "model/DeviceRegister.h"
#include "model/ModuleFactory.h"
#include "model/Ranges.h"
#include "model/SimpleChannel.h"
#include "model/ZUVOModule.h"
#include "protocol/NerixModule.h"

#include <QJsonArray>
#include <map>

namespace {

TCliOption ChannelOption() {
    return {QStringLiteral("channel"), QStringLiteral("N"),
            QStringLiteral("only analog input N, counted from 1 (default: every one)"), false,
            IntegerIn(&TCliOptions::Channel, "--channel", 1, 255)};
}

QString ModelText(quint16 Type) {
    const QString name = ModelNameOf(Type);
    return name.isEmpty() ? QStringLiteral("type %1").arg(Type)
                          : QStringLiteral("%1 (type %2)").arg(name).arg(Type);
}

// Whether the catalogue lists analog inputs for the type.
bool CatalogueHasAnalogInputs(quint16 Type) {
    const TDeviceRegisterRecord* record = EnglishCatalogue().FindByType(Type);
    if (!record || ModelNameOf(Type).isEmpty())
        return false;
    for (int kind : {9, 10, 11})
        if (record->Channels.CountOfKind(quint8(kind)) > 0)
            return true;
    return false;
}

QString RangeText(quint16 Code) {
    const QString name = RangeName(Code);
    if (name.isEmpty())
        return QStringLiteral("%1 (not in the ranges table)").arg(Code);
    const QString unit = RangeUnit(Code);
    return unit.isEmpty() ? QStringLiteral("%1 %2").arg(Code).arg(name)
                          : QStringLiteral("%1 %2 [%3]").arg(Code).arg(name, unit);
}

QString OnOff(bool On) {
    return On ? QStringLiteral("on") : QStringLiteral("off");
}

// The settings a channel could not give, by read step, with the reason. What was read is shown all
// the same; what was not is marked instead of showing a value the device never sent.
using TUnread = std::map<int, QString>;

QString NotRead(const QString& Reason) {
    return QStringLiteral("not read (%1)").arg(Reason);
}

void PrintText(QTextStream& out, quint16 Type, int Number, const TSimpleChannel& c, const TUnread& Unread) {
    const auto unread = [&](int Step) { return Unread.find(Step); };
    out << "channel " << Number << " (object " << c.Accessor.ObjectNumber << ")\n";
    if (auto u = unread(ssRangeCode); u != Unread.end())
        out << "  range: " << NotRead(u->second) << "\n";
    else
        out << "  range: " << RangeText(c.RangeCode) << "\n";
    out << "  ranges:";
    if (auto u = unread(ssRangeList); u != Unread.end()) {
        out << " " << NotRead(u->second);
    } else {
        if (c.Ranges.Count() == 0)
            out << " none";
        for (int i = 0; i < c.Ranges.Count(); ++i) {
            const TRangeRec& r = *c.Ranges.Items(i);
            out << "\n    " << RangeText(r.Code) << ", attribute " << r.Attribute << ", coefficients "
                << FloatText(r.Coefficient1) << ", " << FloatText(r.Coefficient2);
        }
    }
    out << "\n";
    const auto line = [&](const char* Name, int Step, const QString& Value) {
        const auto u = unread(Step);
        out << "  " << Name << ": " << (u == Unread.end() ? Value : NotRead(u->second)) << "\n";
    };
    line("accuracy class", ssAccuracyClass, QString::number(c.AccuracyClass));
    line("filter cutoff", ssFilterCutoff,
         c.FilterCutoff == 0 ? QStringLiteral("off") : FloatText(c.FilterCutoff) + QStringLiteral(" Hz"));
    line("response time", ssResponseTime, QString::number(c.ResponseTime) + QStringLiteral(" ms"));
    line("normalization", ssNormalization, OnOff(c.Normalization));
    line("polynomial", ssPolynomial,
         QStringLiteral("A %1, B %2, C %3")
             .arg(FloatText(c.Polynomial[0]), FloatText(c.Polynomial[1]), FloatText(c.Polynomial[2])));
    if (auto u = unread(ssFlags); u != Unread.end()) {
        out << "  flags: " << NotRead(u->second) << "\n";
    } else {
        out << "  flags: 0x" << QString::number(c.Flags, 16).toUpper().rightJustified(8, QLatin1Char('0'))
            << "\n";
        const TAnalogInputFlags f = c.FlagsDecoded();
        out << "    polynomial: " << OnOff(f.Polynomial) << "\n";
        out << "    thermocompensation: " << OnOff(f.ThermoCompensation) << "\n";
        out << "    result format: " << f.ResultFormatText() << "\n";
        if (TAnalogInputFlags::HasInputSwitch(Type))
            out << "    input: " << OnOff(f.InputOn()) << "\n";
        else
            out << "    byte sequence: " << f.ByteSequenceText() << "\n";
        out << "    RMS points: " << f.RmsPoints << "\n";
    }
    line("LED limits", ssLedLimits, FloatText(c.LedLow) + QStringLiteral(" .. ") + FloatText(c.LedHigh));
    out.flush();
}

// The JSON names of the read steps, for the "unread" object.
QString StepKey(int Step) {
    switch (Step) {
    case ssAccuracyClass:
        return QStringLiteral("accuracyClass");
    case ssRangeCode:
        return QStringLiteral("range");
    case ssRangeList:
        return QStringLiteral("ranges");
    case ssFilterCutoff:
        return QStringLiteral("filterCutoff");
    case ssResponseTime:
        return QStringLiteral("responseTime");
    case ssNormalization:
        return QStringLiteral("normalization");
    case ssPolynomial:
        return QStringLiteral("polynomial");
    case ssFlags:
        return QStringLiteral("flags");
    case ssLedLimits:
        return QStringLiteral("ledLimits");
    default:
        return QStringLiteral("step%1").arg(Step);
    }
}

QJsonObject RangeJson(quint16 Code) {
    const QString name = RangeName(Code);
    return {{QStringLiteral("code"), Code},
            {QStringLiteral("name"), name.isEmpty() ? QJsonValue() : QJsonValue(name)},
            {QStringLiteral("unit"), RangeUnit(Code)},
            {QStringLiteral("kind"), RangeKind(Code)}};
}

QJsonObject Json(const TCliOptions& o, quint16 Type, int Number, const TSimpleChannel& c) {
    QJsonArray ranges;
    for (int i = 0; i < c.Ranges.Count(); ++i) {
        const TRangeRec& r = *c.Ranges.Items(i);
        QJsonObject range = RangeJson(r.Code);
        range.insert(QStringLiteral("attribute"), r.Attribute);
        range.insert(QStringLiteral("coefficient1"), FloatJson(r.Coefficient1));
        range.insert(QStringLiteral("coefficient2"), FloatJson(r.Coefficient2));
        ranges.append(range);
    }
    const TAnalogInputFlags f = c.FlagsDecoded();
    QJsonObject flags{{QStringLiteral("word"), qint64(c.Flags)},
                      {QStringLiteral("polynomial"), f.Polynomial},
                      {QStringLiteral("thermocompensation"), f.ThermoCompensation},
                      {QStringLiteral("resultFormat"), f.ResultFormatText()},
                      {QStringLiteral("rmsPoints"), f.RmsPoints}};
    if (TAnalogInputFlags::HasInputSwitch(Type))
        flags.insert(QStringLiteral("input"), f.InputOn());
    else
        flags.insert(QStringLiteral("byteSequence"), f.ByteSequenceText());
    return {{QStringLiteral("address"), o.Address},
            {QStringLiteral("type"), Type},
            {QStringLiteral("channel"), Number},
            {QStringLiteral("object"), c.Accessor.ObjectNumber},
            {QStringLiteral("range"), RangeJson(c.RangeCode)},
            {QStringLiteral("ranges"), ranges},
            {QStringLiteral("accuracyClass"), c.AccuracyClass},
            {QStringLiteral("filterCutoff"), FloatJson(c.FilterCutoff)},
            {QStringLiteral("responseTime"), c.ResponseTime},
            {QStringLiteral("normalization"), c.Normalization},
            {QStringLiteral("polynomial"),
             QJsonArray{FloatJson(c.Polynomial[0]), FloatJson(c.Polynomial[1]), FloatJson(c.Polynomial[2])}},
            {QStringLiteral("flags"), flags},
            {QStringLiteral("ledLow"), FloatJson(c.LedLow)},
            {QStringLiteral("ledHigh"), FloatJson(c.LedHigh)}};
}

// As Json, with what was not read as null and named in "unread" with its reason.
QJsonObject JsonWithUnread(const TCliOptions& o, quint16 Type, int Number, const TSimpleChannel& c,
                           const TUnread& Unread) {
    QJsonObject object = Json(o, Type, Number, c);
    if (Unread.empty())
        return object;
    QJsonObject unread;
    for (const auto& [step, reason] : Unread) {
        unread.insert(StepKey(step), reason);
        if (step == ssLedLimits) {
            object.insert(QStringLiteral("ledLow"), QJsonValue());
            object.insert(QStringLiteral("ledHigh"), QJsonValue());
        } else {
            object.insert(StepKey(step), QJsonValue());
        }
    }
    object.insert(QStringLiteral("unread"), unread);
    return object;
}

int RunSettings(const TCliOptions& o, TCliIo& Io) {
    TCliLine line(o.Line);
    if (!line.Open(Io))
        return kExitFailed;
    if (o.Log)
        line.LogTraffic(Io.Err());

    // Which model answers decides which module object reads it.
    TNerixModule probe;
    SetUpModule(probe, line, o);
    quint32 typeWord = 0;
    if (!probe.ReadProperty(spTypeCode, 0, typeWord)) {
        Io.Fail(NoAnswerText(o.Address, probe.AP()), {{QStringLiteral("address"), o.Address}});
        return kExitFailed;
    }
    const quint16 type = quint16(typeWord & 0xFFFF);
    TModuleCreation made = CreateModuleForType(type);
    const QJsonObject where{{QStringLiteral("address"), o.Address}, {QStringLiteral("type"), type}};
    if (!made.Module || made.Module->AnalogInputCount() == 0) {
        Io.Fail(
            CatalogueHasAnalogInputs(type)
                ? QStringLiteral("the analog inputs of %1 cannot be read by this build").arg(ModelText(type))
                : QStringLiteral("%1 has no analog inputs").arg(ModelText(type)),
            where);
        return kExitFailed;
    }
    TZUVOModule& module = *made.Module;
    const int count = module.AnalogInputCount();
    if (o.Channel > count) {
        QJsonObject details = where;
        details.insert(QStringLiteral("channel"), o.Channel);
        Io.Fail(QStringLiteral("--channel %1: %2 has analog inputs 1 to %3")
                    .arg(o.Channel)
                    .arg(ModelText(type))
                    .arg(count),
                details);
        return kExitUsage;
    }
    module.SetAP(line.AP());
    module.SetAddress(quint8(o.Address));
    module.SetTransferProtocol(o.Line.Protocol);

    int failures = 0;
    const int first = o.Channel > 0 ? o.Channel : 1;
    const int last = o.Channel > 0 ? o.Channel : count;
    for (int number = first; number <= last; ++number) {
        TSimpleChannel& channel = *module.AnalogInput(number - 1);
        // Step by step, so that one setting the device does not give (the eight-channel inputs have no
        // LED limits) does not hide the others: each failure is reported, the rest shown.
        TUnread unread;
        for (int step : channel.SettingSteps(false)) {
            QString error;
            if (!channel.ReadSettings(step, error))
                unread[step] = error.isEmpty() ? NoAnswerText(o.Address, line.AP()) : error;
        }
        if (!unread.empty()) {
            ++failures;
            QJsonObject details = where;
            details.insert(QStringLiteral("channel"), number);
            details.insert(QStringLiteral("object"), channel.Accessor.ObjectNumber);
            for (const auto& [step, reason] : unread) {
                QJsonObject what = details;
                what.insert(QStringLiteral("setting"), StepKey(step));
                Io.Fail(QStringLiteral("channel %1 (object %2): %3")
                            .arg(number)
                            .arg(channel.Accessor.ObjectNumber)
                            .arg(reason),
                        what);
            }
        }
        if (Io.Json())
            Io.PrintJson(JsonWithUnread(o, type, number, channel, unread));
        else
            PrintText(Io.Out(), type, number, channel, unread);
    }
    return failures ? kExitFailed : kExitOk;
}

QString CheckSettings(TCliOptions& o) {
    return CheckLine(o.Line);
}

TCliCommand MakeSettingsCommand() {
    TCliCommand c;
    c.Name = QStringLiteral("settings");
    c.Synopsis = QStringLiteral("--port COMn|PATH --address A [--channel N] [options]");
    c.Summary = QStringLiteral("show every setting of a device's analog inputs");
    c.Description =
        QStringLiteral("Reads the device's type, then every setting of each of its analog inputs: the range\n"
                       "with its name and unit, the device's list of ranges, accuracy class, filter cutoff,\n"
                       "response time, normalization, user polynomial, the flags word decoded and the LED\n"
                       "limits. A device without analog inputs is refused with status 1; a setting that\n"
                       "cannot be read is reported, shown as \"not read\" beside what was read, and the\n"
                       "others still shown (status 1).");
    c.Options = {AddressOption(), ChannelOption(),
                 JsonOption(QStringLiteral("print one JSON object per channel; errors as JSON on stderr")),
                 LogOption()};
    for (TCliOption& option : LineOptions())
        c.Options.push_back(std::move(option));
    c.Check = CheckSettings;
    c.Run = RunSettings;
    return c;
}

} // namespace

const TCliCommand& SettingsCommand() {
    static const TCliCommand command = MakeSettingsCommand();
    return command;
}
