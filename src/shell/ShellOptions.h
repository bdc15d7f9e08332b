#pragma once

#include "platform/ManPage.h"

#include <QString>
#include <QStringList>
#include <vector>

// The windowed program's own command-line options: the table its start-up checks the arguments
// against, and the --help text and the manual page dovuvavarovod(1) written from it.
const std::vector<TProgramOption>& ShellOptions();

struct TShellArguments {
    bool Demo = false;
    bool Help = false;
    bool Version = false;
    bool ManualPath = false;
    QString Error; // the first argument that is not the program's, as the message says it
};

// The arguments after the program's name (the toolkit's own, such as -platform, already taken out).
TShellArguments ParseShellArguments(const QStringList& Args);

// What --help prints.
QString ShellUsage();
// dovuvavarovod(1) in man(7) markup.
QString ShellManualPage();
