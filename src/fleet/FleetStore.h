#pragma once

#include "config/ConfigDocument.h"
#include "config/ConfigEngine.h"
#include "model/Line.h"
#include "protocol/TransferProtocol.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TAccessPoint;

// The configuration store of a plant: a git repository with one document per device at
// LINE/ADDRESS-MODEL-SERIAL.json (the document's own indented JSON, keys sorted, so that a git diff
// shows the settings that changed), and fleet.json at the top with the time each place was last
// backed up. A place holds one document: a device of another model or serial at the same address
// replaces the file (git keeps the old one).

// Where a device hangs and which device it is.
struct TFleetPlace {
    QString Line; // "hall-a"
    int Address = 0;
    QString Model; // "KVD-AIK-BUS"
    quint32 Serial = 0;

    // "hall-a/5": the place, whatever device hangs there.
    QString Key() const;
    // "hall-a/5-KVD-AIK-BUS-1250.json", relative to the store.
    QString Path() const;
    // "hall-a/5 KVD-AIK-BUS 1250".
    QString Text() const;
    // The place a store path names; nothing for a path that is no document of the store.
    static std::optional<TFleetPlace> FromPath(const QString& Path);
};

// What changed at one place between two commits.
struct TFleetDrift {
    enum class TKind { Changed, Added, Removed, Replaced };
    TFleetPlace Place; // the device there now (Removed: the one that was)
    TKind Kind = TKind::Changed;
    std::optional<TFleetPlace> Before;  // Replaced: the device that was there
    std::vector<TConfigChange> Changes; // Changed and Replaced: settings, old value -> new value

    // "hall-a/5 KVD-AIK-BUS 1250: channel 2 range: 4..20 mA -> 0..10 V", a line per change; one line
    // "... : new", "... : gone", "... : replaced KVD-AIK-BUS 1249" for the others.
    QStringList Lines() const;
};

// A place as the store's newest commit has it.
struct TFleetEntry {
    TFleetPlace Place;
    QDateTime LastBackup; // UTC; invalid when fleet.json does not name the place
    bool Drift = false;   // the newest commit changed its settings (or put another device there)
};

class TFleetStore {
public:
    TFleetStore();
    ~TFleetStore();
    TFleetStore(const TFleetStore&) = delete;
    TFleetStore& operator=(const TFleetStore&) = delete;

    // Makes Dir (created when missing) a git repository for a store; an existing repository is
    // left as it is.
    static bool Init(const QString& Dir, QString& Error);
    // Opens the store at Dir: it must be a folder, a git repository with a work tree, and writable
    // by this user; false with a message that says which and how to make one (fleet init).
    bool Open(const QString& Dir, QString& Error);
    // Opens Dir for reading only: a store that cannot be written still answers diff and status.
    bool OpenReadOnly(const QString& Dir, QString& Error);
    QString Dir() const;

    // Writes Document as Place's file (atomically) and removes another device's file at the same
    // place; Changed tells whether its settings differ from the newest commit's. Thread-safe: the
    // lines of a backup write from their own threads.
    bool Write(const TFleetPlace& Place, const TConfigDocument& Document, bool& Changed, QString& Error);
    // Notes that Place was backed up at When (UTC); written to fleet.json by Commit.
    void Touch(const TFleetPlace& Place, const QDateTime& When);
    // Commits everything written since Open under the author "dovuvavarovod-fleet"; Rev is the new
    // commit's id. Thread-safe.
    bool Commit(const QString& Message, QString& Rev, QString& Error);

    // The places whose documents differ between Since (a revision, or a date "2026-12-01" /
    // "2026-12-01T08:00": the newest commit at or before it) and the newest commit. Empty Since:
    // what the newest commit changed. Error set (and nothing returned) for an unknown revision.
    std::vector<TFleetDrift> Changes(const QString& Since, QString& Error) const;
    // The newest committed document of a place (at Rev, a revision or a date as for Changes, when
    // given); nothing when the store has none there.
    std::optional<TConfigDocument> Last(const QString& Line, int Address, const QString& Rev = {}) const;
    std::optional<TFleetPlace> PlaceAt(const QString& Line, int Address, const QString& Rev = {}) const;
    // Rev names a commit of the store (a revision, or a date with a commit at or before it); false
    // with Error saying why not.
    bool Resolve(const QString& Rev, QString& Error) const;
    // The newest commit in which another module than the newest commit's had the place, and that
    // module: where the settings of a replaced module are after the new one was backed up.
    std::optional<std::pair<QString, TFleetPlace>> Before(const QString& Line, int Address) const;
    // When the newest commit was made; invalid for a store without one.
    QDateTime LastCommitTime() const;
    // Every place of the newest commit, in line and address order.
    std::vector<TFleetEntry> Places(QString& Error) const;

private:
    struct TPrivate;
    std::unique_ptr<TPrivate> d;
};

// One line as a fleet backup reaches it.
struct TFleetLine {
    QString Name;
    TLineOptions Options;
    TTransferProtocol Protocol = tpNerix;
    std::vector<int> Addresses; // asked in this order
};

// What the backup of one line did.
struct TFleetLineResult {
    QString Line;
    QString LineError; // the line could not be opened: nothing of it was read
    std::vector<TFleetPlace> BackedUp;
    std::vector<TFleetPlace> Changed;
    // Places the store knows on this line that did not answer, or devices whose backup failed,
    // with why.
    std::vector<std::pair<QString, QString>> Missed; // ("hall-a/5 KVD-AIK-BUS 1250", why)
    bool Stopped = false;                            // asked to stop before every address was asked
};

// Backs up every device of Addresses that answers on AP and writes it to Store; places the store
// has on this line and that did not answer are named in Missed. For the agent: call it from the
// line's own thread, with the line's access point.
// Stop, when set, ends it between devices; Asked, when given, is called after each address (on
// this thread), for progress.
TFleetLineResult BackupDevices(TAccessPoint& AP, const QString& LineName, TTransferProtocol Protocol,
                               const std::vector<int>& Addresses, TFleetStore& Store,
                               const std::atomic<bool>* Stop = nullptr,
                               const std::function<void()>& Asked = {});
// Opens Line's own objects on the calling thread and backs it up (fleet backup runs one per line on
// a thread each).
TFleetLineResult BackupLine(const TFleetLine& Line, TFleetStore& Store,
                            const std::atomic<bool>* Stop = nullptr, const std::function<void()>& Asked = {});
// What putting a stored configuration on a device did: Error says why nothing (or not all) was
// written, or is empty when Report.Ok.
struct TFleetRestoreResult {
    QString Error;
    TRestoreReport Report;
    bool Ok() const { return Error.isEmpty() && Report.Ok; }
};

// Puts Document on the device at Address (the configuration engine's restore: each write read back,
// flash only when Options.Flash and every write verified). A device that does not answer, or of
// another model than the document's, gets nothing. For the command line and for a line's thread
// of the agent.
TFleetRestoreResult
RestoreDevice(TAccessPoint& AP, TTransferProtocol Protocol, int Address, const TConfigDocument& Document,
              const TRestoreOptions& Options,
              const std::function<void(int Done, int Total, const QString& What)>& OnProgress = {});

// "fleet backup: 40 devices backed up, 2 changed, 1 unreachable".
QString FleetCommitMessage(const std::vector<TFleetLineResult>& Results);
