#pragma once

#include "platform/ManPage.h"

#include <QString>
#include <QStringList>
#include <vector>

// The plant agent's command-line options: the table main() parses the arguments with, and the
// --help text and the manual page dovuvavarovod-agent(1) written from it.
const std::vector<TProgramOption>& AgentOptions();

struct TAgentArguments {
    QString Config;
    bool Check = false;
    bool Help = false;
    bool Version = false;
    QString Error; // why the arguments were refused; empty when they were not
};

// The arguments after the program's name. --help and --version end the parse (what follows is not
// looked at); otherwise --config is required.
TAgentArguments ParseAgentArguments(const QStringList& Args);

// What --help prints.
QString AgentUsage();
// dovuvavarovod-agent(1) in man(7) markup.
QString AgentManualPage();
