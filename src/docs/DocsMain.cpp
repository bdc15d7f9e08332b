// Writes the three programs' manual pages and the command-line tool's bash completion for
// installation, each from its program's own option tables:
//   dvv_docs MAN_FOLDER COMPLETION
#include "agent/AgentOptions.h"
#include "cli/CliDocs.h"
#include "shell/ShellOptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

bool Write(const QString& Path, const QString& Text) {
    QFile file(Path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(Text.toUtf8()) >= 0 &&
           file.flush();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: dvv_docs MAN_FOLDER COMPLETION\n", stderr);
        return 2;
    }
    const QDir man(QString::fromLocal8Bit(argv[1]));
    if (!Write(man.filePath(QStringLiteral("dovuvavarovod.1")), ShellManualPage()) ||
        !Write(man.filePath(QStringLiteral("dovuvavarovod-cli.1")), CliManualPage()) ||
        !Write(man.filePath(QStringLiteral("dovuvavarovod-agent.1")), AgentManualPage()) ||
        !Write(QString::fromLocal8Bit(argv[2]), CliBashCompletion())) {
        std::fputs("dvv_docs: cannot write the files\n", stderr);
        return 1;
    }
    return 0;
}
