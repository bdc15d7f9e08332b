#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The programs' manual pages and their --help option lists, written from the same option tables the
// programs parse their command lines with, so neither can fall behind what a program accepts.

// One option of a program's command line.
struct TProgramOption {
    QString Name;       // without the leading "--"
    QString Arg;        // the value's placeholder ("FILE"); empty for a flag
    QString Help;       // "\n" starts a new help line
    QString Short = {}; // a one-letter alias without its "-" ("h"), or empty
};

// The option named Arg ("--config", "--config=FILE" or the alias "-h") in Options; nullptr when
// there is none. Value takes what follows "=".
const TProgramOption* FindProgramOption(const std::vector<TProgramOption>& Options, const QString& Arg,
                                        QString* Value = nullptr);

// The options as --help lists them: "  --config FILE  the configuration", aligned.
QString ProgramOptionsHelp(const std::vector<TProgramOption>& Options);

// A manual page in man(7) markup.
struct TManPage {
    QString Name;    // the program
    QString Summary; // the NAME line after "\-"
    // Each line of the synopsis in man(7) markup (ManRoff for the text).
    QStringList Synopsis;
    // Paragraphs of plain text, separated by empty lines.
    QString Description;
    std::vector<TProgramOption> Options;
    QString OptionsNote; // plain text after the options
    // Further sections as (title, man(7) markup), after OPTIONS.
    std::vector<std::pair<QString, QString>> Sections;
    // Other pages named in SEE ALSO, besides the user manual ("dovuvavarovod-cli").
    QStringList SeeAlso;
};

// Where the installed user manual starts (the Debian package installs under /usr).
inline constexpr const char* kInstalledManual = "/usr/share/doc/dovuvavarovod/manual/en/index.md";

// Text for man(7): backslashes and hyphens escaped, lines joined, and never a line that starts with
// a control character.
QString ManRoff(QString Text);
// The whole page; SEE ALSO always names the user manual and F1.
QString ManPageText(const TManPage& Page);
