// The three programs' manual pages are written from the option tables the programs parse with: each
// page lists exactly the options its program's --help shows and its program takes, renders without
// a warning, and points to the user manual.
#include "agent/AgentOptions.h"
#include "cli/CliCommands.h"
#include "cli/CliDocs.h"
#include "shell/ShellOptions.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct TRun {
    int Code = -1;
    QString Out;
    QString Err;
};

// A program with no display at all: --help and --version must not need one.
TRun Program(const QString& Path, const QStringList& Args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(Path, Args);
    TRun r;
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The options a page's OPTIONS section lists, as "--name" (and "-h" for a short alias).
QStringList PageOptions(const QString& Page) {
    const qsizetype from = Page.indexOf(QStringLiteral("\n.SH OPTIONS\n"));
    const qsizetype to = Page.indexOf(QStringLiteral("\n.SH "), from + 1);
    if (from < 0 || to < 0)
        return {QStringLiteral("<no OPTIONS section>")};
    static const QRegularExpression option(QStringLiteral("\\\\fB\\\\-(\\\\-)?([a-z][a-z\\\\-]*)\\\\fR"));
    QStringList names;
    for (auto it = option.globalMatch(Page.mid(from, to - from)); it.hasNext();) {
        const auto m = it.next();
        names << (m.captured(1).isEmpty() ? QStringLiteral("-") : QStringLiteral("--")) +
                     QString(m.captured(2)).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    }
    names.sort();
    return names;
}

// The options a --help text lists: lines that start with an option after the indent.
QStringList HelpOptions(const QString& Help) {
    static const QRegularExpression line(QStringLiteral("^  (?:-([a-z]), )?--([a-z][a-z-]*)\\b"));
    QStringList names;
    for (const QString& l : Help.split(QLatin1Char('\n'))) {
        const auto m = line.match(l);
        if (!m.hasMatch())
            continue;
        if (!m.captured(1).isEmpty())
            names << QLatin1Char('-') + m.captured(1);
        names << QStringLiteral("--") + m.captured(2);
    }
    names.sort();
    return names;
}

TEST(ManPages, EachListsExactlyTheOptionsItsProgramsHelpShows) {
    const TRun gui = Program(QStringLiteral(DVV_GUI_PATH), {QStringLiteral("--help")});
    ASSERT_EQ(gui.Code, 0) << gui.Err.toStdString();
    EXPECT_EQ(PageOptions(ShellManualPage()), HelpOptions(gui.Out)) << gui.Out.toStdString();
    EXPECT_EQ(
        PageOptions(ShellManualPage()),
        (QStringList{QStringLiteral("--demo"), QStringLiteral("--help"), QStringLiteral("--manual-path"),
                     QStringLiteral("--version"), QStringLiteral("-h")}));

    const TRun agent = Program(QStringLiteral(DVV_AGENT_PATH), {QStringLiteral("--help")});
    ASSERT_EQ(agent.Code, 0) << agent.Err.toStdString();
    EXPECT_EQ(PageOptions(AgentManualPage()), HelpOptions(agent.Out)) << agent.Out.toStdString();
    EXPECT_EQ(PageOptions(AgentManualPage()),
              (QStringList{QStringLiteral("--check"), QStringLiteral("--config"), QStringLiteral("--help"),
                           QStringLiteral("--version"), QStringLiteral("-h")}));

    // The command line: its own two, and under COMMANDS each command's options as COMMAND --help
    // shows them (the common ones included).
    EXPECT_EQ(PageOptions(CliManualPage()),
              (QStringList{QStringLiteral("--help"), QStringLiteral("--version"), QStringLiteral("-h")}));
    const QString page = CliManualPage();
    for (const TCliCommand* c : CliCommands()) {
        const TRun help = Program(QStringLiteral(DVV_CLI_PATH), {c->Name, QStringLiteral("--help")});
        ASSERT_EQ(help.Code, 0) << c->Name.toStdString();
        const qsizetype from = page.indexOf(QStringLiteral("\n.SS %1\n").arg(c->Name));
        qsizetype to = page.indexOf(QStringLiteral("\n.SS "), from + 1);
        if (to < 0)
            to = page.indexOf(QStringLiteral("\n.SH "), from + 1);
        ASSERT_GT(from, 0) << c->Name.toStdString();
        static const QRegularExpression option(QStringLiteral("\\n\\.B \\\\-\\\\-([a-z\\\\-]+)"));
        QStringList inPage;
        for (auto it = option.globalMatch(page.mid(from, to - from)); it.hasNext();)
            inPage << QStringLiteral("--") +
                          it.next().captured(1).replace(QStringLiteral("\\-"), QStringLiteral("-"));
        inPage << QStringLiteral(
            "--help"); // every command takes it; its help lists it, the page says so once
        inPage.sort();
        EXPECT_EQ(inPage, HelpOptions(help.Out)) << c->Name.toStdString();
    }
}

// The tables are what the programs take: every option in them is accepted, anything else refused.
TEST(ManPages, TheProgramsTakeTheirTablesOptionsAndNothingElse) {
    for (const TProgramOption& o : ShellOptions()) {
        // An unknown option after it is the one the program names, so the table's own went through.
        const TRun r =
            Program(QStringLiteral(DVV_GUI_PATH), {QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                                   QStringLiteral("--") + o.Name, QStringLiteral("--bogus")});
        if (o.Name == QLatin1String("help") || o.Name == QLatin1String("version") ||
            o.Name == QLatin1String("manual-path")) {
            // These answer before anything else is looked at (the manual is found from the build).
            EXPECT_EQ(r.Code, 0) << o.Name.toStdString() << r.Err.toStdString();
        } else {
            EXPECT_EQ(r.Code, 2);
            EXPECT_TRUE(r.Err.contains(QStringLiteral("unknown option \"--bogus\""))) << r.Err.toStdString();
        }
    }
    EXPECT_EQ(Program(QStringLiteral(DVV_GUI_PATH), {QStringLiteral("-h")}).Code, 0);

    const QString example = QStringLiteral(DVV_SOURCE_DIR "/data/agent/dovuvavarovod-agent.yaml");
    EXPECT_EQ(Program(QStringLiteral(DVV_AGENT_PATH),
                      {QStringLiteral("--check"), QStringLiteral("--config"), example})
                  .Code,
              0);
    EXPECT_EQ(Program(QStringLiteral(DVV_AGENT_PATH),
                      {QStringLiteral("--config=") + example, QStringLiteral("--check")})
                  .Code,
              0);
    EXPECT_EQ(Program(QStringLiteral(DVV_AGENT_PATH), {QStringLiteral("-h")}).Code, 0);
    EXPECT_EQ(Program(QStringLiteral(DVV_AGENT_PATH), {QStringLiteral("--version")}).Code, 0);
    const TRun bogus = Program(QStringLiteral(DVV_AGENT_PATH),
                               {QStringLiteral("--check=1"), QStringLiteral("--config"), example});
    EXPECT_EQ(bogus.Code, 2);
    EXPECT_TRUE(bogus.Err.contains(QStringLiteral("unknown argument \"--check=1\"")))
        << bogus.Err.toStdString();
}

TEST(ManPages, ArgumentsAreReadByTheTables) {
    TShellArguments s = ParseShellArguments({QStringLiteral("--demo")});
    EXPECT_TRUE(s.Demo && s.Error.isEmpty());
    s = ParseShellArguments({QStringLiteral("--demo=1")});
    EXPECT_EQ(s.Error, QStringLiteral("unknown option \"--demo=1\""));
    s = ParseShellArguments({QStringLiteral("-platform"), QStringLiteral("--help")});
    EXPECT_TRUE(s.Help); // before the toolkit took its own options out: help is still found

    TAgentArguments a = ParseAgentArguments(
        {QStringLiteral("--config"), QStringLiteral("a.yaml"), QStringLiteral("--check")});
    EXPECT_EQ(a.Config, QStringLiteral("a.yaml"));
    EXPECT_TRUE(a.Check && a.Error.isEmpty());
    EXPECT_EQ(ParseAgentArguments({QStringLiteral("--config=b=c.yaml")}).Config, QStringLiteral("b=c.yaml"));
    EXPECT_EQ(ParseAgentArguments({QStringLiteral("--config")}).Error,
              QStringLiteral("--config needs a file"));
    EXPECT_EQ(ParseAgentArguments({QStringLiteral("--check")}).Error,
              QStringLiteral("--config FILE is required"));
    EXPECT_EQ(ParseAgentArguments({QStringLiteral("--config=")}).Error,
              QStringLiteral("--config FILE is required"));
    EXPECT_TRUE(ParseAgentArguments({QStringLiteral("--help"), QStringLiteral("--bogus")}).Help);
    EXPECT_FALSE(ParseAgentArguments({QStringLiteral("--bogus"), QStringLiteral("--help")}).Error.isEmpty());
}

TEST(ManPages, RenderWithoutWarningsAndPointToTheManual) {
    QTemporaryDir dir;
    const std::pair<const char*, QString> pages[] = {{"dovuvavarovod", ShellManualPage()},
                                                     {"dovuvavarovod-cli", CliManualPage()},
                                                     {"dovuvavarovod-agent", AgentManualPage()}};
    for (const auto& [name, text] : pages) {
        const QString file = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".1"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) > 0);
        f.close();
        QProcess groff;
        groff.start(QStringLiteral("groff"),
                    {QStringLiteral("-k"), QStringLiteral("-man"), QStringLiteral("-Tutf8"),
                     QStringLiteral("-ww"), QStringLiteral("-rLL=100n"), file});
        ASSERT_TRUE(groff.waitForFinished(20000)) << name;
        EXPECT_EQ(groff.exitCode(), 0) << name;
        EXPECT_EQ(QString::fromUtf8(groff.readAllStandardError()), QString()) << name;
        // Backspace overstrikes for bold and underline out of the way, then the plain text.
        const QString out = QString::fromUtf8(groff.readAllStandardOutput())
                                .remove(QRegularExpression(QStringLiteral(".\\x08")));
        EXPECT_TRUE(out.contains(QStringLiteral("SYNOPSIS"))) << name;
        EXPECT_TRUE(out.contains(QStringLiteral("SEE ALSO"))) << name;
        EXPECT_TRUE(out.contains(QStringLiteral("/usr/share/doc/dovuvavarovod/manual/en/index.md")))
            << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("F1 opens it"))) << name;
        EXPECT_TRUE(out.contains(QStringLiteral("--version"))) << name;
    }
}

} // namespace
