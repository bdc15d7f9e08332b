#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The user manual: Markdown pages in one folder per language (manual/en/NAME.md, manual/uk/NAME.md,
// the same headings in the same order in each), pictures in manual/images/LANG/. This part finds the
// folder and the pages and reads the pages' headings; the help window shows them.

// A place in the manual: "channel-windows.md#analog-inputs" is the page and the section's slug (the
// slug of the English heading); "index.md" is a whole page.
struct THelpTopic {
    QString Page;
    QString Slug;
};
THelpTopic ParseHelpTopic(const QString& Topic);

// The folders the manual is looked for in, in order. Override (the DVV_MANUAL_DIR variable) is the
// only one when set. Otherwise the installed one, ../share/doc/dovuvavarovod/manual from ExeFolder (so
// a moved prefix works), then, for a program run from a build folder (a folder above the program's
// own that holds CMakeCache.txt), the copy the build makes at the same place under the build folder.
QStringList ManualFolderCandidates(const QString& ExeFolder, const QString& Override);
// The same for this program: its own folder and the DVV_MANUAL_DIR variable. Needs the application
// object.
QStringList ManualFolderCandidates();
// The first candidate that holds the English pages' folder; empty when none does.
QString FindManualFolder(const QStringList& Candidates);
QString FindManualFolder();

// The file that shows Page in Language: the language's own when it exists, else the English page;
// empty when neither exists. Looked, when given, receives the files tried.
QString ManualPageFile(const QString& Folder, const QString& Language, const QString& Page,
                       QStringList* Looked = nullptr);

// A heading of a Markdown page and its GitHub-style slug (lower case, spaces to '-', punctuation
// dropped, a repeated slug numbered "-1", "-2" ...).
struct TMarkdownHeading {
    int Level = 0;
    QString Text;
    QString Slug;
};
// The page's headings in order: "#" headings and underlined ones, not what a code block holds.
std::vector<TMarkdownHeading> MarkdownHeadings(const QString& Markdown);
// The slug of one heading's text, before numbering.
QString HeadingSlug(const QString& Text);

// The anchor names of each heading of a page shown in its language: the page's own slug and the slug
// of the English page's heading at the same position, so a link written against the English page
// ("connecting.md#serial-ports") finds the section in every translation.
std::vector<QStringList> HeadingAnchors(const QString& Markdown, const QString& EnglishMarkdown);
