#include "platform/HelpManual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {
const QString kInstalledManual = QStringLiteral("share/doc/dovuvavarovod/manual");
// How far above the program's folder a build folder may lie (build/src/shell/dovuvavarovod,
// build/tests/platform/...).
constexpr int kBuildDepth = 4;
} // namespace

THelpTopic ParseHelpTopic(const QString& Topic) {
    const qsizetype hash = Topic.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return {Topic.trimmed(), {}};
    return {Topic.left(hash).trimmed(), Topic.mid(hash + 1).trimmed()};
}

QStringList ManualFolderCandidates(const QString& ExeFolder, const QString& Override) {
    if (!Override.isEmpty())
        return {QDir::cleanPath(Override)};
    QStringList candidates;
    if (ExeFolder.isEmpty())
        return candidates;
    candidates << QDir::cleanPath(ExeFolder + QStringLiteral("/../") + kInstalledManual);
    QDir up(ExeFolder);
    for (int i = 0; i < kBuildDepth && up.cdUp(); ++i)
        if (QFileInfo::exists(up.filePath(QStringLiteral("CMakeCache.txt")))) {
            const QString built = QDir::cleanPath(up.filePath(kInstalledManual));
            if (!candidates.contains(built))
                candidates << built;
            break;
        }
    return candidates;
}

QStringList ManualFolderCandidates() {
    return ManualFolderCandidates(QCoreApplication::applicationDirPath(),
                                  qEnvironmentVariable("DVV_MANUAL_DIR"));
}

QString FindManualFolder(const QStringList& Candidates) {
    for (const QString& folder : Candidates)
        if (QFileInfo(QDir(folder).filePath(QStringLiteral("en"))).isDir())
            return folder;
    return {};
}

QString FindManualFolder() {
    return FindManualFolder(ManualFolderCandidates());
}

QString ManualPageFile(const QString& Folder, const QString& Language, const QString& Page,
                       QStringList* Looked) {
    // A page is a plain name: nothing outside the manual's language folders is opened.
    if (Page.isEmpty() || Page.contains(QLatin1Char('/')) || Page.contains(QLatin1Char('\\')))
        return {};
    QStringList languages{Language};
    if (Language != QLatin1String("en"))
        languages << QStringLiteral("en");
    for (const QString& language : languages) {
        if (language.isEmpty())
            continue;
        const QString path = QDir::cleanPath(QDir(Folder).filePath(language + QLatin1Char('/') + Page));
        if (Looked)
            *Looked << path;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString HeadingSlug(const QString& Text) {
    // The text as it shows: links give their words, code and emphasis marks go.
    static const QRegularExpression link(QStringLiteral(R"(!?\[([^\]]*)\]\([^)]*\))"));
    QString shown = Text;
    shown.replace(link, QStringLiteral("\\1"));
    QString slug;
    for (const QChar c : shown.toLower()) {
        if (c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing || c == QLatin1Char('_') ||
            c == QLatin1Char('-'))
            slug += c;
        else if (c == QLatin1Char(' '))
            slug += QLatin1Char('-');
    }
    return slug;
}

std::vector<TMarkdownHeading> MarkdownHeadings(const QString& Markdown) {
    static const QRegularExpression atx(
        QStringLiteral(R"(^ {0,3}(#{1,6})(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$)"));
    static const QRegularExpression fence(QStringLiteral(R"(^ {0,3}(`{3,}|~{3,}))"));
    static const QRegularExpression setext(QStringLiteral(R"(^ {0,3}(=+|-+)[ \t]*$)"));
    std::vector<TMarkdownHeading> headings;
    const QStringList lines = Markdown.split(QLatin1Char('\n'));
    QString openFence;
    // The last line of a paragraph that an underline would make a heading.
    QString paragraph;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!openFence.isEmpty()) {
            const auto m = fence.match(line);
            if (m.hasMatch() && m.captured(1).at(0) == openFence.at(0) &&
                m.captured(1).size() >= openFence.size() && line.trimmed().size() == m.captured(1).size())
                openFence.clear();
            continue;
        }
        if (const auto m = fence.match(line); m.hasMatch()) {
            openFence = m.captured(1);
            paragraph.clear();
            continue;
        }
        if (line.trimmed().isEmpty()) {
            paragraph.clear();
            continue;
        }
        // An indented line inside no paragraph is code.
        if (paragraph.isEmpty() &&
            (line.startsWith(QLatin1String("    ")) || line.startsWith(QLatin1Char('\t'))))
            continue;
        if (const auto m = atx.match(line); m.hasMatch()) {
            headings.push_back({int(m.captured(1).size()), m.captured(2).trimmed(), {}});
            paragraph.clear();
            continue;
        }
        if (const auto m = setext.match(line); m.hasMatch() && !paragraph.isEmpty()) {
            headings.push_back({m.captured(1).startsWith(QLatin1Char('=')) ? 1 : 2, paragraph.trimmed(), {}});
            paragraph.clear();
            continue;
        }
        // Block quotes, lists and tables are no paragraph an underline could turn into a heading.
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('>')) || trimmed.startsWith(QLatin1Char('|')) ||
            trimmed.startsWith(QLatin1String("- ")) || trimmed.startsWith(QLatin1String("* ")) ||
            trimmed.startsWith(QLatin1String("+ ")))
            paragraph.clear();
        else
            paragraph = line;
    }
    // GitHub numbers a repeated slug: "usage", "usage-1", "usage-2".
    QSet<QString> used;
    for (TMarkdownHeading& h : headings) {
        const QString base = HeadingSlug(h.Text);
        QString slug = base;
        for (int n = 1; used.contains(slug); ++n)
            slug = base + QLatin1Char('-') + QString::number(n);
        used.insert(slug);
        h.Slug = slug;
    }
    return headings;
}

std::vector<QStringList> HeadingAnchors(const QString& Markdown, const QString& EnglishMarkdown) {
    const auto own = MarkdownHeadings(Markdown);
    const auto english = MarkdownHeadings(EnglishMarkdown);
    std::vector<QStringList> anchors;
    for (size_t i = 0; i < own.size(); ++i) {
        QStringList names;
        if (i < english.size())
            names << english[i].Slug;
        if (!names.contains(own[i].Slug))
            names << own[i].Slug;
        anchors.push_back(names);
    }
    return anchors;
}
