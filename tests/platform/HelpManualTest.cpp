// Finding the user manual and its pages, and reading the headings that sections are found by.
#include "platform/HelpManual.h"
#include "platform/HelpTopics.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Touch(const QString& Path, const QByteArray& Bytes = "# Page\n") {
    QDir().mkpath(QFileInfo(Path).absolutePath());
    WriteFileBytes(Path, Bytes);
}

QStringList Slugs(const QString& Markdown) {
    QStringList slugs;
    for (const TMarkdownHeading& h : MarkdownHeadings(Markdown))
        slugs << h.Slug;
    return slugs;
}

// The pages the manual has (its layout is fixed).
const QStringList kPages = {QStringLiteral("index.md"),
                            QStringLiteral("connecting.md"),
                            QStringLiteral("finding-devices.md"),
                            QStringLiteral("device-settings.md"),
                            QStringLiteral("channel-windows.md"),
                            QStringLiteral("flash-and-lite.md"),
                            QStringLiteral("configuration-files.md"),
                            QStringLiteral("traffic.md"),
                            QStringLiteral("oscilloscope.md"),
                            QStringLiteral("emulator.md"),
                            QStringLiteral("sensor-bus.md"),
                            QStringLiteral("files-and-converters.md"),
                            QStringLiteral("command-line.md"),
                            QStringLiteral("agent-and-fleet.md"),
                            QStringLiteral("troubleshooting.md")};

} // namespace

TEST(HelpManual, TopicsAreAPageAndASection) {
    EXPECT_EQ(ParseHelpTopic(QStringLiteral("channel-windows.md#analog-inputs")).Page,
              QStringLiteral("channel-windows.md"));
    EXPECT_EQ(ParseHelpTopic(QStringLiteral("channel-windows.md#analog-inputs")).Slug,
              QStringLiteral("analog-inputs"));
    EXPECT_EQ(ParseHelpTopic(QStringLiteral("index.md")).Page, QStringLiteral("index.md"));
    EXPECT_TRUE(ParseHelpTopic(QStringLiteral("index.md")).Slug.isEmpty());
    EXPECT_TRUE(ParseHelpTopic(QStringLiteral("index.md#")).Slug.isEmpty());
}

TEST(HelpManual, SlugsAreGitHubs) {
    EXPECT_EQ(HeadingSlug(QStringLiteral("Analog inputs")), QStringLiteral("analog-inputs"));
    EXPECT_EQ(HeadingSlug(QStringLiteral("Discrete I/O managers")), QStringLiteral("discrete-io-managers"));
    EXPECT_EQ(HeadingSlug(QStringLiteral("Serial-port permissions (Linux)")),
              QStringLiteral("serial-port-permissions-linux"));
    EXPECT_EQ(HeadingSlug(QStringLiteral("The `--save` option")), QStringLiteral("the---save-option"));
    EXPECT_EQ(HeadingSlug(QStringLiteral("Saving to flash: why?")), QStringLiteral("saving-to-flash-why"));
    EXPECT_EQ(HeadingSlug(QStringLiteral("See [the traffic window](traffic.md)")),
              QStringLiteral("see-the-traffic-window"));
    EXPECT_EQ(HeadingSlug(QStringLiteral("Аналогові входи, 4–20 мА")),
              QStringLiteral("аналогові-входи-420-ма"));
}

TEST(HelpManual, HeadingsAreThePagesOwnNotWhatCodeHolds) {
    const QString page = QStringLiteral("# Title\n"
                                        "Intro\n\n"
                                        "## Usage ##\n"
                                        "```bash\n"
                                        "# not a heading\n"
                                        "```\n"
                                        "~~~~\n"
                                        "## nor this\n"
                                        "```\n"
                                        "~~~~\n"
                                        "    # indented code\n"
                                        "#hashtag is text\n"
                                        "Underlined\n"
                                        "----------\n"
                                        "\n"
                                        "---\n"
                                        "### Usage\r\n"
                                        "- item\n"
                                        "---\n"
                                        "Main\n"
                                        "====\n");
    const auto headings = MarkdownHeadings(page);
    ASSERT_EQ(headings.size(), 5u);
    EXPECT_EQ(headings[0].Level, 1);
    EXPECT_EQ(headings[1].Text, QStringLiteral("Usage"));
    EXPECT_EQ(headings[1].Level, 2);
    EXPECT_EQ(headings[2].Text, QStringLiteral("Underlined"));
    EXPECT_EQ(headings[2].Level, 2);
    EXPECT_EQ(headings[3].Level, 3);
    EXPECT_EQ(headings[4].Text, QStringLiteral("Main"));
    EXPECT_EQ(headings[4].Level, 1);
    // A repeated heading is numbered.
    EXPECT_EQ(Slugs(page),
              (QStringList{QStringLiteral("title"), QStringLiteral("usage"), QStringLiteral("underlined"),
                           QStringLiteral("usage-1"), QStringLiteral("main")}));
}

TEST(HelpManual, ATranslatedHeadingAnswersToTheEnglishSlugAtItsPosition) {
    const QString en = QStringLiteral("# Channel windows\n## Analog inputs\n## Analog outputs\n");
    const QString uk =
        QStringLiteral("# Вікна каналів\n## Аналогові входи\n## Аналогові виходи\n## Додаток\n");
    const auto anchors = HeadingAnchors(uk, en);
    ASSERT_EQ(anchors.size(), 4u);
    EXPECT_EQ(anchors[1], (QStringList{QStringLiteral("analog-inputs"), QStringLiteral("аналогові-входи")}));
    EXPECT_EQ(anchors[2].value(0), QStringLiteral("analog-outputs"));
    // A heading the English page lacks keeps only its own.
    EXPECT_EQ(anchors[3], QStringList{QStringLiteral("додаток")});
    // The English page itself: one name per heading.
    EXPECT_EQ(HeadingAnchors(en, en)[1], QStringList{QStringLiteral("analog-inputs")});
}

TEST(HelpManual, APageComesInTheLanguageElseInEnglish) {
    QTemporaryDir dir;
    const QString manual = dir.path();
    ASSERT_NO_FATAL_FAILURE(Touch(manual + QStringLiteral("/en/index.md")));
    ASSERT_NO_FATAL_FAILURE(Touch(manual + QStringLiteral("/en/traffic.md")));
    ASSERT_NO_FATAL_FAILURE(Touch(manual + QStringLiteral("/uk/index.md")));
    EXPECT_EQ(ManualPageFile(manual, QStringLiteral("uk"), QStringLiteral("index.md")),
              manual + QStringLiteral("/uk/index.md"));
    EXPECT_EQ(ManualPageFile(manual, QStringLiteral("uk"), QStringLiteral("traffic.md")),
              manual + QStringLiteral("/en/traffic.md"));
    EXPECT_EQ(ManualPageFile(manual, QStringLiteral("en"), QStringLiteral("index.md")),
              manual + QStringLiteral("/en/index.md"));
    QStringList looked;
    EXPECT_TRUE(
        ManualPageFile(manual, QStringLiteral("uk"), QStringLiteral("emulator.md"), &looked).isEmpty());
    EXPECT_EQ(looked, (QStringList{manual + QStringLiteral("/uk/emulator.md"),
                                   manual + QStringLiteral("/en/emulator.md")}));
    // Nothing outside the language folders.
    ASSERT_NO_FATAL_FAILURE(Touch(manual + QStringLiteral("/secret.md")));
    EXPECT_TRUE(ManualPageFile(manual, QStringLiteral("en"), QStringLiteral("../secret.md")).isEmpty());
    EXPECT_TRUE(ManualPageFile(manual, QStringLiteral("en"), QString()).isEmpty());
}

TEST(HelpManual, FoundInAnInstalledPrefixABuildFolderOrWhereTheVariableSays) {
    QTemporaryDir dir;
    const QString root = dir.path();
    // An installed prefix: bin/ beside share/doc/dovuvavarovod/manual.
    const QString prefixManual = root + QStringLiteral("/prefix/share/doc/dovuvavarovod/manual");
    ASSERT_NO_FATAL_FAILURE(Touch(prefixManual + QStringLiteral("/en/index.md")));
    QDir().mkpath(root + QStringLiteral("/prefix/bin"));
    const QStringList installed = ManualFolderCandidates(root + QStringLiteral("/prefix/bin"), QString());
    EXPECT_EQ(installed.value(0), prefixManual);
    EXPECT_EQ(FindManualFolder(installed), prefixManual);

    // A build folder: the program in build/src/shell, the copy in build/share/doc/...
    const QString built = root + QStringLiteral("/build/share/doc/dovuvavarovod/manual");
    ASSERT_NO_FATAL_FAILURE(Touch(root + QStringLiteral("/build/CMakeCache.txt"), "# cache\n"));
    QDir().mkpath(root + QStringLiteral("/build/src/shell"));
    const QStringList fromBuild =
        ManualFolderCandidates(root + QStringLiteral("/build/src/shell"), QString());
    EXPECT_EQ(fromBuild.size(), 2);
    EXPECT_EQ(fromBuild.value(1), built);
    EXPECT_TRUE(FindManualFolder(fromBuild).isEmpty()) << "no pages copied yet";
    ASSERT_NO_FATAL_FAILURE(Touch(built + QStringLiteral("/en/index.md")));
    EXPECT_EQ(FindManualFolder(fromBuild), built);
    // Without a build folder above, only the installed place counts.
    QDir().mkpath(root + QStringLiteral("/elsewhere/bin"));
    EXPECT_EQ(ManualFolderCandidates(root + QStringLiteral("/elsewhere/bin"), QString()).size(), 1);

    // The variable names the one folder looked in, even when another would hold a manual.
    const QStringList overridden =
        ManualFolderCandidates(root + QStringLiteral("/prefix/bin"), root + QStringLiteral("/mine/"));
    EXPECT_EQ(overridden, QStringList{root + QStringLiteral("/mine")});
    EXPECT_TRUE(FindManualFolder(overridden).isEmpty());
    // A folder without the English pages' folder is no manual.
    QDir().mkpath(root + QStringLiteral("/mine/uk"));
    EXPECT_TRUE(FindManualFolder(overridden).isEmpty());
}

TEST(HelpManual, ThisBuildFindsItsCopyOfTheManual) {
    if (!QFileInfo::exists(QStringLiteral(DVV_SOURCE_DIR "/docs/manual/en/index.md")))
        GTEST_SKIP() << "docs/manual is not part of this source tree";
    const QString found =
        FindManualFolder(ManualFolderCandidates(QCoreApplication::applicationDirPath(), QString()));
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found, QDir::cleanPath(QStringLiteral(DVV_BINARY_DIR "/share/doc/dovuvavarovod/manual")));
    EXPECT_EQ(ReadFileBytes(found + QStringLiteral("/en/index.md")),
              ReadFileBytes(QStringLiteral(DVV_SOURCE_DIR "/docs/manual/en/index.md")));
    EXPECT_FALSE(QFileInfo::exists(found + QStringLiteral("/shots")))
        << "the drive scripts are not part of the manual";
}

TEST(HelpTopics, EveryTopicNamesAPageOfTheManualAndASlug) {
    QSet<QString> keys;
    for (const THelpTopicRow& row : HelpTopicTable()) {
        const QString key = QString::fromLatin1(row.ClassName);
        EXPECT_FALSE(keys.contains(key)) << row.ClassName << " is in the table twice";
        keys.insert(key);
        const THelpTopic topic = ParseHelpTopic(QString::fromLatin1(row.Topic));
        EXPECT_TRUE(kPages.contains(topic.Page)) << row.ClassName << ": " << row.Topic;
        EXPECT_EQ(HeadingSlug(topic.Slug), topic.Slug) << row.ClassName << ": " << row.Topic;
        EXPECT_EQ(HelpTopicOfClass(key), QString::fromLatin1(row.Topic));
    }
    EXPECT_TRUE(HelpTopicOfClass(QStringLiteral("QDialog")).isEmpty());
    EXPECT_EQ(HelpTopicOfClass(QStringLiteral("TMainForm")), kHelpContents);
}

// Once the manual is part of the tree: every page and section the table names is there in English,
// and in Ukrainian the page (where translated) has the heading at the same position.
TEST(HelpTopics, EveryTopicIsInTheManual) {
    const QString manual = QStringLiteral(DVV_SOURCE_DIR "/docs/manual");
    if (!QFileInfo::exists(manual + QStringLiteral("/en/index.md")))
        GTEST_SKIP() << "docs/manual is not part of this source tree";
    for (const THelpTopicRow& row : HelpTopicTable()) {
        const THelpTopic topic = ParseHelpTopic(QString::fromLatin1(row.Topic));
        const QString english = manual + QStringLiteral("/en/") + topic.Page;
        ASSERT_TRUE(QFileInfo::exists(english)) << row.ClassName << ": " << english.toStdString();
        if (topic.Slug.isEmpty())
            continue;
        const QString uk = manual + QStringLiteral("/uk/") + topic.Page;
        const QStringList slugs = Slugs(ReadFileText(english));
        EXPECT_TRUE(slugs.contains(topic.Slug))
            << row.ClassName << ": no heading for " << row.Topic << " in " << english.toStdString()
            << "; it has " << slugs.join(QStringLiteral(", ")).toStdString();
        if (QFileInfo::exists(uk)) {
            const auto anchors = HeadingAnchors(ReadFileText(uk), ReadFileText(english));
            const qsizetype at = slugs.indexOf(topic.Slug);
            EXPECT_TRUE(at < 0 || size_t(at) < anchors.size())
                << uk.toStdString() << " has fewer headings than the English page";
        }
    }
}
