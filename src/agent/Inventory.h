#pragma once

#include "agent/AgentEvents.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

// The inventory: every device any agent ever saw, one row per place (agent, line, address), in
// SQLite (an embedded file) or in PostgreSQL, which several agents share without clashing because
// the agent's name is part of every row's key.
//
// Qt SQL connections belong to the thread that opened them: a TInventory is opened, used and
// destroyed on one thread (the agent's main thread; events of the lines are queued to it).
//
// Every write is a transaction of its own. A write that fails (the server went away, the disk is
// full) returns false, Up() turns false and the next call opens the connection again first; what
// to retry is the caller's to keep.

struct TInventoryDevice {
    QString Agent;
    QString Line;
    int Address = 0;
    QString Model;
    int TypeCode = 0;
    QString Serial;
    QString Firmware;
    QDateTime FirstSeen; // UTC; of the module now at the place
    QDateTime LastSeen;  // UTC
    bool Online = false;
    QString PreviousSerial; // the module that was at the place before, when one was replaced
    QDateTime ReplacedAt;   // UTC; invalid when none was
};

// What DeviceSeen found at the place before.
struct TInventoryChange {
    bool New = false;      // nothing was known at the place
    bool Replaced = false; // another module is there now (another serial, or another model)
    QString Text;          // "module replaced (serial 1250 -> 1301)"; empty when nothing changed
};

class TInventory {
public:
    // Each schema version is a step of statements from the one before; the newest is what Open
    // brings a database to.
    static constexpr int kSchemaVersion = 2;

    // Url "sqlite:PATH" or "postgresql://USER:PASSWORD@HOST:PORT/DB". ReadOnly: the database must
    // exist with this program's schema, nothing is created or migrated (for listing it).
    static std::unique_ptr<TInventory> Open(const QString& Url, const QString& AgentName, QString* Error,
                                            bool ReadOnly = false);
    ~TInventory();
    TInventory(const TInventory&) = delete;
    TInventory& operator=(const TInventory&) = delete;

    // The device answered at its place: the row is added or brought up to date, online.
    bool DeviceSeen(const TAgentDevice& Device, TInventoryChange* Change = nullptr);
    bool SetOnline(const QString& Line, int Address, bool Online);
    // Every device of this agent (of one line, when Line is given) offline: at start, at a clean
    // stop and when a line is removed, so no row claims a device the agent no longer watches.
    bool SetAllOffline(const QString& Line = QString());
    // Every row, of every agent, ordered by agent, line and address.
    std::vector<TInventoryDevice> Devices(bool* Ok = nullptr);

    // The database answered the last call.
    bool Up() const;
    QString LastError() const;
    // The schema version the database has, and how many migration steps this Open applied.
    int SchemaVersion() const;
    int MigrationsApplied() const;
    const QString& AgentName() const;

private:
    TInventory();
    struct TPrivate;
    std::unique_ptr<TPrivate> d;
};
