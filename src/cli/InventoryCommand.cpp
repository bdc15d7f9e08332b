// inventory: the devices the plant agents have seen, from their database.
#include "agent/Inventory.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"

#include <QJsonObject>

namespace {

QString TimeText(const QDateTime& T) {
    return T.isValid() ? T.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

int RunInventory(const TCliOptions& o, TCliIo& Io) {
    QString error;
    // Read only: listing never creates a database or changes its schema.
    auto inventory = TInventory::Open(o.Db, QString(), &error, true);
    if (!inventory) {
        Io.Fail(error, {{QStringLiteral("db"), o.Db}});
        return kExitFailed;
    }
    bool ok = false;
    const std::vector<TInventoryDevice> devices = inventory->Devices(&ok);
    if (!ok) {
        Io.Fail(inventory->LastError(), {{QStringLiteral("db"), o.Db}});
        return kExitFailed;
    }
    if (Io.Json()) {
        for (const TInventoryDevice& d : devices)
            Io.PrintJson({{QStringLiteral("agent"), d.Agent},
                          {QStringLiteral("line"), d.Line},
                          {QStringLiteral("address"), d.Address},
                          {QStringLiteral("model"), d.Model},
                          {QStringLiteral("type_code"), d.TypeCode},
                          {QStringLiteral("serial"), d.Serial},
                          {QStringLiteral("firmware"), d.Firmware},
                          {QStringLiteral("first_seen"), d.FirstSeen.toString(Qt::ISODateWithMs)},
                          {QStringLiteral("last_seen"), d.LastSeen.toString(Qt::ISODateWithMs)},
                          {QStringLiteral("online"), d.Online},
                          {QStringLiteral("previous_serial"), d.PreviousSerial},
                          {QStringLiteral("replaced_at"),
                           d.ReplacedAt.isValid() ? d.ReplacedAt.toString(Qt::ISODateWithMs) : QString()}});
        return kExitOk;
    }
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("AGENT"), QStringLiteral("LINE"), QStringLiteral("ADDRESS"),
                    QStringLiteral("MODEL"), QStringLiteral("TYPE"), QStringLiteral("SERIAL"),
                    QStringLiteral("FIRMWARE"), QStringLiteral("FIRST SEEN (UTC)"),
                    QStringLiteral("LAST SEEN (UTC)"), QStringLiteral("ONLINE"), QStringLiteral("REPLACED")});
    for (const TInventoryDevice& d : devices)
        rows.push_back({d.Agent, d.Line, QString::number(d.Address), d.Model, QString::number(d.TypeCode),
                        d.Serial, d.Firmware, TimeText(d.FirstSeen), TimeText(d.LastSeen),
                        d.Online ? QStringLiteral("yes") : QStringLiteral("no"),
                        d.PreviousSerial.isEmpty()
                            ? QStringLiteral("-")
                            : QStringLiteral("%1 (%2)").arg(d.PreviousSerial, TimeText(d.ReplacedAt))});
    std::vector<int> widths(rows.front().size(), 0);
    for (const QStringList& r : rows)
        for (int i = 0; i < r.size(); ++i)
            widths[i] = std::max(widths[i], int(r[i].size()));
    for (const QStringList& r : rows) {
        QString line;
        for (int i = 0; i < r.size(); ++i)
            line += i + 1 < r.size() ? r[i].leftJustified(widths[i] + 2, QLatin1Char(' ')) : r[i];
        Io.Out() << line << Qt::endl;
    }
    Io.Out() << devices.size() << (devices.size() == 1 ? " device" : " devices") << Qt::endl;
    return kExitOk;
}

TCliCommand MakeInventoryCommand() {
    TCliCommand c;
    c.Name = QStringLiteral("inventory");
    c.Synopsis = QStringLiteral("--db URL [--json]");
    c.Summary = QStringLiteral("list the devices the plant agents have seen");
    c.Description = QStringLiteral(
        "Reads the plant agent's inventory: every device any agent writing to the database has\n"
        "seen, with its model, serial number, firmware, when it was first and last seen and\n"
        "whether it answers now. The database is only read.");
    c.Options = {
        {QStringLiteral("db"), QStringLiteral("URL"),
         QStringLiteral("the inventory: sqlite:PATH or postgresql://USER:PASSWORD@HOST:PORT/DB"), true,
         [](TCliOptions& o, const QString& v) -> QString {
             if (!v.startsWith(QLatin1String("sqlite:")) && !v.startsWith(QLatin1String("postgresql://")) &&
                 !v.startsWith(QLatin1String("postgres://")))
                 return QStringLiteral("--db must be sqlite:PATH or postgresql://…, not \"%1\"").arg(v);
             o.Db = v;
             return {};
         }},
        JsonOption(QStringLiteral("one JSON object per device"))};
    c.Run = RunInventory;
    return c;
}

} // namespace

const TCliCommand& InventoryCommand() {
    static const TCliCommand command = MakeInventoryCommand();
    return command;
}
