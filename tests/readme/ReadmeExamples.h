#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The code blocks of README.md and what running them takes.
//
// A block is a fenced block (```); its info string is the language and then words:
//   no-run   the block is not run (set-up commands, the windowed program, systemd);
//   exit=N   each command of the block must end with exit status N (default 0).
// In a "console" block, a line starting with "$ " is a command and the lines up to the next command
// are its expected output (standard output and error, as a terminal shows them). In any other
// block every line is a command, except empty lines and comments; a line ending with "\" goes on
// on the next one. A command ending with "&" runs in the background for the rest of the file: the
// command-line emulator, started on the README's port 5020, which the test replaces by the free port
// the emulator prints (in every later command).
struct TReadmeCommand {
    int Line = 0; // in README.md, from 1
    QString Text;
    bool Background = false;
    int Exit = 0;
    bool HasOutput = false; // a console block shows its output
    QStringList Output;
};

struct TReadmeBlock {
    int Line = 0; // of the opening fence
    QString Language;
    QStringList Words; // after the language
    bool NoRun = false;
    QStringList Lines;
    std::vector<TReadmeCommand> Commands;
};

// The blocks of a Markdown text; Error names what could not be read (an unclosed fence, an
// unknown word in an info string, a bad exit=).
std::vector<TReadmeBlock> ReadmeBlocks(const QString& Markdown, QString& Error);

// The port the README's examples use for the emulator.
inline const QString kReadmePort = QStringLiteral("5020");

// Runs every runnable command of the text in Folder, with Path before $PATH, and returns what
// went wrong, one text per fault naming the README's line; empty when everything ran as shown.
QStringList RunReadme(const QString& Markdown, const QString& Folder, const QString& Path);
