#include "ReadmeExamples.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <memory>

namespace {

QStringList WithoutTrailingBlanks(QStringList Lines) {
    for (QString& l : Lines) {
        while (!l.isEmpty() && l.back().isSpace())
            l.chop(1);
    }
    while (!Lines.isEmpty() && Lines.back().isEmpty())
        Lines.removeLast();
    return Lines;
}

// A command that ends with "&" (not "&&") runs in the background.
bool TakeBackground(QString& Command) {
    const QString t = Command.trimmed();
    if (!t.endsWith(QLatin1Char('&')) || t.endsWith(QLatin1String("&&")))
        return false;
    Command = t.chopped(1).trimmed();
    return true;
}

void ReadCommands(TReadmeBlock& Block, int Exit) {
    const bool console = Block.Language == QLatin1String("console");
    TReadmeCommand* current = nullptr;
    QString pending;
    int pendingLine = 0;
    for (int i = 0; i < Block.Lines.size(); ++i) {
        const QString& line = Block.Lines[i];
        const int at = Block.Line + 1 + i;
        if (console && !line.startsWith(QLatin1String("$ ")) && pending.isEmpty()) {
            if (current)
                current->Output << line;
            continue;
        }
        QString text = console && pending.isEmpty() ? line.mid(2) : line;
        if (pending.isEmpty()) {
            if (text.trimmed().isEmpty() || text.trimmed().startsWith(QLatin1Char('#')))
                continue;
            pendingLine = at;
        }
        if (text.endsWith(QLatin1Char('\\'))) {
            pending += text.chopped(1) + QLatin1Char(' ');
            continue;
        }
        TReadmeCommand c;
        c.Line = pendingLine;
        c.Text = (pending + text).simplified();
        pending.clear();
        c.Background = TakeBackground(c.Text);
        c.Exit = Exit;
        c.HasOutput = console && !c.Background;
        Block.Commands.push_back(c);
        current = &Block.Commands.back();
    }
    for (TReadmeCommand& c : Block.Commands)
        c.Output = WithoutTrailingBlanks(c.Output);
}

// Runs one command line in bash; its exit status (-1: it did not end within a minute) and what it
// printed on both channels.
int RunCommand(const QString& Command, const QString& Folder, const QProcessEnvironment& Env,
               QString& Output) {
    QProcess p;
    p.setWorkingDirectory(Folder);
    p.setProcessEnvironment(Env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), Command});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        Output = QString::fromUtf8(p.readAll());
        return -1;
    }
    Output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

std::vector<TReadmeBlock> ReadmeBlocks(const QString& Markdown, QString& Error) {
    std::vector<TReadmeBlock> blocks;
    const QStringList lines = Markdown.split(QLatin1Char('\n'));
    static const QRegularExpression exitWord(QStringLiteral("^exit=(\\d{1,3})$"));
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(QLatin1String("```")))
            continue;
        TReadmeBlock b;
        b.Line = i + 1;
        QStringList info = lines[i].mid(3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        b.Language = info.isEmpty() ? QString() : info.takeFirst();
        b.Words = info;
        int exit = 0;
        for (const QString& w : std::as_const(b.Words)) {
            const auto m = exitWord.match(w);
            if (w == QLatin1String("no-run"))
                b.NoRun = true;
            else if (m.hasMatch())
                exit = m.captured(1).toInt();
            else
                Error += QStringLiteral("README.md:%1: unknown word \"%2\" after the fence's language\n")
                             .arg(b.Line)
                             .arg(w);
        }
        int j = i + 1;
        while (j < lines.size() && !lines[j].startsWith(QLatin1String("```")))
            b.Lines << lines[j++];
        if (j == lines.size()) {
            Error += QStringLiteral("README.md:%1: the block is never closed\n").arg(b.Line);
            break;
        }
        ReadCommands(b, exit);
        blocks.push_back(b);
        i = j;
    }
    return blocks;
}

QStringList RunReadme(const QString& Markdown, const QString& Folder, const QString& Path) {
    QStringList faults;
    QString error;
    const std::vector<TReadmeBlock> blocks = ReadmeBlocks(Markdown, error);
    if (!error.isEmpty())
        faults << error.trimmed();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), Path + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    // The C locale and no terminal: the output the README shows, whatever the machine's settings.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    std::vector<std::unique_ptr<QProcess>> background;
    static const QRegularExpression placeholder(QStringLiteral("\\b%1\\b").arg(kReadmePort));
    QString port; // the running emulator's port, once one runs
    for (const TReadmeBlock& b : blocks) {
        if (b.NoRun)
            continue;
        for (const TReadmeCommand& c : b.Commands) {
            const QString where = QStringLiteral("README.md:%1: %2").arg(c.Line).arg(c.Text);
            if (c.Background) {
                // The emulator on any free port; it says which.
                auto p = std::make_unique<QProcess>();
                p->setWorkingDirectory(Folder);
                p->setProcessEnvironment(env);
                p->setProcessChannelMode(QProcess::MergedChannels);
                p->start(
                    QStringLiteral("bash"),
                    {QStringLiteral("-c"),
                     QStringLiteral("exec ") + QString(c.Text).replace(placeholder, QStringLiteral("0"))});
                static const QRegularExpression ready(QStringLiteral("on TCP port (\\d+)"));
                QString out;
                QElapsedTimer t;
                t.start();
                while (!ready.match(out).hasMatch() && t.elapsed() < 10000 &&
                       p->state() != QProcess::NotRunning) {
                    p->waitForReadyRead(100);
                    out += QString::fromUtf8(p->readAll());
                }
                const auto m = ready.match(out);
                if (!m.hasMatch()) {
                    faults << where + QStringLiteral("\n  did not say its TCP port; it printed:\n") + out;
                    return faults;
                }
                port = m.captured(1);
                background.push_back(std::move(p));
                continue;
            }
            QString command = c.Text;
            if (!port.isEmpty())
                command.replace(placeholder, port);
            QString out;
            const int code = RunCommand(command, Folder, env, out);
            if (code != c.Exit)
                faults << where + QStringLiteral("\n  ended with %1, the README expects %2; it printed:\n%3")
                                      .arg(code)
                                      .arg(c.Exit)
                                      .arg(out);
            else if (c.HasOutput) {
                QStringList got = WithoutTrailingBlanks(out.split(QLatin1Char('\n')));
                if (!port.isEmpty())
                    got.replaceInStrings(QRegularExpression(QStringLiteral("\\b%1\\b").arg(port)),
                                         kReadmePort);
                if (got != c.Output)
                    faults << where + QStringLiteral("\n  printed:\n%1\n  the README shows:\n%2")
                                          .arg(got.join(QLatin1Char('\n')), c.Output.join(QLatin1Char('\n')));
            }
        }
    }
    for (auto& p : background) {
        p->terminate();
        if (!p->waitForFinished(5000)) {
            p->kill();
            p->waitForFinished();
        }
    }
    return faults;
}
