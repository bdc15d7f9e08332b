#include "shell/ShellOptions.h"

const std::vector<TProgramOption>& ShellOptions() {
    static const std::vector<TProgramOption> options = {
        {QStringLiteral("demo"), QString(),
         QStringLiteral("try the program on an emulated bus of thirteen modules (COM1, 9600 bit/s,\n"
                        "Nerix); your own Options.xml and ports folder are left alone")},
        {QStringLiteral("help"), QString(), QStringLiteral("print this text and exit"), QStringLiteral("h")},
        {QStringLiteral("version"), QString(), QStringLiteral("print the program's version and exit")},
        {QStringLiteral("manual-path"), QString(),
         QStringLiteral("print the folder of the user manual that F1 shows and exit (exit status 1,\n"
                        "and the folders looked in, when there is none)")},
    };
    return options;
}

TShellArguments ParseShellArguments(const QStringList& Args) {
    TShellArguments r;
    for (const QString& arg : Args) {
        const TProgramOption* o = FindProgramOption(ShellOptions(), arg);
        if (!o) {
            if (r.Error.isEmpty())
                r.Error = QStringLiteral("unknown option \"%1\"").arg(arg);
            continue;
        }
        if (o->Name == QLatin1String("demo"))
            r.Demo = true;
        else if (o->Name == QLatin1String("help"))
            r.Help = true;
        else if (o->Name == QLatin1String("version"))
            r.Version = true;
        else if (o->Name == QLatin1String("manual-path"))
            r.ManualPath = true;
    }
    return r;
}

QString ShellUsage() {
    return QStringLiteral("usage: dovuvavarovod [--demo]\n"
                          "       dovuvavarovod --help | --version | --manual-path\n") +
           ProgramOptionsHelp(ShellOptions()) +
           QStringLiteral(
               "The toolkit's own options (-style, -platform ...) are taken too.\n"
               "The command-line tool is dovuvavarovod-cli; F1 in the program opens the manual.\n");
}

QString ShellManualPage() {
    TManPage page;
    page.Name = QStringLiteral("dovuvavarovod");
    page.Summary = QStringLiteral("service tool for KVD industrial I/O modules on RS-485 buses");
    page.Synopsis = {QStringLiteral(".B dovuvavarovod\n[\\fB\\-\\-demo\\fR]"),
                     QStringLiteral(".B dovuvavarovod\n\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR | "
                                    "\\fB\\-\\-manual\\-path\\fR")};
    page.Description = QStringLiteral("dovuvavarovod connects the workstation to an RS-485 bus, through a "
                                      "serial port, a UDP gateway or a TCP "
                                      "converter, finds the modules on it, reads and changes the settings of "
                                      "a module and its channels, saves "
                                      "them to the module's flash memory, watches live values on the "
                                      "oscilloscope and the traffic on the line, "
                                      "and can emulate a whole bus of modules for testing a SCADA system.\n\n"
                                      "Choose the access point under \"Com Port\", press \"Connection\", "
                                      "then \"Search\" to find the devices; "
                                      "select one and press \"Settings\" to configure it.");
    page.Options = ShellOptions();
    page.OptionsNote =
        QStringLiteral("The toolkit's own options (such as -style and -platform) are accepted too.");
    page.Sections = {
        {QStringLiteral("FILES"),
         QStringLiteral(".TP\n.I Options.xml\n") +
             ManRoff(QStringLiteral("The program's options, in the working folder.")) +
             QStringLiteral("\n.TP\n.I DB/DevicesXMLProfiles\n") +
             ManRoff(
                 QStringLiteral("Device profiles, in the working folder or else in the installed data folder "
                                "(share/dovuvavarovod beside the program's bin folder).")) +
             QStringLiteral("\n.TP\n.I share/doc/dovuvavarovod/manual\n") +
             ManRoff(QStringLiteral(
                 "The user manual that F1 shows in every window (English and Ukrainian pages), "
                 "beside the program's bin folder; the environment variable DVV_MANUAL_DIR names "
                 "another folder instead.")) +
             QStringLiteral("\n.PP\n") +
             ManRoff(
                 QStringLiteral("Serial ports need membership of the dialout group (sudo usermod -aG dialout "
                                "USER, then log in again).")) +
             QLatin1Char('\n')}};
    page.SeeAlso = {QStringLiteral("dovuvavarovod-cli"), QStringLiteral("dovuvavarovod-agent")};
    return ManPageText(page);
}
