// io: every discrete input and output of a module through its manager; switching outputs; watching.
#include "cli/CliCommands.h"
#include "cli/CliDevice.h"
#include "cli/CliLine.h"
#include "cli/CliOutput.h"
#include "cli/CliSignals.h"
#include "model/DIOAccess.h"
#include "model/DeviceRegister.h"
#include "model/IOModule.h"
#include "model/ModuleFactory.h"
#include "model/ZUVOModule.h"
#include "protocol/ModbusToNerix.h"
#include "protocol/NerixModule.h"

#include <QJsonArray>
#include <algorithm>
#include <memory>

namespace {

// How often --watch looks.
constexpr int kWatchMs = 100;

TCliOption SetOption() {
    return {QStringLiteral("set"), QStringLiteral("N=0|1"),
            QStringLiteral("switch output N (numbered as listed) off or on before reading; may be given\n"
                           "several times; keyed when the module's outputs are protected"),
            false, [](TCliOptions& o, const QString& v) -> QString {
                const QStringList parts = v.split(QLatin1Char('='));
                const QString state = parts.size() == 2 ? parts[1].trimmed() : QString();
                qint64 n = 0;
                if (parts.size() == 2)
                    n = ParseInteger(parts[0].trimmed()).value_or(0);
                if (n < 1 || n > 64 || (state != QLatin1String("0") && state != QLatin1String("1")))
                    return QStringLiteral("--set wants N=0 or N=1 with an output N from 1 to 64, not \"%1\"")
                        .arg(v);
                for (const auto& [output, on] : o.Sets)
                    if (output == n)
                        return QStringLiteral("--set names output %1 twice").arg(n);
                o.Sets.emplace_back(int(n), state == QLatin1String("1"));
                return {};
            }};
}

// The module's manager, of either kind, behind one face (shared with the plant agent's lines).
using TPoint = TDIOState;
using TSnapshot = TDIOSnapshot;
using TManagedModule = TDIOAccess;

// "1 to 8", "5 to 8", "1, 3": the numbers of the outputs, runs shortened.
QString NumbersText(const std::vector<TDIOPoint>& Side) {
    QStringList parts;
    for (size_t i = 0; i < Side.size();) {
        size_t j = i;
        while (j + 1 < Side.size() && Side[j + 1].Number == Side[j].Number + 1)
            ++j;
        if (j - i >= 2)
            parts << QStringLiteral("%1 to %2").arg(Side[i].Number).arg(Side[j].Number);
        else
            for (size_t k = i; k <= j; ++k)
                parts << QString::number(Side[k].Number);
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

QString PointText(const TPoint& P, bool Input) {
    QString text = P.On ? QStringLiteral("on") : QStringLiteral("off");
    if (P.ShortCircuit)
        text += QStringLiteral(", short circuit");
    else if (P.Fault)
        text += Input ? QStringLiteral(", line break") : QStringLiteral(", fault");
    return text;
}

QJsonObject PointJson(int Number, const TPoint& P, bool Input) {
    QJsonObject json{{QStringLiteral("n"), Number}, {QStringLiteral("on"), P.On}};
    if (Input) {
        json.insert(QStringLiteral("lineBreak"), P.Fault);
        json.insert(QStringLiteral("shortCircuit"), P.ShortCircuit);
    } else {
        json.insert(QStringLiteral("fault"), P.Fault);
    }
    return json;
}

void PrintSnapshot(TCliIo& Io, const TCliOptions& o, const QString& Model, const TDIOPoints& Points,
                   const TSnapshot& S) {
    if (Io.Json()) {
        QJsonArray inputs, outputs;
        for (size_t i = 0; i < S.Inputs.size(); ++i)
            inputs.append(PointJson(Points.Inputs[i].Number, S.Inputs[i], true));
        for (size_t i = 0; i < S.Outputs.size(); ++i)
            outputs.append(PointJson(Points.Outputs[i].Number, S.Outputs[i], false));
        Io.PrintJson({{QStringLiteral("address"), o.Address},
                      {QStringLiteral("model"), Model},
                      {QStringLiteral("protected"), S.Protected},
                      {QStringLiteral("inputs"), inputs},
                      {QStringLiteral("outputs"), outputs}});
        return;
    }
    QTextStream& out = Io.Out();
    out << Model << " at address " << o.Address << (S.Protected ? ", outputs protected" : "") << "\n";
    for (size_t i = 0; i < S.Inputs.size(); ++i)
        out << "input " << Points.Inputs[i].Number << ": " << PointText(S.Inputs[i], true) << "\n";
    for (size_t i = 0; i < S.Outputs.size(); ++i)
        out << "output " << Points.Outputs[i].Number << ": " << PointText(S.Outputs[i], false) << "\n";
    out.flush();
}

// One line per input or output whose state differs from the last snapshot.
void PrintChanges(TCliIo& Io, const TCliOptions& o, const TDIOPoints& Points, const TSnapshot& Before,
                  const TSnapshot& Now) {
    const QString stamp = TimeStamp();
    auto report = [&](const std::vector<TPoint>& was, const std::vector<TPoint>& is, bool Input) {
        const std::vector<TDIOPoint>& side = Input ? Points.Inputs : Points.Outputs;
        for (size_t i = 0; i < is.size(); ++i) {
            if (i < was.size() && was[i] == is[i])
                continue;
            if (Io.Json()) {
                QJsonObject json = PointJson(side[i].Number, is[i], Input);
                json.insert(QStringLiteral("address"), o.Address);
                json.insert(QStringLiteral("time"), stamp);
                json.insert(QStringLiteral("kind"),
                            Input ? QStringLiteral("input") : QStringLiteral("output"));
                Io.PrintJson(json);
            } else {
                Io.Out() << stamp << "  " << (Input ? "input " : "output ") << side[i].Number << ": "
                         << PointText(is[i], Input) << Qt::endl;
            }
        }
    };
    report(Before.Inputs, Now.Inputs, true);
    report(Before.Outputs, Now.Outputs, false);
    if (Before.Protected != Now.Protected && !Io.Json())
        Io.Out() << stamp << "  outputs " << (Now.Protected ? "protected" : "unprotected") << Qt::endl;
}

// Polls until a stop signal; a failing read is told once, and again only after an answer came.
int Watch(TCliIo& Io, const TCliOptions& o, TManagedModule& Managed, TSnapshot Last) {
    TCliStopSignals stop;
    bool failing = false;
    while (!stop.WaitForStop(kWatchMs)) {
        TSnapshot now;
        if (!Managed.Read(now)) {
            if (!failing)
                Io.Fail(QStringLiteral("%1 at %2").arg(NoAnswerText(o.Address), TimeStamp()),
                        {{QStringLiteral("address"), o.Address}});
            failing = true;
            continue;
        }
        failing = false;
        PrintChanges(Io, o, Managed.Points(), Last, now);
        Last = now;
    }
    return kExitOk;
}

// The device answered its type; its manager must answer too before anything is switched. A device
// that has none where its model keeps it (an emulated module built without one, or one that leaves
// the manager out of its Modbus registers) is told apart from a silent line.
bool ManagerAnswers(TCliIo& Io, const TCliOptions& o, const QString& Model, TIOModule& Module,
                    TManagedModule& Managed) {
    const bool modbus = o.Line.Protocol == tpModbus;
    const QJsonObject details{
        {QStringLiteral("address"), o.Address},
        {QStringLiteral("object"), Managed.Object()},
        {QStringLiteral("protocol"), modbus ? QStringLiteral("modbus") : QStringLiteral("nerix")}};
    quint16 reg = 0;
    if (modbus && !Module.NerixModule().ModbusToNerix().Map().FindRegister(Managed.Object(),
                                                                           Managed.ModeProperty(), reg)) {
        Io.Fail(QStringLiteral("the discrete input/output manager of %1 (object %2) has no Modbus register")
                    .arg(Model)
                    .arg(Managed.Object()),
                details);
        return false;
    }
    bool protectedMode = false;
    if (Managed.ReadMode(protectedMode))
        return true;
    QString text =
        QStringLiteral("%1 at address %2 answers, but its discrete input/output manager (object %3")
            .arg(Model)
            .arg(o.Address)
            .arg(Managed.Object());
    if (modbus)
        text += QStringLiteral(", Modbus register %1").arg(reg);
    text += modbus ? QStringLiteral(") does not: the device does not serve its inputs and outputs that way "
                                    "over Modbus RTU")
                   : QStringLiteral(") does not: the device does not serve its inputs and outputs through a "
                                    "manager");
    Io.Fail(text, details);
    return false;
}

int RunIo(const TCliOptions& o, TCliIo& Io) {
    TCliLine line(o.Line);
    if (!line.Open(Io))
        return kExitFailed;
    if (o.Log)
        line.LogTraffic(Io.Err());
    // The type decides the model class; its manager does the rest.
    TNerixModule probe;
    SetUpModule(probe, line, o);
    quint32 type = 0;
    if (!probe.ReadProperty(0, 0, type)) {
        Io.Fail(NoAnswerText(o.Address), {{QStringLiteral("address"), o.Address}});
        return kExitFailed;
    }
    const quint16 code = quint16(type & 0xFFFF);
    const QString model =
        ModelNameOf(code).isEmpty() ? QStringLiteral("type %1").arg(code) : ModelNameOf(code);
    TModuleCreation created = CreateModuleForType(code);
    auto* module = dynamic_cast<TIOModule*>(created.Module.get());
    if (!module || (!module->DIOManager() && !module->DIOManagerExt())) {
        Io.Fail(
            QStringLiteral("%1 at address %2 has no discrete input/output manager").arg(model).arg(o.Address),
            {{QStringLiteral("address"), o.Address}, {QStringLiteral("type"), code}});
        return kExitFailed;
    }
    // The inputs and outputs the device has: its channel mask, as `info` reads it.
    quint32 channelMask = 0;
    if (!probe.ReadProperty(spChannelMask, 0, channelMask)) {
        Io.Fail(NoAnswerText(o.Address), {{QStringLiteral("address"), o.Address}});
        return kExitFailed;
    }
    module->SetAP(line.AP());
    module->SetAddress(quint8(o.Address));
    module->SetTransferProtocol(o.Line.Protocol);
    TManagedModule managed(
        module, DIOPointsOf(code, TDeviceProps::ChannelMaskFor(code, channelMask), EnglishCatalogue()));
    for (const auto& [output, on] : o.Sets) {
        if (managed.Points().OutputNumbered(output))
            continue;
        const QString has =
            managed.Outputs() == 0
                ? QStringLiteral("it has none")
                : QStringLiteral("its outputs are %1").arg(NumbersText(managed.Points().Outputs));
        Io.Fail(QStringLiteral("%1 has no output %2: %3").arg(model).arg(output).arg(has),
                {{QStringLiteral("address"), o.Address}, {QStringLiteral("output"), output}});
        return kExitUsage;
    }
    if (!ManagerAnswers(Io, o, model, *module, managed))
        return kExitFailed;
    if (!o.Sets.empty() && !managed.Switch(o.Sets)) {
        Io.Fail(QStringLiteral("the outputs of address %1 could not be switched").arg(o.Address),
                {{QStringLiteral("address"), o.Address}});
        return kExitFailed;
    }
    TSnapshot snapshot;
    if (!managed.Read(snapshot)) {
        Io.Fail(NoAnswerText(o.Address), {{QStringLiteral("address"), o.Address}});
        return kExitFailed;
    }
    // What was switched must read back switched: a device that took the write and kept its outputs
    // is a failure, not a success.
    for (const auto& [output, on] : o.Sets) {
        const auto& outputs = managed.Points().Outputs;
        for (size_t i = 0; i < outputs.size(); ++i)
            if (outputs[i].Number == output && snapshot.Outputs[i].On != on) {
                Io.Fail(QStringLiteral("output %1 of address %2 was written %3 but reads %4")
                            .arg(output)
                            .arg(o.Address)
                            .arg(on ? QStringLiteral("on") : QStringLiteral("off"))
                            .arg(snapshot.Outputs[i].On ? QStringLiteral("on") : QStringLiteral("off")),
                        {{QStringLiteral("address"), o.Address}, {QStringLiteral("output"), output}});
                return kExitFailed;
            }
    }
    PrintSnapshot(Io, o, model, managed.Points(), snapshot);
    return o.Watch ? Watch(Io, o, managed, snapshot) : kExitOk;
}

TCliCommand MakeIoCommand() {
    TCliCommand c;
    c.Name = QStringLiteral("io");
    c.Synopsis = QStringLiteral("--port COMn|PATH --address A [--set N=0|1 ...] [--watch] [options]");
    c.Summary = QStringLiteral("show and switch the discrete inputs and outputs of a module");
    c.Description = QStringLiteral(
        "Reads every discrete input and output the module at address A has (its channel mask) through\n"
        "its manager and prints them, numbered as info numbers them: on or off, with a line break or\n"
        "short circuit where the input reports one. --set switches outputs first (with the write key\n"
        "while the outputs are protected), each by the number printed; the others keep their state,\n"
        "and an output that does not read back switched fails. --watch keeps reading and prints a line "
        "whenever a state changes, until\n"
        "Ctrl+C. A module without a manager, or whose manager does not answer (over Modbus RTU: is\n"
        "not among its registers), is refused with exit status 1.");
    c.Options = {
        AddressOption(),
        SetOption(),
        {QStringLiteral("watch"),
         {},
         QStringLiteral("keep reading and print every change, until Ctrl+C"),
         false,
         SetFlag(&TCliOptions::Watch)},
        JsonOption(QStringLiteral("print one JSON object, then one per change; errors as JSON on stderr")),
        LogOption()};
    for (TCliOption& option : LineOptions())
        c.Options.push_back(std::move(option));
    c.Check = [](TCliOptions& o) { return CheckLine(o.Line); };
    c.Run = RunIo;
    return c;
}

} // namespace

const TCliCommand& IoCommand() {
    static const TCliCommand command = MakeIoCommand();
    return command;
}
