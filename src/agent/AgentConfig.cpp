#include "agent/AgentConfig.h"

#include "bus/BaudRate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <QUrl>

#include <yaml-cpp/yaml.h>

#include <set>

// yaml-cpp reports a broken document by throwing; every call into it stays in this file, and every
// throw ends here as an error text naming the file and line. Past the parse, the nodes are only
// walked (IsMap, Scalar, Mark), which does not throw.

namespace {

// Thrown inside this file only: the first problem found, already worded. Caught by
// ParseAgentConfig.
struct TConfigError {
    QString Text;
};

int Distance(const QString& A, const QString& B) {
    std::vector<int> row(B.size() + 1);
    for (int j = 0; j <= B.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= A.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= B.size(); ++j) {
            const int up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (A[i - 1] == B[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[B.size()];
}

class TReader {
public:
    explicit TReader(QString Name) : FName(std::move(Name)) {}

    [[noreturn]] void Fail(const YAML::Node& Where, const QString& Key, const QString& Text) const {
        const int line = Where.Mark().is_null() ? 0 : Where.Mark().line + 1;
        QString where = FName;
        if (line > 0)
            where += QLatin1Char(':') + QString::number(line);
        throw TConfigError{Key.isEmpty() ? QStringLiteral("%1: %2").arg(where, Text)
                                         : QStringLiteral("%1: %2: %3").arg(where, Key, Text)};
    }

    // The keys of a map, each checked against Known: an unknown or repeated key is refused, so a typo
    // never passes as a key left at its default.
    void CheckKeys(const YAML::Node& Map, const QString& Path, const QStringList& Known) const {
        if (!Map.IsMap())
            Fail(Map, Path,
                 QStringLiteral("must be a map of keys (%1)").arg(Known.join(QStringLiteral(", "))));
        QSet<QString> seen;
        for (auto it = Map.begin(); it != Map.end(); ++it) {
            const YAML::Node key = it->first;
            const QString name = key.IsScalar() ? QString::fromStdString(key.Scalar()) : QString();
            const QString where = Join(Path, name);
            if (!key.IsScalar())
                Fail(key, Path, QStringLiteral("a key must be a plain word"));
            if (!Known.contains(name)) {
                QString best;
                int bestDistance = 3;
                for (const QString& k : Known) {
                    const int d = Distance(name, k);
                    if (d < bestDistance) {
                        best = k;
                        bestDistance = d;
                    }
                }
                const QString hint =
                    best.isEmpty() ? QStringLiteral(" (known: %1)").arg(Known.join(QStringLiteral(", ")))
                                   : QStringLiteral(" (did you mean '%1'?)").arg(best);
                Fail(key, Path, QStringLiteral("unknown key '%1'%2").arg(name, hint));
            }
            if (seen.contains(name))
                Fail(key, where, QStringLiteral("given twice"));
            seen.insert(name);
        }
    }

    static QString Join(const QString& Path, const QString& Key) {
        return Path.isEmpty() ? Key : Path + QLatin1Char('.') + Key;
    }

    QString Text(const YAML::Node& Node, const QString& Key) const {
        if (!Node.IsScalar())
            Fail(Node, Key, QStringLiteral("must be a single value"));
        return QString::fromStdString(Node.Scalar());
    }

    QString NonEmpty(const YAML::Node& Node, const QString& Key) const {
        const QString t = Text(Node, Key).trimmed();
        if (t.isEmpty())
            Fail(Node, Key, QStringLiteral("must not be empty"));
        return t;
    }

    int Integer(const YAML::Node& Node, const QString& Key, int Lo, int Hi, const QString& Unit = {}) const {
        const QString t = Text(Node, Key).trimmed();
        bool ok = false;
        const qlonglong v = QLocale::c().toLongLong(t, &ok);
        const QString range = QStringLiteral("%1..%2%3").arg(Lo).arg(Hi).arg(Unit);
        if (!ok)
            Fail(Node, Key, QStringLiteral("\"%1\" is not a whole number (%2)").arg(t, range));
        if (v < Lo || v > Hi)
            Fail(Node, Key, QStringLiteral("%1 is out of range (%2)").arg(t, range));
        return int(v);
    }

    bool Boolean(const YAML::Node& Node, const QString& Key) const {
        const QString t = Text(Node, Key).trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("on"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("no") || t == QLatin1String("off"))
            return false;
        Fail(Node, Key, QStringLiteral("\"%1\" is not true or false").arg(Text(Node, Key)));
    }

    // "HOST:PORT", "[::1]:PORT".
    void HostPort(const YAML::Node& Node, const QString& Key, QString& Host, quint16& Port) const {
        const QString t = NonEmpty(Node, Key);
        static const QRegularExpression form(
            QStringLiteral(R"(^(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9_.-]+):(\d{1,5})$)"));
        const auto m = form.match(t);
        if (!m.hasMatch())
            Fail(Node, Key, QStringLiteral("\"%1\" is not HOST:PORT").arg(t));
        const int port = m.captured(2).toInt();
        if (port < 1 || port > 65535)
            Fail(Node, Key, QStringLiteral("port %1 is out of range (1..65535)").arg(m.captured(2)));
        Host = m.captured(1);
        if (Host.startsWith(QLatin1Char('[')))
            Host = Host.mid(1, Host.size() - 2);
        Port = quint16(port);
    }

    void ReadableFile(const YAML::Node& Node, const QString& Key, const QString& Path) const {
        QFile f(Path);
        if (!QFileInfo(Path).isFile())
            Fail(Node, Key, QStringLiteral("%1: no such file").arg(Path));
        if (!f.open(QIODevice::ReadOnly))
            Fail(Node, Key, QStringLiteral("%1 cannot be read: %2").arg(Path, f.errorString()));
    }

private:
    QString FName;
};

const QRegularExpression& NamePattern() {
    static const QRegularExpression p(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return p;
}

QString SpeedList() {
    QStringList speeds;
    for (int r = br110; r < kBaudRateCount; ++r)
        speeds << QString::number(BaudRateBits(TBaudRate(r)));
    return speeds.join(QStringLiteral(", "));
}

// "1-32,40": numbers and ranges, each address once.
std::vector<int> Addresses(const TReader& R, const YAML::Node& Node, const QString& Key) {
    const QString t = R.NonEmpty(Node, Key);
    std::vector<int> out;
    std::set<int> seen;
    auto number = [&](const QString& part) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok);
        if (!ok)
            R.Fail(Node, Key, QStringLiteral("\"%1\" is not an address (1..255)").arg(part.trimmed()));
        if (v < 1 || v > 255)
            R.Fail(Node, Key, QStringLiteral("address %1 is out of range (1..255)").arg(v));
        return v;
    };
    for (const QString& part : t.split(QLatin1Char(','))) {
        if (part.trimmed().isEmpty())
            R.Fail(Node, Key, QStringLiteral("\"%1\" has an empty item").arg(t));
        const QStringList ends = part.split(QLatin1Char('-'));
        if (ends.size() > 2)
            R.Fail(Node, Key,
                   QStringLiteral("\"%1\" is not an address or a range FROM-TO").arg(part.trimmed()));
        const int from = number(ends.first());
        const int to = ends.size() == 2 ? number(ends.last()) : from;
        if (to < from)
            R.Fail(Node, Key, QStringLiteral("range %1 runs backwards").arg(part.trimmed()));
        for (int a = from; a <= to; ++a) {
            if (!seen.insert(a).second)
                R.Fail(Node, Key, QStringLiteral("address %1 is given twice").arg(a));
            out.push_back(a);
        }
    }
    return out;
}

TAgentLineConfig Line(const TReader& R, const YAML::Node& Node, const QString& Path) {
    R.CheckKeys(Node, Path,
                {QStringLiteral("name"), QStringLiteral("port"), QStringLiteral("tcp"), QStringLiteral("udp"),
                 QStringLiteral("mbap"), QStringLiteral("speed"), QStringLiteral("protocol"),
                 QStringLiteral("timeout_ms"), QStringLiteral("tries"), QStringLiteral("pause_ms"),
                 QStringLiteral("addresses"), QStringLiteral("poll_ms"), QStringLiteral("search_every_min"),
                 QStringLiteral("auto_restore")});
    auto key = [&](const char* k) { return TReader::Join(Path, QLatin1String(k)); };
    TAgentLineConfig c;
    if (!Node["name"])
        R.Fail(Node, Path, QStringLiteral("a line needs a name"));
    c.Name = R.NonEmpty(Node["name"], key("name"));
    if (!NamePattern().match(c.Name).hasMatch())
        R.Fail(Node["name"], key("name"),
               QStringLiteral("\"%1\" may hold only letters, digits, '_' and '-' (it goes into topics)")
                   .arg(c.Name));

    const int ways = int(bool(Node["port"])) + int(bool(Node["tcp"])) + int(bool(Node["udp"]));
    if (ways != 1)
        R.Fail(Node, Path,
               ways == 0 ? QStringLiteral("a line needs one of port, tcp or udp")
                         : QStringLiteral("a line has exactly one of port, tcp or udp"));
    if (Node["port"])
        c.Port = R.NonEmpty(Node["port"], key("port"));
    if (Node["tcp"])
        R.HostPort(Node["tcp"], key("tcp"), c.TcpHost, c.TcpPort);
    if (Node["udp"])
        R.HostPort(Node["udp"], key("udp"), c.UdpHost, c.UdpPort);

    if (Node["protocol"]) {
        const QString p = R.Text(Node["protocol"], key("protocol")).trimmed().toLower();
        if (p == QLatin1String("nerix"))
            c.Protocol = tpNerix;
        else if (p == QLatin1String("modbus"))
            c.Protocol = tpModbus;
        else
            R.Fail(Node["protocol"], key("protocol"),
                   QStringLiteral("\"%1\" is not nerix or modbus")
                       .arg(R.Text(Node["protocol"], key("protocol"))));
    }
    if (Node["mbap"]) {
        c.Mbap = R.Boolean(Node["mbap"], key("mbap"));
        if (c.Mbap && c.TcpHost.isEmpty())
            R.Fail(Node["mbap"], key("mbap"), QStringLiteral("Modbus TCP framing needs a tcp line"));
        if (c.Mbap && c.Protocol != tpModbus)
            R.Fail(Node["mbap"], key("mbap"), QStringLiteral("Modbus TCP framing needs protocol: modbus"));
    }
    if (Node["speed"]) {
        const QString t = R.Text(Node["speed"], key("speed")).trimmed();
        bool ok = false;
        const uint bits = t.toUInt(&ok);
        if (!ok || BaudRateOfBits(bits) == brCustom)
            R.Fail(Node["speed"], key("speed"),
                   QStringLiteral("%1 is not a line speed (%2)").arg(t, SpeedList()));
        c.Speed = bits;
    }
    if (Node["timeout_ms"])
        c.TimeoutMs = R.Integer(Node["timeout_ms"], key("timeout_ms"), 10, 10000, QStringLiteral(" ms"));
    if (Node["tries"])
        c.Tries = R.Integer(Node["tries"], key("tries"), 1, 10);
    if (Node["pause_ms"])
        c.PauseMs = R.Integer(Node["pause_ms"], key("pause_ms"), 0, 10000, QStringLiteral(" ms"));
    if (!Node["addresses"])
        R.Fail(Node, Path, QStringLiteral("a line needs addresses (\"1-32\", \"1,3,5-7\")"));
    c.Addresses = Addresses(R, Node["addresses"], key("addresses"));
    if (Node["poll_ms"])
        c.PollMs = R.Integer(Node["poll_ms"], key("poll_ms"), 50, 3600000, QStringLiteral(" ms"));
    if (Node["search_every_min"])
        c.SearchEveryMin =
            R.Integer(Node["search_every_min"], key("search_every_min"), 0, 10080, QStringLiteral(" min"));
    if (Node["auto_restore"])
        c.AutoRestore = R.Boolean(Node["auto_restore"], key("auto_restore"));
    return c;
}

void Mqtt(const TReader& R, const YAML::Node& Node, TAgentMqttConfig& M) {
    R.CheckKeys(Node, QStringLiteral("mqtt"),
                {QStringLiteral("url"), QStringLiteral("prefix"), QStringLiteral("client_id"),
                 QStringLiteral("user"), QStringLiteral("password_file"), QStringLiteral("ca_file")});
    if (!Node["url"])
        R.Fail(Node, QStringLiteral("mqtt"), QStringLiteral("needs url (\"mqtt://HOST:PORT\")"));
    M.Url = R.NonEmpty(Node["url"], QStringLiteral("mqtt.url"));
    const QUrl url(M.Url, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("mqtt") && scheme != QLatin1String("mqtts")) ||
        url.host().isEmpty())
        R.Fail(Node["url"], QStringLiteral("mqtt.url"),
               QStringLiteral("\"%1\" is not mqtt://HOST[:PORT] or mqtts://HOST[:PORT]").arg(M.Url));
    if (!url.userInfo().isEmpty())
        R.Fail(
            Node["url"], QStringLiteral("mqtt.url"),
            QStringLiteral("give the user as mqtt.user and the password in password_file, not in the URL"));
    if (!url.path().isEmpty() && url.path() != QLatin1String("/"))
        R.Fail(Node["url"], QStringLiteral("mqtt.url"),
               QStringLiteral("\"%1\" has a path; a broker URL has none").arg(M.Url));
    M.Tls = scheme == QLatin1String("mqtts");
    M.Host = url.host();
    M.Port = quint16(url.port(M.Tls ? 8883 : 1883));
    if (Node["prefix"]) {
        M.Prefix = R.NonEmpty(Node["prefix"], QStringLiteral("mqtt.prefix"));
        if (M.Prefix.contains(QLatin1Char('+')) || M.Prefix.contains(QLatin1Char('#')) ||
            M.Prefix.startsWith(QLatin1Char('/')) || M.Prefix.endsWith(QLatin1Char('/')) ||
            M.Prefix.contains(QLatin1String("//")))
            R.Fail(Node["prefix"], QStringLiteral("mqtt.prefix"),
                   QStringLiteral("\"%1\" is not a topic prefix (no + or #, no empty level)").arg(M.Prefix));
    }
    if (Node["client_id"])
        M.ClientId = R.NonEmpty(Node["client_id"], QStringLiteral("mqtt.client_id"));
    if (Node["user"])
        M.User = R.NonEmpty(Node["user"], QStringLiteral("mqtt.user"));
    if (Node["password_file"]) {
        M.PasswordFile = R.NonEmpty(Node["password_file"], QStringLiteral("mqtt.password_file"));
        R.ReadableFile(Node["password_file"], QStringLiteral("mqtt.password_file"), M.PasswordFile);
        if (M.User.isEmpty())
            R.Fail(Node["password_file"], QStringLiteral("mqtt.password_file"),
                   QStringLiteral("a password needs mqtt.user"));
    }
    if (Node["ca_file"]) {
        M.CaFile = R.NonEmpty(Node["ca_file"], QStringLiteral("mqtt.ca_file"));
        if (!M.Tls)
            R.Fail(Node["ca_file"], QStringLiteral("mqtt.ca_file"),
                   QStringLiteral("a CA file needs an mqtts:// URL"));
        R.ReadableFile(Node["ca_file"], QStringLiteral("mqtt.ca_file"), M.CaFile);
    }
}

void Inventory(const TReader& R, const YAML::Node& Node, QString& Out) {
    const QString key = QStringLiteral("inventory");
    Out = R.NonEmpty(Node, key);
    if (Out.startsWith(QLatin1String("sqlite:"))) {
        const QString path = Out.mid(7);
        if (path.isEmpty())
            R.Fail(Node, key,
                   QStringLiteral(
                       "sqlite: needs the database file's path (\"sqlite:/var/lib/…/inventory.db\")"));
        return;
    }
    const QUrl url(Out, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("postgresql") || scheme == QLatin1String("postgres")) && url.isValid()) {
        if (url.host().isEmpty())
            R.Fail(Node, key,
                   QStringLiteral("a PostgreSQL URL needs a host (postgresql://USER:PASSWORD@HOST:PORT/DB)"));
        if (url.path().size() < 2)
            R.Fail(Node, key,
                   QStringLiteral("a PostgreSQL URL needs the database name (postgresql://…@HOST:PORT/DB)"));
        return;
    }
    R.Fail(
        Node, key,
        QStringLiteral("\"%1\" is neither sqlite:PATH nor postgresql://USER:PASSWORD@HOST:PORT/DB").arg(Out));
}

void Backup(const TReader& R, const YAML::Node& Node, TAgentBackupConfig& B) {
    R.CheckKeys(Node, QStringLiteral("backup"),
                {QStringLiteral("every"), QStringLiteral("at"), QStringLiteral("store")});
    if (!Node["store"])
        R.Fail(Node, QStringLiteral("backup"),
               QStringLiteral("needs store (the folder of the configuration store)"));
    B.Store = R.NonEmpty(Node["store"], QStringLiteral("backup.store"));
    if (Node["every"]) {
        const YAML::Node n = Node["every"];
        const QString t = R.NonEmpty(n, QStringLiteral("backup.every"));
        static const QRegularExpression form(QStringLiteral("^(\\d{1,4})([hd])$"));
        const auto m = form.match(t);
        if (!m.hasMatch())
            R.Fail(n, QStringLiteral("backup.every"),
                   QStringLiteral("\"%1\" is not a period like 12h or 7d").arg(t));
        const int hours = m.captured(1).toInt() * (m.captured(2) == QLatin1String("d") ? 24 : 1);
        if (hours < 1 || hours > 24 * 90)
            R.Fail(n, QStringLiteral("backup.every"), QStringLiteral("%1 is out of range (1h..90d)").arg(t));
        B.EveryHours = hours;
    }
    if (Node["at"]) {
        const YAML::Node n = Node["at"];
        // YAML 1.1 reads an unquoted 02:00 as a sexagesimal number; yaml-cpp keeps the text, so
        // both spellings arrive here as "02:00".
        const QString t = R.NonEmpty(n, QStringLiteral("backup.at"));
        static const QRegularExpression form(QStringLiteral("^([01]?\\d|2[0-3]):([0-5]\\d)$"));
        if (!form.match(t).hasMatch())
            R.Fail(n, QStringLiteral("backup.at"),
                   QStringLiteral("\"%1\" is not a time of day HH:MM").arg(t));
        B.At = t;
    }
}

// A writable pattern: LINE/ADDRESS/CHANNEL, each part a word with * and ?.
void Writable(const TReader& R, const YAML::Node& Node, const std::vector<TAgentLineConfig>& Lines,
              QStringList& Out) {
    if (!Node.IsSequence())
        R.Fail(Node, QStringLiteral("writable"),
               QStringLiteral("must be a list of LINE/ADDRESS/CHANNEL patterns"));
    static const QRegularExpression part(QStringLiteral("^[A-Za-z0-9_*?-]+$"));
    for (std::size_t i = 0; i < Node.size(); ++i) {
        const QString key = QStringLiteral("writable[%1]").arg(i);
        const QString p = R.NonEmpty(Node[i], key);
        const QStringList parts = p.split(QLatin1Char('/'));
        if (parts.size() != 3 || !std::all_of(parts.begin(), parts.end(),
                                              [](const QString& s) { return part.match(s).hasMatch(); }))
            R.Fail(Node[i], key, QStringLiteral("\"%1\" is not LINE/ADDRESS/CHANNEL (with * and ?)").arg(p));
        const QString& line = parts[0];
        if (!line.contains(QLatin1Char('*')) && !line.contains(QLatin1Char('?')) &&
            std::none_of(Lines.begin(), Lines.end(),
                         [&](const TAgentLineConfig& l) { return l.Name == line; }))
            R.Fail(Node[i], key, QStringLiteral("\"%1\" names no configured line").arg(line));
        Out << p;
    }
}

void Parse(const TReader& R, const YAML::Node& Root, TAgentConfig& C) {
    if (!Root || Root.IsNull())
        R.Fail(Root, {}, QStringLiteral("the file is empty; it needs at least lines:"));
    R.CheckKeys(Root, {},
                {QStringLiteral("agent"), QStringLiteral("mqtt"), QStringLiteral("metrics"),
                 QStringLiteral("inventory"), QStringLiteral("lines"), QStringLiteral("writable"),
                 QStringLiteral("backup")});
    const QString host = QSysInfo::machineHostName();
    C.AgentName = host.isEmpty() ? QStringLiteral("agent") : host;
    if (const YAML::Node a = Root["agent"]) {
        R.CheckKeys(a, QStringLiteral("agent"), {QStringLiteral("name"), QStringLiteral("state_dir")});
        if (a["name"]) {
            C.AgentName = R.NonEmpty(a["name"], QStringLiteral("agent.name"));
            static const QRegularExpression p(QStringLiteral("^[A-Za-z0-9_.-]+$"));
            if (!p.match(C.AgentName).hasMatch())
                R.Fail(a["name"], QStringLiteral("agent.name"),
                       QStringLiteral("\"%1\" may hold only letters, digits, '.', '_' and '-'")
                           .arg(C.AgentName));
        }
        if (a["state_dir"]) {
            C.StateDir = R.NonEmpty(a["state_dir"], QStringLiteral("agent.state_dir"));
            if (!QDir::isAbsolutePath(C.StateDir))
                R.Fail(a["state_dir"], QStringLiteral("agent.state_dir"),
                       QStringLiteral("\"%1\" is not an absolute path").arg(C.StateDir));
            C.StateDir = QDir::cleanPath(C.StateDir);
        }
    }
    C.Mqtt.ClientId = QStringLiteral("dovuvavarovod-agent-") + host;
    if (const YAML::Node m = Root["mqtt"])
        Mqtt(R, m, C.Mqtt);
    if (const YAML::Node m = Root["metrics"]) {
        R.CheckKeys(m, QStringLiteral("metrics"), {QStringLiteral("listen")});
        if (m["listen"]) {
            // An empty listen turns the metrics off.
            C.MetricsListen = R.Text(m["listen"], QStringLiteral("metrics.listen")).trimmed();
            if (!C.MetricsListen.isEmpty()) {
                QString h;
                quint16 p = 0;
                R.HostPort(m["listen"], QStringLiteral("metrics.listen"), h, p);
            }
        }
    }
    if (const YAML::Node i = Root["inventory"])
        Inventory(R, i, C.Inventory);
    else
        C.Inventory = QStringLiteral("sqlite:") + C.StateDir + QStringLiteral("/inventory.db");

    const YAML::Node lines = Root["lines"];
    if (!lines)
        R.Fail(Root, {}, QStringLiteral("lines: missing; the agent needs at least one line"));
    if (!lines.IsSequence() || lines.size() == 0)
        R.Fail(lines, QStringLiteral("lines"), QStringLiteral("must be a list of at least one line"));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QString path = QStringLiteral("lines[%1]").arg(i);
        TAgentLineConfig l = Line(R, lines[i], path);
        for (const TAgentLineConfig& other : C.Lines) {
            if (other.Name == l.Name)
                R.Fail(lines[i]["name"], path + QStringLiteral(".name"),
                       QStringLiteral("\"%1\" is the name of another line already").arg(l.Name));
            if (!l.Port.isEmpty() && other.Port == l.Port)
                R.Fail(lines[i]["port"], path + QStringLiteral(".port"),
                       QStringLiteral("%1 is line %2's port already").arg(l.Port, other.Name));
        }
        C.Lines.push_back(std::move(l));
    }
    if (const YAML::Node w = Root["writable"])
        Writable(R, w, C.Lines, C.Writable);
    if (const YAML::Node b = Root["backup"])
        Backup(R, b, C.Backup);
}

// A glob of one part: * any run of characters, ? one character.
bool Glob(QStringView Pattern, QStringView Text) {
    qsizetype p = 0, t = 0, star = -1, mark = 0;
    while (t < Text.size()) {
        if (p < Pattern.size() && (Pattern[p] == QLatin1Char('?') || Pattern[p] == Text[t])) {
            ++p;
            ++t;
        } else if (p < Pattern.size() && Pattern[p] == QLatin1Char('*')) {
            star = p++;
            mark = t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < Pattern.size() && Pattern[p] == QLatin1Char('*'))
        ++p;
    return p == Pattern.size();
}

} // namespace

bool ParseAgentConfig(const QByteArray& Yaml, const QString& Name, TAgentConfig& Config, QString& Error) {
    TAgentConfig c;
    c.File = Name;
    const TReader reader(Name);
    try {
        const YAML::Node root = YAML::Load(Yaml.toStdString());
        Parse(reader, root, c);
    } catch (const TConfigError& e) {
        Error = e.Text;
        return false;
    } catch (const YAML::Exception& e) {
        const QString where =
            e.mark.is_null() ? Name : QStringLiteral("%1:%2").arg(Name).arg(e.mark.line + 1);
        Error = QStringLiteral("%1: %2").arg(where, QString::fromStdString(e.msg));
        return false;
    } catch (const std::exception& e) {
        Error = QStringLiteral("%1: %2").arg(Name, QString::fromUtf8(e.what()));
        return false;
    }
    Config = std::move(c);
    Error.clear();
    return true;
}

bool LoadAgentConfig(const QString& Path, TAgentConfig& Config, QString& Error) {
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly)) {
        Error = QStringLiteral("%1: cannot be read: %2").arg(Path, f.errorString());
        return false;
    }
    return ParseAgentConfig(f.readAll(), Path, Config, Error);
}

bool AgentChannelWritable(const TAgentConfig& Config, const QString& Line, int Address,
                          const QString& Channel) {
    const QString address = QString::number(Address);
    for (const QString& pattern : Config.Writable) {
        const QStringList parts = pattern.split(QLatin1Char('/'));
        if (parts.size() == 3 && Glob(parts[0], Line) && Glob(parts[1], address) && Glob(parts[2], Channel))
            return true;
    }
    return false;
}
