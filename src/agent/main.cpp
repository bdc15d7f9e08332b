// dovuvavarovod-agent: watches every line of a plant at once (see data/agent/dovuvavarovod-agent.yaml).
#include "agent/AgentConfig.h"
#include "agent/AgentDaemon.h"
#include "agent/AgentSignals.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char* const kUsage =
    "usage: dovuvavarovod-agent --config FILE [--check]\n"
    "       dovuvavarovod-agent --help | --version\n"
    "\n"
    "Watches the lines of a plant named in FILE: finds their devices, polls them and reports to\n"
    "MQTT, metrics and the inventory database. Runs until SIGTERM or SIGINT; SIGHUP reads FILE\n"
    "again (a file that does not pass is logged and the running configuration kept); SIGUSR1\n"
    "backs every line up into the configuration store of its backup: section now.\n"
    "\n"
    "  --config FILE  the configuration (an explained example: dovuvavarovod-agent.yaml in\n"
    "                 /usr/share/doc/dovuvavarovod/examples)\n"
    "  --check        check FILE and exit: 0 when it passes, 2 with the reason when not\n"
    "  --help         this text\n"
    "  --version      the program's version\n"
    "\n"
    "Exit status: 0 stopped by a signal or the file passed --check, 1 could not start,\n"
    "2 bad arguments or a bad configuration file.\n";

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dovuvavarovod-agent"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    QString file;
    bool check = false;
    auto usageError = [&](const QString& Text) {
        err << "dovuvavarovod-agent: " << Text << "\nTry 'dovuvavarovod-agent --help'." << Qt::endl;
        return kExitUsage;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << kUsage << Qt::flush;
            return kExitOk;
        }
        if (a == QLatin1String("--version")) {
            out << "dovuvavarovod-agent " << DVV_VERSION << Qt::endl;
            return kExitOk;
        }
        if (a == QLatin1String("--check")) {
            check = true;
        } else if (a == QLatin1String("--config")) {
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("--config needs a file"));
            file = args[++i];
        } else if (a.startsWith(QLatin1String("--config="))) {
            file = a.mid(9);
        } else {
            return usageError(QStringLiteral("unknown argument \"%1\"").arg(a));
        }
    }
    if (file.isEmpty())
        return usageError(QStringLiteral("--config FILE is required"));

    TAgentConfig config;
    QString error;
    if (!LoadAgentConfig(file, config, error)) {
        err << "dovuvavarovod-agent: " << error << Qt::endl;
        return kExitUsage;
    }
    if (check) {
        out << file << ": OK (" << config.Lines.size() << (config.Lines.size() == 1 ? " line" : " lines")
            << ", agent " << config.AgentName << ")" << Qt::endl;
        return kExitOk;
    }

    TAgentSignals stopSignals;
    if (!stopSignals.Ok()) {
        err << "dovuvavarovod-agent: cannot catch the stop and reload signals" << Qt::endl;
        return kExitFailed;
    }
    TAgentDaemon daemon(std::move(config));
    stopSignals.OnStop = [&] { QCoreApplication::quit(); };
    stopSignals.OnReload = [&] { daemon.Reload(); };
    stopSignals.OnBackup = [&] { daemon.BackupNow(); };
    if (!daemon.Start(error)) {
        err << "dovuvavarovod-agent: " << error << Qt::endl;
        return kExitFailed;
    }
    const int code = app.exec();
    daemon.Stop();
    return code == 0 ? kExitOk : kExitFailed;
}
