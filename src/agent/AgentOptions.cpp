#include "agent/AgentOptions.h"

const std::vector<TProgramOption>& AgentOptions() {
    static const std::vector<TProgramOption> options = {
        {QStringLiteral("config"), QStringLiteral("FILE"),
         QStringLiteral("the configuration (an explained example: dovuvavarovod-agent.yaml in\n"
                        "/usr/share/doc/dovuvavarovod/examples)")},
        {QStringLiteral("check"), QString(),
         QStringLiteral("check FILE and exit: 0 when it passes, 2 with the reason when not")},
        {QStringLiteral("help"), QString(), QStringLiteral("print this text and exit"), QStringLiteral("h")},
        {QStringLiteral("version"), QString(), QStringLiteral("print the program's version and exit")},
    };
    return options;
}

TAgentArguments ParseAgentArguments(const QStringList& Args) {
    TAgentArguments r;
    for (qsizetype i = 0; i < Args.size(); ++i) {
        QString value;
        const bool inlineValue = Args[i].contains(QLatin1Char('='));
        const TProgramOption* o = FindProgramOption(AgentOptions(), Args[i], &value);
        if (!o) {
            r.Error = QStringLiteral("unknown argument \"%1\"").arg(Args[i]);
            return r;
        }
        if (o->Name == QLatin1String("help")) {
            r.Help = true;
            return r;
        }
        if (o->Name == QLatin1String("version")) {
            r.Version = true;
            return r;
        }
        if (o->Name == QLatin1String("check")) {
            r.Check = true;
        } else if (o->Name == QLatin1String("config")) {
            if (!inlineValue) {
                if (i + 1 >= Args.size()) {
                    r.Error = QStringLiteral("--config needs a file");
                    return r;
                }
                value = Args[++i];
            }
            r.Config = value;
        }
    }
    if (r.Config.isEmpty())
        r.Error = QStringLiteral("--config FILE is required");
    return r;
}

QString AgentUsage() {
    return QStringLiteral(
               "usage: dovuvavarovod-agent --config FILE [--check]\n"
               "       dovuvavarovod-agent --help | --version\n"
               "\n"
               "Watches the lines of a plant named in FILE: finds their devices, polls them and reports to\n"
               "MQTT, metrics and the inventory database. Runs until SIGTERM or SIGINT; SIGHUP reads FILE\n"
               "again (a file that does not pass is logged and the running configuration kept); SIGUSR1\n"
               "backs every line up into the configuration store of its backup: section now.\n"
               "\n") +
           ProgramOptionsHelp(AgentOptions()) +
           QStringLiteral(
               "\n"
               "Exit status: 0 stopped by a signal or the file passed --check, 1 could not start,\n"
               "2 bad arguments or a bad configuration file.\n");
}

QString AgentManualPage() {
    TManPage page;
    page.Name = QStringLiteral("dovuvavarovod-agent");
    page.Summary =
        QStringLiteral("plant agent: watches every RS-485 line of a plant and reports its KVD modules");
    page.Synopsis = {
        QStringLiteral(".B dovuvavarovod\\-agent\n\\fB\\-\\-config\\fR \\fIFILE\\fR [\\fB\\-\\-check\\fR]"),
        QStringLiteral(".B dovuvavarovod\\-agent\n\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR")};
    page.Description = QStringLiteral(
        "dovuvavarovod-agent watches the lines of a plant named in FILE at once, each on a thread of its "
        "own: it "
        "finds the devices on each line, polls their values, publishes them over MQTT, serves its health on "
        "a "
        "Prometheus /metrics page and keeps an inventory of every device it has seen (SQLite or PostgreSQL). "
        "With a backup: section it backs the lines' devices up into a git store (as dovuvavarovod-cli fleet "
        "does) on a schedule, reports settings that changed and modules replaced, and with auto_restore "
        "sets a replaced module up from the store.\n\n"
        "It runs until SIGTERM or SIGINT. SIGHUP reads FILE again; a file that does not pass is logged and "
        "the running configuration kept. SIGUSR1 backs every line up now. A bad FILE is refused before "
        "anything starts, naming its line and key.");
    page.Options = AgentOptions();
    page.Sections = {
        {QStringLiteral("EXIT STATUS"),
         QStringLiteral(".TP\n.B 0\n") +
             ManRoff(QStringLiteral("stopped by a signal, or the file passed --check")) +
             QStringLiteral(
                 "\n.TP\n.B 1\ncould not start\n.TP\n.B 2\nbad arguments or a bad configuration file\n")},
        {QStringLiteral("FILES"),
         QStringLiteral(
             ".TP\n.I /etc/dovuvavarovod\\-agent.yaml\nthe configuration the systemd unit starts the "
             "agent with\n.TP\n.I /usr/share/doc/dovuvavarovod/examples/dovuvavarovod\\-agent.yaml\n"
             "the same, explaining every key\n.TP\n.I /var/lib/dovuvavarovod\\-agent\n"
             "the agent's state: the SQLite inventory by default\n")}};
    page.SeeAlso = {QStringLiteral("dovuvavarovod-cli"), QStringLiteral("dovuvavarovod")};
    return ManPageText(page);
}
