#include "fleet/FleetStore.h"

#include "model/DeviceRegister.h"
#include "model/FirmwareVersion.h"
#include "model/ModuleFactory.h"
#include "model/ZUVOModule.h"
#include "protocol/NerixModule.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <cstring>
#include <git2.h>
#include <map>
#include <mutex>
#include <unistd.h>

namespace {

const QString kIndexFile = QStringLiteral("fleet.json");
const char* const kAuthor = "dovuvavarovod-fleet";
const char* const kAuthorMail = "dovuvavarovod-fleet@localhost";

QString GitError(const QString& What) {
    const git_error* e = git_error_last();
    return e && e->message ? QStringLiteral("%1: %2").arg(What, QString::fromUtf8(e->message)) : What;
}

// Frees a libgit2 object when it goes out of scope.
template <typename T, void (*Free)(T*)> struct TGitPtr {
    T* p = nullptr;
    TGitPtr() = default;
    TGitPtr(const TGitPtr&) = delete;
    TGitPtr& operator=(const TGitPtr&) = delete;
    ~TGitPtr() {
        if (p)
            Free(p);
    }
    T** operator&() { return &p; }
    T* get() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};
using TTree = TGitPtr<git_tree, git_tree_free>;
using TCommit = TGitPtr<git_commit, git_commit_free>;
using TObject = TGitPtr<git_object, git_object_free>;
using TBlob = TGitPtr<git_blob, git_blob_free>;
using TEntry = TGitPtr<git_tree_entry, git_tree_entry_free>;
using TIndex = TGitPtr<git_index, git_index_free>;
using TDiff = TGitPtr<git_diff, git_diff_free>;
using TWalk = TGitPtr<git_revwalk, git_revwalk_free>;
using TSignature = TGitPtr<git_signature, git_signature_free>;
using TRepo = TGitPtr<git_repository, git_repository_free>;

// The file name's part after the address: "5-KVD-AIK-BUS-1250.json" → model, serial.
const QRegularExpression& DocumentName() {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,3})-(.+)-(\\d+)\\.json$"));
    return re;
}

QByteArray BlobText(git_repository* Repo, const git_oid* Id) {
    TBlob blob;
    if (git_blob_lookup(&blob, Repo, Id) != 0)
        return {};
    return QByteArray(static_cast<const char*>(git_blob_rawcontent(blob.get())),
                      qsizetype(git_blob_rawsize(blob.get())));
}

std::optional<TConfigDocument> DocumentOf(const QByteArray& Json) {
    QString error;
    QStringList warnings;
    return TConfigDocument::FromJson(Json, error, warnings);
}

} // namespace

QString TFleetPlace::Key() const {
    return QStringLiteral("%1/%2").arg(Line).arg(Address);
}

QString TFleetPlace::Path() const {
    return QStringLiteral("%1/%2-%3-%4.json").arg(Line).arg(Address).arg(Model).arg(Serial);
}

QString TFleetPlace::Text() const {
    return QStringLiteral("%1 %2 %3").arg(Key(), Model).arg(Serial);
}

std::optional<TFleetPlace> TFleetPlace::FromPath(const QString& Path) {
    const QStringList parts = Path.split(QLatin1Char('/'));
    if (parts.size() != 2 || parts[0].isEmpty())
        return std::nullopt;
    const QRegularExpressionMatch m = DocumentName().match(parts[1]);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const quint32 serial = m.captured(3).toUInt(&ok);
    if (!ok)
        return std::nullopt;
    return TFleetPlace{parts[0], m.captured(1).toInt(), m.captured(2), serial};
}

QStringList TFleetDrift::Lines() const {
    const QString head = Place.Text() + QStringLiteral(": ");
    QStringList lines;
    switch (Kind) {
    case TKind::Added:
        return {head + QStringLiteral("new")};
    case TKind::Removed:
        return {head + QStringLiteral("gone")};
    case TKind::Replaced:
        lines << head + QStringLiteral("replaced %1 %2")
                            .arg(Before ? Before->Model : QString())
                            .arg(Before ? Before->Serial : 0);
        break;
    case TKind::Changed:
        break;
    }
    for (const TConfigChange& c : Changes)
        lines << head + c.Line();
    return lines;
}

struct TFleetStore::TPrivate {
    QString Dir;
    git_repository* Repo = nullptr;
    mutable std::mutex Lock; // one writer of the work tree and the repository at a time
    std::map<QString, QDateTime> Touched;

    ~TPrivate() {
        if (Repo)
            git_repository_free(Repo);
    }

    // The tree of Rev ("HEAD"); empty for an unborn branch or an unknown revision.
    bool TreeOf(const QString& Rev, TTree& Tree) const {
        TObject object;
        if (git_revparse_single(&object, Repo, (Rev + QStringLiteral("^{tree}")).toUtf8().constData()) != 0)
            return false;
        Tree.p = reinterpret_cast<git_tree*>(object.p);
        object.p = nullptr;
        return true;
    }

    // The tree of a revision, or of the newest commit at or before a date ("2026-12-01",
    // "2026-12-01T08:00"; none before the first commit); false with Error for neither.
    bool TreeAt(const QString& Rev, TTree& Tree, QString& Error) const {
        if (TreeOf(Rev, Tree))
            return true;
        QDateTime when = QDateTime::fromString(Rev, Qt::ISODate);
        if (!when.isValid()) {
            const QDate day = QDate::fromString(Rev, Qt::ISODate);
            if (day.isValid())
                when = day.startOfDay();
        }
        if (!when.isValid()) {
            Error = QStringLiteral("%1 is neither a revision of the store nor a date (2026-12-01, "
                                   "2026-12-01T08:00)")
                        .arg(Rev);
            return false;
        }
        TWalk walk;
        git_oid id;
        if (git_revwalk_new(&walk, Repo) == 0 && git_revwalk_push_head(walk.get()) == 0) {
            git_revwalk_sorting(walk.get(), GIT_SORT_TIME);
            while (git_revwalk_next(&id, walk.get()) == 0) {
                TCommit commit;
                if (git_commit_lookup(&commit, Repo, &id) == 0 &&
                    git_commit_time(commit.get()) <= when.toSecsSinceEpoch()) {
                    git_commit_tree(&Tree, commit.get());
                    return true;
                }
            }
        }
        // Before the first commit: an empty tree, where every place is new.
        return true;
    }

    // The document of the place at Line/Address in Tree: its file name and text.
    bool Find(git_tree* Tree, const QString& Line, int Address, QString& Name, QByteArray& Text) const {
        TEntry entry;
        if (!Tree || git_tree_entry_bypath(&entry, Tree, Line.toUtf8().constData()) != 0 ||
            git_tree_entry_type(entry.get()) != GIT_OBJECT_TREE)
            return false;
        TTree folder;
        if (git_tree_lookup(&folder, Repo, git_tree_entry_id(entry.get())) != 0)
            return false;
        const QString prefix = QStringLiteral("%1-").arg(Address);
        for (size_t i = 0; i < git_tree_entrycount(folder.get()); ++i) {
            const git_tree_entry* e = git_tree_entry_byindex(folder.get(), i);
            const QString name = QString::fromUtf8(git_tree_entry_name(e));
            if (name.startsWith(prefix) && DocumentName().match(name).hasMatch()) {
                Name = Line + QLatin1Char('/') + name;
                Text = BlobText(Repo, git_tree_entry_id(e));
                return true;
            }
        }
        return false;
    }

    // The document of the place at Line/Address in Rev (the newest commit when empty), under the lock.
    bool FindAt(const QString& Rev, const QString& Line, int Address, QString& Name, QByteArray& Text) const {
        std::lock_guard<std::mutex> lock(Lock);
        TTree tree;
        QString error;
        return Repo && TreeAt(Rev.isEmpty() ? QStringLiteral("HEAD") : Rev, tree, error) &&
               Find(tree.get(), Line, Address, Name, Text);
    }

    bool WriteIndexFile(QString& Error) {
        QJsonObject places;
        QFile file(QDir(Dir).filePath(kIndexFile));
        if (file.open(QIODevice::ReadOnly))
            places = QJsonDocument::fromJson(file.readAll())
                         .object()
                         .value(QStringLiteral("lastBackup"))
                         .toObject();
        file.close();
        for (const auto& [key, when] : Touched)
            places.insert(key, when.toUTC().toString(Qt::ISODate));
        const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("lastBackup"), places}})
                                    .toJson(QJsonDocument::Indented);
        QSaveFile out(file.fileName());
        if (!out.open(QIODevice::WriteOnly) || out.write(json) != json.size() || !out.commit()) {
            Error = QStringLiteral("cannot write %1: %2").arg(out.fileName(), out.errorString());
            return false;
        }
        Touched.clear();
        return true;
    }
};

TFleetStore::TFleetStore() : d(std::make_unique<TPrivate>()) {
    // libgit2 stays set up for the life of the program. Shut down with the last store, it would
    // drop the key of its per-thread state while the agent's line threads, which back up through
    // it, still hold theirs: each of them would leak at every backup.
    static const int initialized = git_libgit2_init();
    (void)initialized;
}

TFleetStore::~TFleetStore() = default;

bool TFleetStore::Init(const QString& Dir, QString& Error) {
    git_libgit2_init();
    bool ok = QDir().mkpath(Dir);
    if (!ok)
        Error = QStringLiteral("cannot make the folder %1").arg(Dir);
    TRepo repo;
    if (ok &&
        git_repository_open_ext(&repo, QFile::encodeName(Dir).constData(), GIT_REPOSITORY_OPEN_NO_SEARCH,
                                nullptr) != 0 &&
        git_repository_init(&repo, QFile::encodeName(Dir).constData(), 0) != 0) {
        Error = GitError(QStringLiteral("cannot make %1 a git repository").arg(Dir));
        ok = false;
    }
    git_libgit2_shutdown();
    return ok;
}

namespace {

// Why Dir cannot be a store; empty when it can. Writable: this user must be able to write the
// folder and the repository.
QString StoreProblem(const QString& Dir, bool Writable) {
    const QFileInfo info(Dir);
    const QString hint = QStringLiteral("; make one with: dovuvavarovod-cli fleet init --store %1").arg(Dir);
    if (!info.exists())
        return QStringLiteral("the store %1 does not exist").arg(Dir) + hint;
    if (!info.isDir())
        return QStringLiteral("the store %1 is not a folder").arg(Dir);
    if (!QFileInfo(QDir(Dir).filePath(QStringLiteral(".git"))).exists())
        return QStringLiteral("the store %1 is not a git repository").arg(Dir) + hint;
    if (Writable) {
        for (const QString& path : {Dir, QDir(Dir).filePath(QStringLiteral(".git"))})
            if (::access(QFile::encodeName(path).constData(), W_OK | X_OK) != 0)
                return QStringLiteral("the store %1 cannot be written by this user: %2")
                    .arg(Dir, QString::fromLocal8Bit(strerror(errno)));
    }
    return {};
}

} // namespace

bool TFleetStore::Open(const QString& Dir, QString& Error) {
    Error = StoreProblem(Dir, true);
    return Error.isEmpty() && OpenReadOnly(Dir, Error);
}

bool TFleetStore::OpenReadOnly(const QString& Dir, QString& Error) {
    if (Error = StoreProblem(Dir, false); !Error.isEmpty())
        return false;
    git_repository* repo = nullptr;
    if (git_repository_open_ext(&repo, QFile::encodeName(Dir).constData(), GIT_REPOSITORY_OPEN_NO_SEARCH,
                                nullptr) != 0) {
        Error = GitError(QStringLiteral("the store %1 is not a git repository").arg(Dir));
        return false;
    }
    if (git_repository_is_bare(repo)) {
        git_repository_free(repo);
        Error = QStringLiteral("the store %1 is a bare repository: it needs a work tree").arg(Dir);
        return false;
    }
    if (d->Repo)
        git_repository_free(d->Repo);
    d->Repo = repo;
    d->Dir = QDir(Dir).absolutePath();
    return true;
}

QString TFleetStore::Dir() const {
    return d->Dir;
}

bool TFleetStore::Write(const TFleetPlace& Place, const TConfigDocument& Document, bool& Changed,
                        QString& Error) {
    Changed = false;
    std::lock_guard<std::mutex> lock(d->Lock);
    TTree head;
    d->TreeOf(QStringLiteral("HEAD"), head);
    QString oldName;
    QByteArray oldText;
    if (d->Find(head.get(), Place.Line, Place.Address, oldName, oldText)) {
        const auto old = DocumentOf(oldText);
        Changed = oldName != Place.Path() || !old || !CompareDocuments(*old, Document).empty();
    }
    const QDir root(d->Dir);
    if (!root.mkpath(Place.Line)) {
        Error = QStringLiteral("cannot make the folder %1").arg(root.filePath(Place.Line));
        return false;
    }
    // Another device at the same place gives way: the place holds the device there now.
    const QDir folder(root.filePath(Place.Line));
    const QString mine = QFileInfo(Place.Path()).fileName();
    for (const QString& name :
         folder.entryList({QStringLiteral("%1-*.json").arg(Place.Address)}, QDir::Files))
        if (name != mine && DocumentName().match(name).hasMatch() && !QFile::remove(folder.filePath(name))) {
            Error = QStringLiteral("cannot remove %1").arg(folder.filePath(name));
            return false;
        }
    const QByteArray json = Document.ToJson();
    QSaveFile file(root.filePath(Place.Path()));
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit()) {
        Error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

void TFleetStore::Touch(const TFleetPlace& Place, const QDateTime& When) {
    std::lock_guard<std::mutex> lock(d->Lock);
    d->Touched[Place.Key()] = When;
}

bool TFleetStore::Commit(const QString& Message, QString& Rev, QString& Error) {
    std::lock_guard<std::mutex> lock(d->Lock);
    if (!d->Repo) {
        Error = QStringLiteral("no store is open");
        return false;
    }
    if (!d->WriteIndexFile(Error))
        return false;
    TIndex index;
    char pattern[] = "*";
    char* patterns[] = {pattern};
    const git_strarray all = {patterns, 1};
    git_oid treeId;
    git_oid commitId;
    if (git_repository_index(&index, d->Repo) != 0 ||
        git_index_add_all(index.get(), &all, 0, nullptr, nullptr) != 0 ||
        git_index_update_all(index.get(), &all, nullptr, nullptr) != 0 || git_index_write(index.get()) != 0 ||
        git_index_write_tree(&treeId, index.get()) != 0) {
        Error = GitError(QStringLiteral("cannot add the documents to %1").arg(d->Dir));
        return false;
    }
    TTree tree;
    TSignature author;
    TCommit parent;
    TObject head;
    const bool hasParent = git_revparse_single(&head, d->Repo, "HEAD^{commit}") == 0;
    if (hasParent)
        git_commit_lookup(&parent, d->Repo, git_object_id(head.get()));
    const git_commit* parents[] = {parent.get()};
    if (git_tree_lookup(&tree, d->Repo, &treeId) != 0 ||
        git_signature_now(&author, kAuthor, kAuthorMail) != 0 ||
        git_commit_create(&commitId, d->Repo, "HEAD", author.get(), author.get(), "UTF-8",
                          Message.toUtf8().constData(), tree.get(), parent ? 1 : 0, parents) != 0) {
        Error = GitError(QStringLiteral("cannot commit to %1").arg(d->Dir));
        return false;
    }
    char text[GIT_OID_HEXSZ + 1] = {};
    git_oid_tostr(text, sizeof text, &commitId);
    Rev = QString::fromLatin1(text);
    return true;
}

std::vector<TFleetDrift> TFleetStore::Changes(const QString& Since, QString& Error) const {
    std::vector<TFleetDrift> drifts;
    std::lock_guard<std::mutex> lock(d->Lock);
    TTree head;
    if (!d->Repo || !d->TreeOf(QStringLiteral("HEAD"), head))
        return drifts; // nothing backed up yet
    TTree base;
    if (Since.isEmpty())
        d->TreeOf(QStringLiteral("HEAD~1"), base); // the first commit: everything is new
    else if (!d->TreeAt(Since, base, Error))
        return drifts;
    TDiff diff;
    if (git_diff_tree_to_tree(&diff, d->Repo, base.get(), head.get(), nullptr) != 0) {
        Error = GitError(QStringLiteral("cannot compare the store's commits"));
        return drifts;
    }
    // Per place: the document that was and the one that is.
    struct TSides {
        std::optional<TFleetPlace> Was, Is;
        QByteArray WasText, IsText;
    };
    std::map<std::pair<QString, int>, TSides> places;
    for (size_t i = 0; i < git_diff_num_deltas(diff.get()); ++i) {
        const git_diff_delta* delta = git_diff_get_delta(diff.get(), i);
        if (delta->status != GIT_DELTA_ADDED) {
            if (auto p = TFleetPlace::FromPath(QString::fromUtf8(delta->old_file.path))) {
                TSides& s = places[{p->Line, p->Address}];
                s.Was = p;
                s.WasText = BlobText(d->Repo, &delta->old_file.id);
            }
        }
        if (delta->status != GIT_DELTA_DELETED) {
            if (auto p = TFleetPlace::FromPath(QString::fromUtf8(delta->new_file.path))) {
                TSides& s = places[{p->Line, p->Address}];
                s.Is = p;
                s.IsText = BlobText(d->Repo, &delta->new_file.id);
            }
        }
    }
    for (auto& [key, s] : places) {
        TFleetDrift drift;
        if (!s.Is) {
            drift.Kind = TFleetDrift::TKind::Removed;
            drift.Place = *s.Was;
        } else if (!s.Was) {
            drift.Kind = TFleetDrift::TKind::Added;
            drift.Place = *s.Is;
        } else {
            drift.Place = *s.Is;
            const bool replaced = s.Was->Model != s.Is->Model || s.Was->Serial != s.Is->Serial;
            drift.Kind = replaced ? TFleetDrift::TKind::Replaced : TFleetDrift::TKind::Changed;
            if (replaced)
                drift.Before = s.Was;
            const auto was = DocumentOf(s.WasText);
            const auto is = DocumentOf(s.IsText);
            if (was && is && was->TypeCode == is->TypeCode)
                drift.Changes = CompareDocuments(*was, *is);
            // The same device with the same settings: only what it reports of itself changed.
            if (!replaced && drift.Changes.empty())
                continue;
        }
        drifts.push_back(std::move(drift));
    }
    return drifts;
}

std::optional<TConfigDocument> TFleetStore::Last(const QString& Line, int Address, const QString& Rev) const {
    QString name;
    QByteArray text;
    if (!d->FindAt(Rev, Line, Address, name, text))
        return std::nullopt;
    return DocumentOf(text);
}

std::optional<TFleetPlace> TFleetStore::PlaceAt(const QString& Line, int Address, const QString& Rev) const {
    QString name;
    QByteArray text;
    if (!d->FindAt(Rev, Line, Address, name, text))
        return std::nullopt;
    return TFleetPlace::FromPath(name);
}

bool TFleetStore::Resolve(const QString& Rev, QString& Error) const {
    std::lock_guard<std::mutex> lock(d->Lock);
    TTree tree;
    return d->Repo && d->TreeAt(Rev, tree, Error);
}

std::optional<std::pair<QString, TFleetPlace>> TFleetStore::Before(const QString& Line, int Address) const {
    std::lock_guard<std::mutex> lock(d->Lock);
    TTree head;
    QString name;
    QByteArray text;
    if (!d->Repo || !d->TreeOf(QStringLiteral("HEAD"), head) ||
        !d->Find(head.get(), Line, Address, name, text))
        return std::nullopt;
    const auto now = TFleetPlace::FromPath(name);
    TWalk walk;
    git_oid id;
    if (!now || git_revwalk_new(&walk, d->Repo) != 0 || git_revwalk_push_head(walk.get()) != 0)
        return std::nullopt;
    git_revwalk_sorting(walk.get(), GIT_SORT_TIME);
    while (git_revwalk_next(&id, walk.get()) == 0) {
        TCommit commit;
        TTree tree;
        if (git_commit_lookup(&commit, d->Repo, &id) != 0 || git_commit_tree(&tree, commit.get()) != 0)
            continue;
        if (!d->Find(tree.get(), Line, Address, name, text))
            continue;
        const auto then = TFleetPlace::FromPath(name);
        if (then && (then->Serial != now->Serial || then->Model != now->Model)) {
            char hex[GIT_OID_HEXSZ + 1] = {};
            git_oid_tostr(hex, sizeof hex, &id);
            return std::make_pair(QString::fromLatin1(hex).left(10), *then);
        }
    }
    return std::nullopt;
}

QDateTime TFleetStore::LastCommitTime() const {
    std::lock_guard<std::mutex> lock(d->Lock);
    TObject object;
    if (!d->Repo || git_revparse_single(&object, d->Repo, "HEAD^{commit}") != 0)
        return {};
    return QDateTime::fromSecsSinceEpoch(git_commit_time(reinterpret_cast<git_commit*>(object.get())),
                                         Qt::UTC);
}

std::vector<TFleetEntry> TFleetStore::Places(QString& Error) const {
    std::vector<TFleetEntry> entries;
    const std::vector<TFleetDrift> drift = Changes(QString(), Error);
    if (!Error.isEmpty())
        return entries;
    std::lock_guard<std::mutex> lock(d->Lock);
    TTree head;
    if (!d->Repo || !d->TreeOf(QStringLiteral("HEAD"), head))
        return entries;
    QJsonObject last;
    TEntry index;
    if (git_tree_entry_bypath(&index, head.get(), kIndexFile.toUtf8().constData()) == 0)
        last = QJsonDocument::fromJson(BlobText(d->Repo, git_tree_entry_id(index.get())))
                   .object()
                   .value(QStringLiteral("lastBackup"))
                   .toObject();
    for (size_t i = 0; i < git_tree_entrycount(head.get()); ++i) {
        const git_tree_entry* line = git_tree_entry_byindex(head.get(), i);
        TTree folder;
        if (git_tree_entry_type(line) != GIT_OBJECT_TREE ||
            git_tree_lookup(&folder, d->Repo, git_tree_entry_id(line)) != 0)
            continue;
        const QString lineName = QString::fromUtf8(git_tree_entry_name(line));
        for (size_t j = 0; j < git_tree_entrycount(folder.get()); ++j) {
            const auto place = TFleetPlace::FromPath(
                lineName + QLatin1Char('/') +
                QString::fromUtf8(git_tree_entry_name(git_tree_entry_byindex(folder.get(), j))));
            if (!place)
                continue;
            TFleetEntry e;
            e.Place = *place;
            e.LastBackup = QDateTime::fromString(last.value(place->Key()).toString(), Qt::ISODate);
            e.Drift = std::any_of(drift.begin(), drift.end(), [&](const TFleetDrift& f) {
                return f.Place.Key() == place->Key() && f.Kind != TFleetDrift::TKind::Added;
            });
            entries.push_back(e);
        }
    }
    std::sort(entries.begin(), entries.end(), [](const TFleetEntry& a, const TFleetEntry& b) {
        return std::pair(a.Place.Line, a.Place.Address) < std::pair(b.Place.Line, b.Place.Address);
    });
    return entries;
}

TFleetLineResult BackupDevices(TAccessPoint& AP, const QString& LineName, TTransferProtocol Protocol,
                               const std::vector<int>& Addresses, TFleetStore& Store,
                               const std::atomic<bool>* Stop, const std::function<void()>& Asked) {
    TFleetLineResult result;
    result.Line = LineName;
    struct TTell {
        const std::function<void()>& Asked;
        ~TTell() {
            if (Asked)
                Asked();
        }
    };
    for (const int address : Addresses) {
        if (Stop && Stop->load()) {
            result.Stopped = true;
            break;
        }
        const TTell tell{Asked};
        const auto known = Store.PlaceAt(LineName, address);
        const QString where = known ? known->Text() : QStringLiteral("%1/%2").arg(LineName).arg(address);
        TNerixModule probe;
        probe.SetTransferProtocol(Protocol);
        probe.SetAP(&AP);
        probe.SetAddress(quint8(address));
        quint32 typeWord = 0;
        if (!probe.ReadProperty(spTypeCode, 0, typeWord)) {
            // An address nobody ever answered at is only searched; a known device is missed.
            if (known)
                result.Missed.push_back({where, QStringLiteral("no answer")});
            continue;
        }
        const quint16 type = quint16(typeWord & 0xFFFF);
        TModuleCreation made = CreateModuleForType(type);
        if (!made.Module) {
            result.Missed.push_back(
                {where, QStringLiteral("type %1 has no model in this build: %2").arg(type).arg(made.Why)});
            continue;
        }
        made.Module->SetAP(&AP);
        made.Module->SetAddress(quint8(address));
        made.Module->SetTransferProtocol(Protocol);
        TConfigEngine engine(*made.Module);
        QString error;
        auto document = engine.Backup(error);
        if (!document) {
            result.Missed.push_back({where, error});
            continue;
        }
        if (document->FirmwareWord)
            document->FirmwareVersion = FirmwareVersionText(*document->FirmwareWord);
        TFleetPlace place{LineName, address, document->Model, document->SerialNumber};
        if (place.Model.isEmpty())
            place.Model =
                ModelNameOf(type).isEmpty() ? QStringLiteral("type%1").arg(type) : ModelNameOf(type);
        bool changed = false;
        if (!Store.Write(place, *document, changed, error)) {
            result.Missed.push_back({place.Text(), error});
            continue;
        }
        Store.Touch(place, QDateTime::currentDateTimeUtc());
        result.BackedUp.push_back(place);
        if (changed)
            result.Changed.push_back(place);
    }
    return result;
}

TFleetRestoreResult RestoreDevice(TAccessPoint& AP, TTransferProtocol Protocol, int Address,
                                  const TConfigDocument& Document, const TRestoreOptions& Options,
                                  const std::function<void(int, int, const QString&)>& OnProgress) {
    TFleetRestoreResult result;
    TNerixModule probe;
    probe.SetTransferProtocol(Protocol);
    probe.SetAP(&AP);
    probe.SetAddress(quint8(Address));
    quint32 typeWord = 0;
    if (!probe.ReadProperty(spTypeCode, 0, typeWord)) {
        result.Error = QStringLiteral("no answer: %1").arg(AP.LastError());
        return result;
    }
    const quint16 type = quint16(typeWord & 0xFFFF);
    // A device of another model takes nothing of the stored one.
    if (const QString mismatch = TConfigEngine::TypeMismatch(Document, type); !mismatch.isEmpty()) {
        result.Error = mismatch;
        return result;
    }
    TModuleCreation made = CreateModuleForType(type);
    if (!made.Module) {
        const QString name = ModelNameOf(type);
        result.Error = QStringLiteral("%1 has no model in this build: %2")
                           .arg(name.isEmpty() ? QStringLiteral("type %1").arg(type) : name, made.Why);
        return result;
    }
    made.Module->SetAP(&AP);
    made.Module->SetAddress(quint8(Address));
    made.Module->SetTransferProtocol(Protocol);
    TConfigEngine engine(*made.Module);
    if (OnProgress)
        engine.OnProgress = OnProgress;
    result.Report = engine.Restore(Document, Options);
    if (!result.Report.Ok)
        result.Error =
            result.Report.Error.isEmpty() ? QStringLiteral("the restore stopped") : result.Report.Error;
    return result;
}

TFleetLineResult BackupLine(const TFleetLine& Line, TFleetStore& Store, const std::atomic<bool>* Stop,
                            const std::function<void()>& Asked) {
    TLine line(Line.Options);
    // No window runs on this thread: an exchange waits for its answer in one piece.
    line.Bus().SetOwnThread(true);
    if (!line.Open()) {
        TFleetLineResult result;
        result.Line = Line.Name;
        result.LineError = line.OpenError();
        for (const int address : Line.Addresses) {
            if (const auto known = Store.PlaceAt(Line.Name, address))
                result.Missed.push_back({known->Text(), result.LineError});
            if (Asked)
                Asked();
        }
        return result;
    }
    TFleetLineResult result =
        BackupDevices(*line.AP(), Line.Name, Line.Protocol, Line.Addresses, Store, Stop, Asked);
    line.Close();
    return result;
}

QString FleetCommitMessage(const std::vector<TFleetLineResult>& Results) {
    int backedUp = 0;
    int changed = 0;
    int missed = 0;
    QStringList details;
    for (const TFleetLineResult& r : Results) {
        backedUp += int(r.BackedUp.size());
        changed += int(r.Changed.size());
        missed += int(r.Missed.size());
        if (!r.LineError.isEmpty())
            details << QStringLiteral("line %1: %2").arg(r.Line, r.LineError);
        for (const TFleetPlace& p : r.Changed)
            details << QStringLiteral("changed: %1").arg(p.Text());
        for (const auto& [where, why] : r.Missed)
            details << QStringLiteral("unreachable: %1: %2").arg(where, why);
    }
    QString message = QStringLiteral("fleet backup: %1 devices backed up, %2 changed, %3 unreachable\n")
                          .arg(backedUp)
                          .arg(changed)
                          .arg(missed);
    if (!details.isEmpty())
        message += QLatin1Char('\n') + details.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return message;
}
