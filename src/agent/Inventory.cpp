#include "agent/Inventory.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>
#include <atomic>

namespace {

// One step of the schema: the statements that bring version Version-1 to Version. A new column is
// a new step ("ALTER TABLE devices ADD COLUMN …") appended here with kSchemaVersion raised; the
// steps already released are never edited, since databases in the field went through them. The
// statements are the common part of SQLite's and PostgreSQL's dialects.
struct TMigration {
    int Version;
    std::vector<const char*> Statements;
};

const std::vector<TMigration>& Migrations() {
    static const std::vector<TMigration> steps = {
        {1,
         {"CREATE TABLE devices ("
          " agent TEXT NOT NULL,"
          " line TEXT NOT NULL,"
          " address INTEGER NOT NULL,"
          " model TEXT NOT NULL DEFAULT '',"
          " type_code INTEGER NOT NULL DEFAULT 0,"
          " serial TEXT NOT NULL DEFAULT '',"
          " firmware TEXT NOT NULL DEFAULT '',"
          " first_seen TEXT NOT NULL,"
          " last_seen TEXT NOT NULL,"
          " online INTEGER NOT NULL DEFAULT 0,"
          " PRIMARY KEY (agent, line, address))"}},
        // The module that was at the place before the one there now, and when it was found gone.
        {2,
         {"ALTER TABLE devices ADD COLUMN previous_serial TEXT NOT NULL DEFAULT ''",
          "ALTER TABLE devices ADD COLUMN replaced_at TEXT NOT NULL DEFAULT ''"}},
    };
    return steps;
}

// Times are stored as ISO 8601 text in UTC with milliseconds: the same in both databases, sorts as
// text, and a person reading the table sees the time.
QString TimeText(const QDateTime& T) {
    return T.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

// A text column is NOT NULL: a device that did not tell its firmware or serial number (a Modbus
// line reads neither) is stored with an empty text, never with a null one.
QString Text(const QString& Value) {
    return Value.isNull() ? QStringLiteral("") : Value;
}

QDateTime TimeOf(const QString& Text) {
    QDateTime t = QDateTime::fromString(Text, Qt::ISODateWithMs);
    t.setTimeSpec(Qt::UTC);
    return t;
}

// PostgreSQL serializes migrations of agents that start together on one new database with this lock.
constexpr qint64 kMigrationLock = 0x4456560149;

std::atomic<int> ConnectionCount{0};

} // namespace

struct TInventory::TPrivate {
    QString Connection;
    QString AgentName;
    bool Postgres = false;
    bool Up = false;
    bool NeedsReopen = false;
    QString LastError;
    int SchemaVersion = 0;
    int MigrationsApplied = 0;

    QSqlDatabase Db() const { return QSqlDatabase::database(Connection, false); }

    bool Fail(const QString& What, const QSqlError& E) {
        LastError = E.isValid() ? QStringLiteral("%1: %2").arg(What, E.text().trimmed()) : What;
        Up = false;
        NeedsReopen = true;
        return false;
    }

    // A statement with its values; false with LastError set.
    // A statement without values runs as it is: PostgreSQL cannot prepare BEGIN or COMMIT.
    bool Exec(QSqlQuery& Q, const QString& Sql, const QVariantList& Values = {}) {
        if (Values.isEmpty()) {
            if (!Q.exec(Sql))
                return Fail(QStringLiteral("database"), Q.lastError());
            return true;
        }
        if (!Q.prepare(Sql))
            return Fail(QStringLiteral("database"), Q.lastError());
        for (const QVariant& v : Values)
            Q.addBindValue(v);
        if (!Q.exec())
            return Fail(QStringLiteral("database"), Q.lastError());
        return true;
    }

    bool Begin() {
        QSqlQuery q(Db());
        // SQLite: take the write lock now, so two writers wait for each other instead of one
        // failing half-way.
        return Exec(q, Postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    }
    bool Commit() {
        QSqlQuery q(Db());
        if (Exec(q, QStringLiteral("COMMIT")))
            return true;
        Rollback();
        return false;
    }
    void Rollback() {
        QSqlQuery q(Db());
        q.exec(QStringLiteral("ROLLBACK"));
    }

    // After a failure the connection may be broken under us (a server restarted): it is closed
    // and opened again before the next statement.
    bool Ready() {
        QSqlDatabase db = Db();
        if (NeedsReopen || !db.isOpen()) {
            db.close();
            if (!db.open())
                return Fail(QStringLiteral("cannot connect"), db.lastError());
            NeedsReopen = false;
        }
        return true;
    }

    bool Migrate(bool ReadOnly) {
        QSqlDatabase db = Db();
        const bool hasTable = db.tables().contains(QStringLiteral("schema_version"));
        if (ReadOnly) {
            if (!hasTable)
                return Fail(QStringLiteral("no inventory in this database (no schema_version table)"), {});
            QSqlQuery q(db);
            if (!Exec(q, QStringLiteral("SELECT MAX(version) FROM schema_version")))
                return false;
            SchemaVersion = q.next() ? q.value(0).toInt() : 0;
            if (SchemaVersion < 1)
                return Fail(QStringLiteral("the inventory's schema is not set up yet"), {});
            if (SchemaVersion > kSchemaVersion)
                return Fail(
                    QStringLiteral("the inventory's schema version %1 is newer than this program's (%2)")
                        .arg(SchemaVersion)
                        .arg(kSchemaVersion),
                    {});
            return true;
        }
        if (!Begin())
            return false;
        QSqlQuery q(db);
        if (Postgres && !Exec(q, QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kMigrationLock)))
            return Rollback(), false;
        if (!Exec(q, QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version ("
                                    " version INTEGER PRIMARY KEY, applied TEXT NOT NULL)")))
            return Rollback(), false;
        if (!Exec(q, QStringLiteral("SELECT MAX(version) FROM schema_version")))
            return Rollback(), false;
        SchemaVersion = q.next() ? q.value(0).toInt() : 0;
        if (SchemaVersion > kSchemaVersion) {
            Rollback();
            return Fail(QStringLiteral("the inventory's schema version %1 is newer than this program's (%2); "
                                       "update the program")
                            .arg(SchemaVersion)
                            .arg(kSchemaVersion),
                        {});
        }
        for (const TMigration& m : Migrations()) {
            if (m.Version <= SchemaVersion)
                continue;
            for (const char* statement : m.Statements)
                if (!Exec(q, QString::fromUtf8(statement)))
                    return Rollback(), Fail(QStringLiteral("migration to schema version %1: %2")
                                                .arg(m.Version)
                                                .arg(LastError),
                                            {});
            if (!Exec(q, QStringLiteral("INSERT INTO schema_version (version, applied) VALUES (?, ?)"),
                      {m.Version, TimeText(QDateTime::currentDateTimeUtc())}))
                return Rollback(), false;
            SchemaVersion = m.Version;
            ++MigrationsApplied;
        }
        return Commit();
    }
};

TInventory::TInventory() : d(std::make_unique<TPrivate>()) {}

TInventory::~TInventory() {
    const QString name = d->Connection;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

std::unique_ptr<TInventory> TInventory::Open(const QString& Url, const QString& AgentName, QString* Error,
                                             bool ReadOnly) {
    auto fail = [&](const QString& Text) -> std::unique_ptr<TInventory> {
        if (Error)
            *Error = Text;
        return nullptr;
    };
    std::unique_ptr<TInventory> inv(new TInventory);
    TPrivate& p = *inv->d;
    p.AgentName = AgentName;
    p.Connection = QStringLiteral("dvv-inventory-%1").arg(++ConnectionCount);

    if (Url.startsWith(QLatin1String("sqlite:"))) {
        const QString path = Url.mid(7);
        if (path.isEmpty())
            return fail(QStringLiteral("%1: no database file named").arg(Url));
        if (ReadOnly && !QFileInfo(path).isFile())
            return fail(QStringLiteral("%1: no such file").arg(path));
        if (!ReadOnly)
            QDir().mkpath(QFileInfo(path).absolutePath());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), p.Connection);
        db.setDatabaseName(path);
        // A reader (the command line) and the agent may meet on the file: wait for the other's
        // transaction instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
        const QUrl url(Url, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QLatin1String("postgresql") && scheme != QLatin1String("postgres")))
            return fail(
                QStringLiteral("\"%1\" is neither sqlite:PATH nor postgresql://USER:PASSWORD@HOST:PORT/DB")
                    .arg(Url));
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            return fail(QStringLiteral("the PostgreSQL driver of Qt SQL is not installed (libqt6sql6-psql)"));
        p.Postgres = true;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), p.Connection);
        db.setHostName(url.host());
        db.setPort(url.port(5432));
        db.setUserName(url.userName());
        db.setPassword(url.password());
        db.setDatabaseName(url.path().mid(1));
        // A server that does not answer must not hold the agent for long; the URL's own options
        // (sslmode=require, …) go to the client library as they are.
        QStringList options{QStringLiteral("connect_timeout=3")};
        const QUrlQuery query(url);
        for (const auto& item : query.queryItems(QUrl::FullyDecoded))
            options << item.first + QLatin1Char('=') + item.second;
        db.setConnectOptions(options.join(QLatin1Char(';')));
    }

    QSqlDatabase db = p.Db();
    if (!db.open()) {
        const QString text = db.lastError().text().trimmed();
        return fail(QStringLiteral("cannot open the inventory: %1").arg(text));
    }
    if (!p.Postgres && !ReadOnly) {
        QSqlQuery q(db);
        // Readers never wait for the writer.
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    if (!p.Migrate(ReadOnly))
        return fail(p.LastError);
    p.Up = true;
    return inv;
}

bool TInventory::DeviceSeen(const TAgentDevice& Device, TInventoryChange* Change) {
    TInventoryChange change;
    if (!d->Ready() || !d->Begin())
        return false;
    const QString now = TimeText(QDateTime::currentDateTimeUtc());
    QSqlQuery q(d->Db());
    const QVariantList key{d->AgentName, Device.Line, Device.Address};
    if (!d->Exec(q,
                 QStringLiteral("SELECT model, serial, firmware FROM devices "
                                "WHERE agent = ? AND line = ? AND address = ?"),
                 key))
        return d->Rollback(), false;
    bool ok;
    if (!q.next()) {
        change.New = true;
        ok = d->Exec(
            q,
            QStringLiteral("INSERT INTO devices (agent, line, address, model, type_code, serial, firmware, "
                           "first_seen, last_seen, online) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            {d->AgentName, Device.Line, Device.Address, Text(Device.Model), Device.TypeCode,
             Text(Device.Serial), Text(Device.Firmware), now, now});
    } else {
        const QString model = q.value(0).toString();
        const QString serial = q.value(1).toString();
        const QString firmware = q.value(2).toString();
        q.finish();
        if (!serial.isEmpty() && !Device.Serial.isEmpty() && serial != Device.Serial) {
            change.Replaced = true;
            change.Text = QStringLiteral("module replaced (serial %1 -> %2)").arg(serial, Device.Serial);
        } else if (!model.isEmpty() && !Device.Model.isEmpty() && model != Device.Model) {
            change.Replaced = true;
            change.Text = QStringLiteral("module replaced (model %1 -> %2)").arg(model, Device.Model);
        } else if (!firmware.isEmpty() && !Device.Firmware.isEmpty() && firmware != Device.Firmware) {
            change.Text = QStringLiteral("firmware changed (%1 -> %2)").arg(firmware, Device.Firmware);
        }
        // A replaced module is new at the place: its first sighting starts again.
        ok =
            d->Exec(q,
                    QStringLiteral("UPDATE devices SET model = ?, type_code = ?, serial = ?, firmware = ?, "
                                   "last_seen = ?, online = 1%1 WHERE agent = ? AND line = ? AND address = ?")
                        .arg(change.Replaced
                                 ? QStringLiteral(", first_seen = ?, previous_serial = ?, replaced_at = ?")
                                 : QString()),
                    change.Replaced ? QVariantList{Text(Device.Model), Device.TypeCode, Text(Device.Serial),
                                                   Text(Device.Firmware), now, now, serial, now, d->AgentName,
                                                   Device.Line, Device.Address}
                                    : QVariantList{Text(Device.Model), Device.TypeCode, Text(Device.Serial),
                                                   Text(Device.Firmware), now, d->AgentName, Device.Line,
                                                   Device.Address});
    }
    if (!ok) {
        d->Rollback();
        return false;
    }
    if (!d->Commit())
        return false;
    d->Up = true;
    if (Change)
        *Change = change;
    return true;
}

bool TInventory::SetOnline(const QString& Line, int Address, bool Online) {
    if (!d->Ready() || !d->Begin())
        return false;
    QSqlQuery q(d->Db());
    // Coming back online is a sighting; going offline keeps the last time it answered.
    const bool ok =
        Online ? d->Exec(q,
                         QStringLiteral("UPDATE devices SET online = 1, last_seen = ? "
                                        "WHERE agent = ? AND line = ? AND address = ?"),
                         {TimeText(QDateTime::currentDateTimeUtc()), d->AgentName, Line, Address})
               : d->Exec(q,
                         QStringLiteral(
                             "UPDATE devices SET online = 0 WHERE agent = ? AND line = ? AND address = ?"),
                         {d->AgentName, Line, Address});
    if (!ok)
        return d->Rollback(), false;
    if (!d->Commit())
        return false;
    d->Up = true;
    return true;
}

bool TInventory::SetAllOffline(const QString& Line) {
    if (!d->Ready() || !d->Begin())
        return false;
    QSqlQuery q(d->Db());
    const bool ok =
        Line.isEmpty()
            ? d->Exec(q, QStringLiteral("UPDATE devices SET online = 0 WHERE agent = ?"), {d->AgentName})
            : d->Exec(q, QStringLiteral("UPDATE devices SET online = 0 WHERE agent = ? AND line = ?"),
                      {d->AgentName, Line});
    if (!ok)
        return d->Rollback(), false;
    if (!d->Commit())
        return false;
    d->Up = true;
    return true;
}

std::vector<TInventoryDevice> TInventory::Devices(bool* Ok) {
    std::vector<TInventoryDevice> out;
    if (Ok)
        *Ok = false;
    if (!d->Ready())
        return out;
    QSqlQuery q(d->Db());
    q.setForwardOnly(true);
    if (!d->Exec(
            q,
            QStringLiteral("SELECT agent, line, address, model, type_code, serial, firmware, first_seen, "
                           "last_seen, online%1 FROM devices ORDER BY agent, line, address")
                // A database an older agent still runs on is listed without what it lacks.
                .arg(d->SchemaVersion >= 2 ? QStringLiteral(", previous_serial, replaced_at") : QString())))
        return out;
    while (q.next()) {
        TInventoryDevice r;
        r.Agent = q.value(0).toString();
        r.Line = q.value(1).toString();
        r.Address = q.value(2).toInt();
        r.Model = q.value(3).toString();
        r.TypeCode = q.value(4).toInt();
        r.Serial = q.value(5).toString();
        r.Firmware = q.value(6).toString();
        r.FirstSeen = TimeOf(q.value(7).toString());
        r.LastSeen = TimeOf(q.value(8).toString());
        r.Online = q.value(9).toInt() != 0;
        if (d->SchemaVersion >= 2) {
            r.PreviousSerial = q.value(10).toString();
            if (const QString at = q.value(11).toString(); !at.isEmpty())
                r.ReplacedAt = TimeOf(at);
        }
        out.push_back(std::move(r));
    }
    d->Up = true;
    if (Ok)
        *Ok = true;
    return out;
}

bool TInventory::Up() const {
    return d->Up;
}
QString TInventory::LastError() const {
    return d->LastError;
}
int TInventory::SchemaVersion() const {
    return d->SchemaVersion;
}
int TInventory::MigrationsApplied() const {
    return d->MigrationsApplied;
}
const QString& TInventory::AgentName() const {
    return d->AgentName;
}
