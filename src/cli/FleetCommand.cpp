// fleet: the configurations of every device of the plant's lines in a git store: back them all up,
// show what changed, what the store holds, and put a stored configuration back on a device.
#include "agent/AgentConfig.h"
#include "agent/Inventory.h"
#include "cli/CliCommands.h"
#include "cli/CliConfig.h"
#include "cli/CliOutput.h"
#include "cli/CliSignals.h"
#include "config/ConfigEngine.h"
#include "fleet/FleetStore.h"
#include "model/Line.h"
#include "model/ModuleFactory.h"
#include "model/ZUVOModule.h"
#include "protocol/NerixModule.h"

#include <QJsonArray>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <set>

namespace {

TFleetLine FleetLineOf(const TAgentLineConfig& Config) {
    TFleetLine line;
    line.Name = Config.Name;
    line.Options.Port = Config.Port;
    line.Options.UdpHost = Config.UdpHost;
    line.Options.UdpPort = Config.UdpPort;
    line.Options.TcpHost = Config.TcpHost;
    line.Options.TcpPort = Config.TcpPort;
    line.Options.Mbap = Config.Mbap;
    line.Options.Baud = Config.Speed;
    line.Options.TimeoutMs = Config.TimeoutMs;
    line.Options.Tries = std::clamp(Config.Tries, 1, 10);
    line.Protocol = Config.Protocol;
    line.Addresses = Config.Addresses;
    return line;
}

bool LoadConfig(const TCliOptions& o, TCliIo& Io, TAgentConfig& Config) {
    QString error;
    if (!LoadAgentConfig(o.AgentConfigFile, Config, error)) {
        Io.Fail(error);
        return false;
    }
    return true;
}

std::unique_ptr<TInventory> OpenInventory(const TCliOptions& o, TCliIo& Io) {
    QString error;
    auto inventory = TInventory::Open(o.Db, QString(), &error, true);
    if (!inventory)
        Io.Fail(error, {{QStringLiteral("db"), o.Db}});
    return inventory;
}

int RunInit(const TCliOptions& o, TCliIo& Io) {
    QString error;
    if (!TFleetStore::Init(o.Store, error)) {
        Io.Fail(error);
        return kExitFailed;
    }
    Io.Out() << o.Store << ": a fleet store" << Qt::endl;
    return kExitOk;
}

int RunBackup(const TCliOptions& o, TCliIo& Io) {
    TAgentConfig config;
    if (!LoadConfig(o, Io, config))
        return kExitUsage;
    // The store is checked before any device is asked: a backup that cannot be kept is not made.
    TFleetStore store;
    QString error;
    if (!store.Open(o.Store, error)) {
        Io.Fail(error);
        return kExitFailed;
    }
    std::vector<TFleetLine> lines;
    for (const TAgentLineConfig& c : config.Lines)
        lines.push_back(FleetLineOf(c));
    if (!o.Db.isEmpty()) {
        // The inventory knows where devices are: only those addresses are asked.
        auto inventory = OpenInventory(o, Io);
        if (!inventory)
            return kExitFailed;
        bool ok = false;
        const std::vector<TInventoryDevice> devices = inventory->Devices(&ok);
        if (!ok) {
            Io.Fail(inventory->LastError(), {{QStringLiteral("db"), o.Db}});
            return kExitFailed;
        }
        for (TFleetLine& line : lines) {
            std::set<int> known;
            for (const TInventoryDevice& d : devices)
                if (d.Line == line.Name)
                    known.insert(d.Address);
            for (const int address : line.Addresses)
                if (store.PlaceAt(line.Name, address))
                    known.insert(address);
            line.Addresses.assign(known.begin(), known.end());
        }
    }

    // A thread per line, each with its own line objects; the store takes their writes in turn.
    // Ctrl+C stops the lines between devices, and what was backed up is committed.
    TCliStopSignals signals;
    std::atomic<bool> stop{false};
    std::atomic<int> asked{0};
    int total = 0;
    for (const TFleetLine& line : lines)
        total += int(line.Addresses.size());
    std::vector<TFleetLineResult> results(lines.size());
    std::vector<std::unique_ptr<QThread>> threads;
    for (size_t i = 0; i < lines.size(); ++i) {
        threads.emplace_back(QThread::create(
            [&, i] { results[i] = BackupLine(lines[i], store, &stop, [&asked] { ++asked; }); }));
        threads.back()->start();
    }
    {
        TCliProgress progress(o, Io);
        const auto running = [&] {
            return std::any_of(threads.begin(), threads.end(),
                               [](const auto& t) { return !t->isFinished(); });
        };
        while (running()) {
            progress.Show(asked, total, QStringLiteral("addresses asked"));
            if (!stop && signals.Ok() && signals.WaitForStop(100)) {
                stop = true;
                progress.Clear();
                Io.Err() << kProgramName << ": stopping after the devices being read; what was backed up "
                         << "is committed" << Qt::endl;
            } else if (stop || !signals.Ok()) {
                QThread::msleep(100);
            }
        }
        progress.Clear();
    }
    for (auto& thread : threads)
        thread->wait();

    int backedUp = 0;
    bool complete = true;
    for (const TFleetLineResult& r : results) {
        backedUp += int(r.BackedUp.size());
        if (!r.LineError.isEmpty()) {
            complete = false;
            Io.Err() << kProgramName << ": line " << r.Line << ": " << r.LineError << Qt::endl;
        }
        for (const TFleetPlace& p : r.BackedUp) {
            const bool changed = std::any_of(r.Changed.begin(), r.Changed.end(),
                                             [&](const TFleetPlace& c) { return c.Key() == p.Key(); });
            if (Io.Json())
                Io.PrintJson({{QStringLiteral("place"), p.Key()},
                              {QStringLiteral("model"), p.Model},
                              {QStringLiteral("serial"), qint64(p.Serial)},
                              {QStringLiteral("changed"), changed}});
            else
                Io.Out() << p.Text() << (changed ? ": backed up, changed" : ": backed up") << "\n";
        }
        for (const auto& [where, why] : r.Missed) {
            complete = false;
            Io.Err() << kProgramName << ": unreachable: " << where << ": " << why << Qt::endl;
        }
        if (r.Stopped) {
            complete = false;
            Io.Err() << kProgramName << ": line " << r.Line << ": stopped before every address was asked"
                     << Qt::endl;
        }
    }
    const QString message = FleetCommitMessage(results);
    if (backedUp == 0) {
        Io.Fail(QStringLiteral("no device answered: nothing committed"));
        return kExitFailed;
    }
    QString rev;
    if (!store.Commit(message, rev, error)) {
        Io.Fail(error);
        return kExitFailed;
    }
    if (Io.Json())
        Io.PrintJson({{QStringLiteral("commit"), rev},
                      {QStringLiteral("message"), message.section(QLatin1Char('\n'), 0, 0)}});
    else
        Io.Out() << "committed " << rev.left(12) << ": " << message.section(QLatin1Char('\n'), 0, 0)
                 << Qt::endl;
    return complete ? kExitOk : kExitFailed;
}

int RunDiff(const TCliOptions& o, TCliIo& Io) {
    TFleetStore store;
    QString error;
    if (!store.OpenReadOnly(o.Store, error)) {
        Io.Fail(error);
        return kExitFailed;
    }
    const std::vector<TFleetDrift> drifts = store.Changes(o.Since, error);
    if (!error.isEmpty()) {
        Io.Fail(error);
        return kExitFailed;
    }
    for (const TFleetDrift& d : drifts) {
        if (Io.Json()) {
            static const char* const kinds[] = {"changed", "new", "gone", "replaced"};
            QJsonArray changes;
            for (const TConfigChange& c : d.Changes)
                changes.append(QJsonObject{{QStringLiteral("channel"), c.Channel},
                                           {QStringLiteral("setting"), c.Setting},
                                           {QStringLiteral("from"), c.From},
                                           {QStringLiteral("to"), c.To}});
            QJsonObject line{{QStringLiteral("place"), d.Place.Key()},
                             {QStringLiteral("model"), d.Place.Model},
                             {QStringLiteral("serial"), qint64(d.Place.Serial)},
                             {QStringLiteral("kind"), QString::fromLatin1(kinds[int(d.Kind)])},
                             {QStringLiteral("changes"), changes}};
            if (d.Before)
                line.insert(QStringLiteral("before"), d.Before->Text());
            Io.PrintJson(line);
        } else {
            for (const QString& line : d.Lines())
                Io.Out() << line << "\n";
        }
    }
    if (!Io.Json())
        Io.Out() << (drifts.empty() ? QStringLiteral("no changes")
                                    : QStringLiteral("%1 %2 changed")
                                          .arg(drifts.size())
                                          .arg(drifts.size() == 1 ? QStringLiteral("device")
                                                                  : QStringLiteral("devices")))
                 << Qt::endl;
    return kExitOk;
}

int RunStatus(const TCliOptions& o, TCliIo& Io) {
    TFleetStore store;
    QString error;
    if (!store.OpenReadOnly(o.Store, error)) {
        Io.Fail(error);
        return kExitFailed;
    }
    const std::vector<TFleetEntry> entries = store.Places(error);
    if (!error.isEmpty()) {
        Io.Fail(error);
        return kExitFailed;
    }
    std::vector<TInventoryDevice> devices;
    if (!o.Db.isEmpty()) {
        auto inventory = OpenInventory(o, Io);
        if (!inventory)
            return kExitFailed;
        devices = inventory->Devices();
    }
    const auto online = [&](const TFleetPlace& p) -> std::optional<bool> {
        if (o.Db.isEmpty())
            return std::nullopt;
        for (const TInventoryDevice& d : devices)
            if (d.Line == p.Line && d.Address == p.Address)
                return d.Online;
        return false;
    };
    for (const TFleetEntry& e : entries) {
        const QString last =
            e.LastBackup.isValid() ? e.LastBackup.toString(Qt::ISODate) : QStringLiteral("-");
        const auto on = online(e.Place);
        if (Io.Json()) {
            QJsonObject line{
                {QStringLiteral("place"), e.Place.Key()},
                {QStringLiteral("model"), e.Place.Model},
                {QStringLiteral("serial"), qint64(e.Place.Serial)},
                {QStringLiteral("lastBackup"), e.LastBackup.isValid() ? QJsonValue(last) : QJsonValue()},
                {QStringLiteral("drift"), e.Drift}};
            if (on)
                line.insert(QStringLiteral("online"), *on);
            Io.PrintJson(line);
        } else {
            Io.Out() << e.Place.Key().leftJustified(14) << ' ' << e.Place.Model.leftJustified(14) << ' '
                     << QString::number(e.Place.Serial).leftJustified(10) << ' ' << last.leftJustified(20)
                     << ' ' << (e.Drift ? "drift" : "-    ");
            if (on)
                Io.Out() << ' ' << (*on ? "online" : "offline");
            Io.Out() << "\n";
        }
    }
    if (!Io.Json())
        Io.Out() << entries.size() << (entries.size() == 1 ? " device" : " devices") << Qt::endl;
    return kExitOk;
}

int RunRestore(const TCliOptions& o, TCliIo& Io) {
    TAgentConfig config;
    if (!LoadConfig(o, Io, config))
        return kExitUsage;
    const QString target = o.Operands.value(1);
    const QString lineName = target.section(QLatin1Char('/'), 0, -2);
    const int address = target.section(QLatin1Char('/'), -1).toInt();
    const auto lineConfig = std::find_if(config.Lines.begin(), config.Lines.end(),
                                         [&](const TAgentLineConfig& l) { return l.Name == lineName; });
    if (lineConfig == config.Lines.end()) {
        Io.Fail(QStringLiteral("%1 has no line \"%2\"").arg(o.AgentConfigFile, lineName));
        return kExitUsage;
    }
    TFleetStore store;
    QString error;
    if (!store.OpenReadOnly(o.Store, error)) {
        Io.Fail(error);
        return kExitFailed;
    }
    if (!o.Rev.isEmpty() && !store.Resolve(o.Rev, error)) {
        Io.Fail(error);
        return kExitFailed;
    }
    const auto document = store.Last(lineName, address, o.Rev);
    const auto place = store.PlaceAt(lineName, address, o.Rev);
    if (!document || !place) {
        Io.Fail(o.Rev.isEmpty()
                    ? QStringLiteral("the store %1 has no configuration of %2").arg(o.Store, target)
                    : QStringLiteral("the store %1 has no configuration of %2 at %3")
                          .arg(o.Store, target, o.Rev));
        return kExitFailed;
    }
    const TFleetLine fleetLine = FleetLineOf(*lineConfig);
    TLine line(fleetLine.Options);
    if (!line.Open()) {
        Io.Fail(line.OpenError());
        return kExitFailed;
    }
    // The newest document may be the new module's own, backed up after it replaced another: the
    // one to restore is then in an older commit, which is named.
    if (o.Rev.isEmpty()) {
        TNerixModule probe;
        probe.SetTransferProtocol(fleetLine.Protocol);
        probe.SetAP(line.AP());
        probe.SetAddress(quint8(address));
        quint32 serial = 0;
        if (probe.ReadProperty(spSerialNumber, 0, serial) && serial == place->Serial)
            if (const auto before = store.Before(lineName, address))
                Io.Err() << kProgramName << ": note: the stored configuration of " << target
                         << " is this module's own (" << place->Text() << "); the module before it ("
                         << before->second.Model << " " << before->second.Serial << ") is in "
                         << before->first << ": fleet restore " << target << " --rev " << before->first
                         << Qt::endl;
    }
    TCliProgress progress(o, Io);
    TRestoreOptions options;
    options.DryRun = o.DryRun;
    options.Flash = o.Flash;
    const TFleetRestoreResult restored =
        RestoreDevice(*line.AP(), fleetLine.Protocol, address, *document, options,
                      [&](int Done, int Total, const QString& What) { progress.Show(Done, Total, What); });
    progress.Clear();
    const TRestoreReport& report = restored.Report;
    if (!restored.Ok() && report.Changes.empty() && report.Written == 0 && !report.Ok) {
        Io.Fail(QStringLiteral("%1: %2").arg(target, restored.Error));
        return kExitFailed;
    }
    for (const QString& w : report.Warnings)
        Io.Err() << kProgramName << ": warning: " << w << Qt::endl;
    QTextStream& out = Io.Out();
    const int shown = o.DryRun ? int(report.Changes.size()) : report.Written;
    for (int i = 0; i < shown; ++i)
        out << report.Changes[size_t(i)].Line() << "\n";
    if (!report.Ok) {
        out.flush();
        Io.Fail(report.Error);
        for (size_t i = size_t(report.Written); i < report.Changes.size() && !o.DryRun; ++i)
            Io.Err() << kProgramName << ": not written: " << report.Changes[i].Line() << Qt::endl;
        if (o.Flash && !report.Flashed)
            Io.Err() << kProgramName << ": not saved to flash" << Qt::endl;
        return kExitFailed;
    }
    if (o.DryRun)
        out << report.Changes.size() << " to write; dry run, nothing written" << Qt::endl;
    else if (report.Changes.empty())
        out << "nothing to write: the device has the stored settings of " << place->Text() << Qt::endl;
    else
        out << report.Written << " written and verified" << (report.Flashed ? ", saved to flash" : "")
            << " from " << place->Text() << Qt::endl;
    return kExitOk;
}

QString CheckFleet(TCliOptions& o) {
    const QString action = o.Operands.value(0);
    const QString usage = QStringLiteral("use init, backup, diff, status or restore LINE/ADDRESS");
    if (o.Store.isEmpty())
        return QStringLiteral("--store is required");
    if (action == QLatin1String("restore")) {
        if (o.Operands.size() != 2)
            return QStringLiteral("restore takes one place: LINE/ADDRESS (hall-a/5)");
        const QString target = o.Operands.value(1);
        bool ok = false;
        const int address = target.section(QLatin1Char('/'), -1).toInt(&ok);
        if (!target.contains(QLatin1Char('/')) || !ok || address < 1 || address > 255)
            return QStringLiteral("\"%1\" is no place: LINE/ADDRESS with an address 1..255").arg(target);
        if (o.DryRun && o.Flash)
            return QStringLiteral("--dry-run writes nothing, so it cannot be given with --flash");
    } else if (action == QLatin1String("init") || action == QLatin1String("backup") ||
               action == QLatin1String("diff") || action == QLatin1String("status")) {
        if (o.Operands.size() != 1)
            return QStringLiteral("%1 takes nothing more, not \"%2\"")
                .arg(action, o.Operands.mid(1).join(QLatin1Char(' ')));
    } else {
        return action.isEmpty() ? usage : QStringLiteral("unknown action \"%1\"; %2").arg(action, usage);
    }
    if (!o.Since.isEmpty() && action != QLatin1String("diff"))
        return QStringLiteral("--since goes with diff only");
    if (!o.Rev.isEmpty() && action != QLatin1String("restore"))
        return QStringLiteral("--rev goes with restore only");
    if (!o.Db.isEmpty() && action != QLatin1String("backup") && action != QLatin1String("status"))
        return QStringLiteral("--db goes with backup and status only");
    if ((o.DryRun || o.Flash) && action != QLatin1String("restore"))
        return QStringLiteral("--dry-run and --flash go with restore only");
    return {};
}

int RunFleet(const TCliOptions& o, TCliIo& Io) {
    const QString action = o.Operands.value(0);
    if (action == QLatin1String("init"))
        return RunInit(o, Io);
    if (action == QLatin1String("backup"))
        return RunBackup(o, Io);
    if (action == QLatin1String("diff"))
        return RunDiff(o, Io);
    if (action == QLatin1String("status"))
        return RunStatus(o, Io);
    return RunRestore(o, Io);
}

TCliCommand MakeFleetCommand() {
    TCliCommand c;
    c.Name = QStringLiteral("fleet");
    c.Synopsis = QStringLiteral("init | backup | diff [--since REV|DATE] | status | restore LINE/ADDRESS "
                                "[--rev REV|DATE] --store DIR [--config AGENT.yaml] [options]");
    c.Summary = QStringLiteral("back up every device of the plant's lines into a git store");
    c.Description = QStringLiteral(
        "The store is a git repository with a configuration document per device at\n"
        "LINE/ADDRESS-MODEL-SERIAL.json.\n"
        "init      makes --store a git repository for a store\n"
        "backup    searches every line of the agent's configuration (a thread per line), backs\n"
        "          up each device that answers and commits once; a device the store knows that\n"
        "          does not answer is named on stderr, the others are committed, status 1\n"
        "diff      the settings that changed, per device, since a revision or a date (default:\n"
        "          what the last backup changed)\n"
        "status    every place with model, serial, last backup and drift in the last backup\n"
        "          (with --db: whether it answers now)\n"
        "restore   puts the stored configuration of LINE/ADDRESS on the device there now, each\n"
        "          write read back; refused for another model; --rev takes an older one (a\n"
        "          replaced module's, when the new one was backed up since: restore names it)\n"
        "A running agent holds its lines: release one first (agent-pause LINE).\n"
        "The store must exist as a repository and be writable before any device is asked.");
    c.OperandName = QStringLiteral("ACTION");
    c.RepeatOperand = true;
    c.OperandWords = {QStringLiteral("init"), QStringLiteral("backup"), QStringLiteral("diff"),
                      QStringLiteral("status"), QStringLiteral("restore")};
    c.Operand = [](TCliOptions& o, const QString& v) -> QString {
        o.Operands << v;
        return {};
    };
    c.Options = {
        {QStringLiteral("store"), QStringLiteral("DIR"), QStringLiteral("the store: a git repository folder"),
         false,
         [](TCliOptions& o, const QString& v) -> QString {
             if (v.isEmpty())
                 return QStringLiteral("--store needs a folder");
             o.Store = v;
             return {};
         }},
        {QStringLiteral("config"), QStringLiteral("FILE"),
         QStringLiteral("backup, restore: the agent's configuration with the lines\n"
                        "(default /etc/dovuvavarovod-agent.yaml)"),
         false,
         [](TCliOptions& o, const QString& v) -> QString {
             if (v.isEmpty())
                 return QStringLiteral("--config needs a file");
             o.AgentConfigFile = v;
             return {};
         }},
        {QStringLiteral("since"), QStringLiteral("REV|DATE"),
         QStringLiteral("diff: compare with this revision of the store, or the last\n"
                        "backup at or before this date (2026-12-01, 2026-12-01T08:00)"),
         false,
         [](TCliOptions& o, const QString& v) -> QString {
             if (v.isEmpty())
                 return QStringLiteral("--since needs a revision or a date");
             o.Since = v;
             return {};
         }},
        {QStringLiteral("rev"), QStringLiteral("REV|DATE"),
         QStringLiteral("restore: take the place's document from this revision of the store, or\n"
                        "from the last backup at or before this date (default: the newest)"),
         false,
         [](TCliOptions& o, const QString& v) -> QString {
             if (v.isEmpty())
                 return QStringLiteral("--rev needs a revision or a date");
             o.Rev = v;
             return {};
         }},
        {QStringLiteral("db"), QStringLiteral("URL"),
         QStringLiteral("backup: ask only the addresses the inventory and the store know;\n"
                        "status: show whether each device answers (sqlite:PATH or postgresql://…)"),
         false,
         [](TCliOptions& o, const QString& v) -> QString {
             if (!v.startsWith(QLatin1String("sqlite:")) && !v.startsWith(QLatin1String("postgresql://")) &&
                 !v.startsWith(QLatin1String("postgres://")))
                 return QStringLiteral("--db must be sqlite:PATH or postgresql://…, not \"%1\"").arg(v);
             o.Db = v;
             return {};
         }},
        {QStringLiteral("dry-run"),
         {},
         QStringLiteral("restore: print the changes and write nothing"),
         false,
         SetFlag(&TCliOptions::DryRun)},
        {QStringLiteral("flash"),
         {},
         QStringLiteral("restore: save to flash at the end, only when every write verified"),
         false,
         SetFlag(&TCliOptions::Flash)},
        JsonOption(QStringLiteral("one JSON object per device; errors as JSON on stderr"))};
    c.Check = CheckFleet;
    c.Run = RunFleet;
    return c;
}

} // namespace

const TCliCommand& FleetCommand() {
    static const TCliCommand command = MakeFleetCommand();
    return command;
}
