// dovuvavarovod-agent: watches every line of a plant at once (see data/agent/dovuvavarovod-agent.yaml).
#include "agent/AgentConfig.h"
#include "agent/AgentDaemon.h"
#include "agent/AgentOptions.h"
#include "agent/AgentSignals.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dovuvavarovod-agent"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    const TAgentArguments arguments = ParseAgentArguments(args);
    if (arguments.Help) {
        out << AgentUsage() << Qt::flush;
        return kExitOk;
    }
    if (arguments.Version) {
        out << "dovuvavarovod-agent " << DVV_VERSION << Qt::endl;
        return kExitOk;
    }
    if (!arguments.Error.isEmpty()) {
        err << "dovuvavarovod-agent: " << arguments.Error << "\nTry 'dovuvavarovod-agent --help'."
            << Qt::endl;
        return kExitUsage;
    }
    const QString& file = arguments.Config;
    const bool check = arguments.Check;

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
