// README.md says only what is so: its code blocks run against the command-line emulator and print
// what it shows, its table of commands is the program's, its links lead somewhere, and it fits a
// screen or two. How blocks are marked (```sh no-run, ```console exit=1) is in ReadmeExamples.h.
//
// The commands run in a scratch folder that holds a link "data" to the checkout's data folder (the
// README's commands are run from the checkout), with the built programs first on PATH.
#include "ReadmeExamples.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Source(const QString& Relative) {
    return QStringLiteral(DVV_SOURCE_DIR "/") + Relative;
}

QString Readme() {
    QFile f(Source(QStringLiteral("README.md")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString ProgramsPath() {
    return QFileInfo(QStringLiteral(DVV_CLI_PATH)).absolutePath() + QLatin1Char(':') +
           QFileInfo(QStringLiteral(DVV_AGENT_PATH)).absolutePath();
}

// Runs Markdown's commands as the README's reader would, from a folder that looks like the checkout.
QStringList RunAsReader(const QString& Markdown) {
    QTemporaryDir dir;
    if (!dir.isValid() || !QFile::link(Source(QStringLiteral("data")), dir.filePath(QStringLiteral("data"))))
        return {QStringLiteral("no scratch folder")};
    return RunReadme(Markdown, dir.path(), ProgramsPath());
}

TEST(Readme, EveryRunnableCommandRunsAndPrintsWhatItShows) {
    const QString readme = Readme();
    ASSERT_FALSE(readme.isEmpty());
    const QStringList faults = RunAsReader(readme);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n\n")).toStdString();
}

// The runner must notice a README that is wrong: output that differs, an exit status the block
// does not state, a command that does not exist, an option the program refuses.
TEST(Readme, AWrongExampleIsReported) {
    const QString readme = Readme();
    ASSERT_TRUE(readme.contains(QStringLiteral("\n3 devices found\n")));
    ASSERT_TRUE(readme.contains(QStringLiteral("```console exit=1\n")));
    ASSERT_TRUE(readme.contains(QStringLiteral("--out aik.json\n")));
    QString wrong = readme;
    wrong.replace(QStringLiteral("\n3 devices found\n"), QStringLiteral("\n4 devices found\n"));
    wrong.replace(QStringLiteral("```console exit=1\n"), QStringLiteral("```console\n"));
    wrong.replace(QStringLiteral("--out aik.json\n"), QStringLiteral("--output aik.json\n"));
    wrong.append(QStringLiteral("\n```sh\ndovuvavarovod-cli-gone --version\n```\n"));
    const QStringList faults = RunAsReader(wrong);
    const QString all = faults.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("the README shows:\n0x01 (1)")) &&
                all.contains(QStringLiteral("4 devices found")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("ended with 1, the README expects 0"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("--output aik.json\n  ended with 2"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("dovuvavarovod-cli-gone --version\n  ended with 127")))
        << all.toStdString();
    // Each fault names the README's line of its command.
    for (const QString& f : faults)
        EXPECT_TRUE(f.startsWith(QStringLiteral("README.md:"))) << f.toStdString();
}

TEST(Readme, BlocksAreMarkedAndTheSetUpCommandsComeFirst) {
    QString error;
    const std::vector<TReadmeBlock> blocks = ReadmeBlocks(Readme(), error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_FALSE(blocks.empty());
    // The very first lines: the two set-up commands, not run here (the suite is what they start),
    // and CI calls the second.
    EXPECT_EQ(blocks.front().Line, 1);
    EXPECT_TRUE(blocks.front().NoRun);
    ASSERT_EQ(blocks.front().Commands.size(), 2u);
    EXPECT_TRUE(blocks.front().Commands[0].Text.startsWith(QStringLiteral("scripts/run ")));
    EXPECT_TRUE(blocks.front().Commands[1].Text.startsWith(QStringLiteral("scripts/test ")));
    for (const char* script : {"scripts/run", "scripts/test"})
        EXPECT_TRUE(QFileInfo(Source(QString::fromLatin1(script))).isExecutable()) << script;
    QFile ci(Source(QStringLiteral(".ci/run")));
    ASSERT_TRUE(ci.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(ci.readAll()).contains(QStringLiteral("\nexec scripts/test\n")));

    int runnable = 0, background = 0, shown = 0;
    for (const TReadmeBlock& b : blocks) {
        EXPECT_TRUE(b.Language == QLatin1String("sh") || b.Language == QLatin1String("console"))
            << "README.md:" << b.Line << " " << b.Language.toStdString();
        EXPECT_FALSE(b.Commands.empty()) << "README.md:" << b.Line;
        if (b.NoRun)
            continue;
        for (const TReadmeCommand& c : b.Commands) {
            ++runnable;
            background += c.Background;
            shown += c.HasOutput && !c.Output.isEmpty();
            // The windowed program and the system's services cannot run here: such a block must say so.
            EXPECT_FALSE(c.Text.startsWith(QStringLiteral("sudo ")) ||
                         c.Text.startsWith(QStringLiteral("dovuvavarovod ")) ||
                         c.Text.startsWith(QStringLiteral("scripts/")))
                << "README.md:" << c.Line << " " << c.Text.toStdString();
        }
    }
    EXPECT_GE(runnable, 5);
    EXPECT_EQ(background, 1); // the emulator
    EXPECT_GE(shown, 3);
}

TEST(Readme, FitsTwoScreensAndItsLinksLeadSomewhere) {
    const QString readme = Readme();
    EXPECT_LE(readme.count(QLatin1Char('\n')), 150);
    static const QRegularExpression link(QStringLiteral("\\]\\(([^)#\\s]+)(#[^)]*)?\\)"));
    int links = 0;
    for (auto it = link.globalMatch(readme); it.hasNext();) {
        const QString target = it.next().captured(1);
        if (target.contains(QStringLiteral("://")))
            continue;
        ++links;
        // The manual's pages are written beside this file; they are checked once the manual is here.
        if (target.startsWith(QStringLiteral("docs/manual/en/")) ||
            target.startsWith(QStringLiteral("docs/manual/uk/")))
            if (!QFileInfo::exists(Source(QStringLiteral("docs/manual/en"))))
                continue;
        EXPECT_TRUE(QFileInfo::exists(Source(target))) << target.toStdString();
    }
    EXPECT_GE(links, 3);
    // The tour's picture is the manual's, remade with it by scripts/screenshots.
    EXPECT_TRUE(readme.contains(QStringLiteral("](docs/manual/images/en/main-window.png)")));
    EXPECT_TRUE(QFileInfo::exists(Source(QStringLiteral("docs/manual/shots/main-window.sh"))));
}

// The table of commands is the program's own list, in its order, one line each.
TEST(Readme, TheCommandTableIsTheProgramsCommands) {
    QProcess p;
    p.start(QStringLiteral(DVV_CLI_PATH), {QStringLiteral("help")});
    ASSERT_TRUE(p.waitForFinished(10000));
    ASSERT_EQ(p.exitCode(), 0);
    QStringList program;
    bool inCommands = false;
    static const QRegularExpression row(QStringLiteral("^  ([a-z][a-z-]*) +(\\S.*)$"));
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line == QLatin1String("commands:")) {
            inCommands = true;
            continue;
        }
        if (inCommands && line.isEmpty())
            break;
        if (inCommands) {
            const auto m = row.match(line);
            if (m.hasMatch())
                program << m.captured(1);
        }
    }
    ASSERT_GE(program.size(), 10);
    QStringList readme;
    static const QRegularExpression tableRow(QStringLiteral("^\\| `([a-z-]+)` \\| .+ \\|$"));
    for (const QString& line : Readme().split(QLatin1Char('\n'))) {
        const auto m = tableRow.match(line);
        if (m.hasMatch())
            readme << m.captured(1);
    }
    EXPECT_EQ(readme, program);
}

} // namespace
