// The help window on manuals of the tests' own: pages, links, sections in English and by position in
// Ukrainian, pictures, finding in the page, F1 from any window, and what is said when the manual or a
// page is missing.
#include "platform/ui/HelpWindow.h"
#include "localization/Localization.h"
#include "platform/HelpManual.h"
#include "support/LanguageRestored.h"
#include "support/TestManual.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

QString LongText(const QString& Word) {
    QString text;
    for (int i = 0; i < 40; ++i)
        text += Word + QStringLiteral(" %1.\n\n").arg(i);
    return text;
}

// A manual with the contents, a page of sections long enough to scroll, a page only in English and
// pictures (the Ukrainian one of "small" not made yet).
struct TManual : TTestManual {
    TManual() {
        Write(
            QStringLiteral("en/index.md"),
            QStringLiteral("# Contents\n\n- [Channel windows](channel-windows.md)\n- "
                           "[Outputs](channel-windows.md#analog-outputs)\n"
                           "- [Traffic](traffic.md)\n- [Lost](lost.md)\n\n![Wide](../images/en/wide.png)\n\n"
                           "![Small](../images/en/small.png)\n"));
        Write(QStringLiteral("uk/index.md"),
              QStringLiteral("# Зміст\n\n- [Вікна каналів](channel-windows.md)\n- "
                             "[Виходи](channel-windows.md#analog-outputs)\n"
                             "- "
                             "[Трафік](traffic.md)\n\n![Широка](../images/uk/wide.png)\n\n![Мала](../images/"
                             "uk/small.png)\n"));
        Write(QStringLiteral("en/channel-windows.md"),
              QStringLiteral("# Channel windows\n\n") + LongText(QStringLiteral("Intro")) +
                  QStringLiteral("## Analog inputs\n\n") + LongText(QStringLiteral("Inputs")) +
                  QStringLiteral("```\n# not a heading\n```\n\n## Analog outputs\n\n") +
                  LongText(QStringLiteral("Outputs")) + QStringLiteral("## Discrete inputs\n\n") +
                  LongText(QStringLiteral("Discrete")) +
                  QStringLiteral("[Contents](index.md) [Up](#analog-inputs)\n"));
        Write(QStringLiteral("uk/channel-windows.md"),
              QStringLiteral("# Вікна каналів\n\n") + LongText(QStringLiteral("Вступ")) +
                  QStringLiteral("## Аналогові входи\n\n") + LongText(QStringLiteral("Входи")) +
                  QStringLiteral("```\n# не заголовок\n```\n\n## Аналогові виходи\n\n") +
                  LongText(QStringLiteral("Виходи")) + QStringLiteral("## Дискретні входи\n\n") +
                  LongText(QStringLiteral("Дискретні")) + QStringLiteral("[Зміст](index.md)\n"));
        Write(QStringLiteral("en/traffic.md"),
              QStringLiteral("# Traffic\n\nOnly in English. [Channel windows](channel-windows.md)\n"));
        Image(QStringLiteral("images/en/wide.png"), QSize(1600, 400));
        Image(QStringLiteral("images/uk/wide.png"), QSize(1600, 400));
        Image(QStringLiteral("images/en/small.png"), QSize(120, 60));
    }
    void Image(const QString& Relative, QSize Size) {
        QDir().mkpath(QFileInfo(Path(Relative)).absolutePath());
        QImage image(Size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(Path(Relative)));
    }
};

// The program's help as the main window makes it, with its messages kept.
struct THelpFixture {
    TLanguageRestored Language;
    TManual Manual;
    THelp Help;
    QStringList Said;
    THelpFixture() {
        SetCurrentLanguage(liEnglish);
        Help.OnMessage = [this](const QString& Text) { Said << Text; };
    }
    THelpWindow& Window() { return *Help.Window(); }
};

// The image formats of the page shown: the file's name and the width it is drawn at.
std::vector<std::pair<QString, qreal>> ShownImages(QTextDocument& Document) {
    std::vector<std::pair<QString, qreal>> images;
    for (QTextBlock b = Document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                images.emplace_back(QFileInfo(QUrl(f.name()).toLocalFile()).filePath(), f.width());
            }
    return images;
}

void PressF1(QWidget* Widget) {
    QTest::keyClick(Widget, Qt::Key_F1);
}

} // namespace

TEST(HelpPageHtml, HeadingsCarryTheirSlugsAndTheEnglishOnesByPosition) {
    const QString en =
        QStringLiteral("# Channel windows\n\n## Analog inputs\n\n```\n# code\n```\n\nUnderlined\n---\n");
    const QString uk =
        QStringLiteral("# Вікна каналів\n\n## Аналогові входи\n\n```\n# код\n```\n\nПідкреслений\n---\n");
    QTextDocument shown;
    shown.setHtml(ManualPageHtml(uk, en, QDir::tempPath(), 500));
    QStringList names;
    for (QTextBlock b = shown.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            names << it.fragment().charFormat().anchorNames();
    EXPECT_TRUE(names.contains(QStringLiteral("analog-inputs")))
        << names.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("аналогові-входи")));
    // The underlined heading is the third in both: the code block's "#" line is none.
    EXPECT_TRUE(names.contains(QStringLiteral("underlined")));
    EXPECT_TRUE(names.contains(QStringLiteral("підкреслений")));
    EXPECT_FALSE(names.contains(QStringLiteral("code")));
}

TEST(HelpWindow, OpensAPageAtASectionAndLinksNavigateBackAndForth) {
    THelpFixture f;
    ASSERT_TRUE(f.Help.ShowTopic(QStringLiteral("channel-windows.md#analog-outputs")));
    THelpWindow& w = f.Window();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.CurrentPage(), QStringLiteral("channel-windows.md"));
    EXPECT_EQ(w.HeadingAtTop(), QStringLiteral("Analog outputs"));
    EXPECT_GT(w.Browser->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Channel windows")))
        << w.windowTitle().toStdString();

    // A link to a section of the same page, then to another page.
    w.Browser->setSource(QUrl(QStringLiteral("#analog-inputs")));
    EXPECT_EQ(w.HeadingAtTop(), QStringLiteral("Analog inputs"));
    w.Browser->setSource(QUrl(QStringLiteral("index.md")));
    EXPECT_EQ(w.CurrentPage(), QStringLiteral("index.md"));
    EXPECT_EQ(w.Browser->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(w.BackBtn->isEnabled());
    EXPECT_FALSE(w.ForwardBtn->isEnabled());
    w.Browser->setSource(QUrl(QStringLiteral("channel-windows.md#discrete-inputs")));
    EXPECT_EQ(w.HeadingAtTop(), QStringLiteral("Discrete inputs"));

    QTest::mouseClick(w.BackBtn, Qt::LeftButton);
    EXPECT_EQ(w.CurrentPage(), QStringLiteral("index.md"));
    EXPECT_TRUE(w.ForwardBtn->isEnabled());
    QTest::mouseClick(w.ForwardBtn, Qt::LeftButton);
    EXPECT_EQ(w.CurrentPage(), QStringLiteral("channel-windows.md"));
    EXPECT_EQ(w.HeadingAtTop(), QStringLiteral("Discrete inputs"));
    QTest::mouseClick(w.ContentsBtn, Qt::LeftButton);
    EXPECT_EQ(w.CurrentPage(), QStringLiteral("index.md"));
    // The keys of the way back and forth, from the find field too.
    QApplication::setActiveWindow(&w);
    w.FindEdit->setFocus();
    QTest::keyClick(w.FindEdit, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(w.CurrentPage(), QStringLiteral("channel-windows.md"));
    QTest::keyClick(w.Browser, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(w.CurrentPage(), QStringLiteral("index.md"));
    EXPECT_TRUE(f.Said.isEmpty()) << f.Said.join(QLatin1Char('\n')).toStdString();
    w.close();
}

TEST(HelpWindow, UkrainianPagesFindEnglishSlugsByPositionAndFallBackToEnglish) {
    THelpFixture f;
    SetCurrentLanguage(liUkrainian);
    ASSERT_TRUE(f.Help.ShowTopic(QStringLiteral("channel-windows.md#analog-outputs")));
    THelpWindow& w = f.Window();
    EXPECT_EQ(w.CurrentPageLanguage(), QStringLiteral("uk"));
    EXPECT_EQ(w.HeadingAtTop(), QStringLiteral("Аналогові виходи"));
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("Довідка"))) << w.windowTitle().toStdString();
    EXPECT_EQ(w.ContentsBtn->text(), QStringLiteral("Зміст"));
    w.Browser->setSource(QUrl(QStringLiteral("#discrete-inputs")));
    EXPECT_EQ(w.HeadingAtTop(), QStringLiteral("Дискретні входи"));

    // Not translated yet: the English page; its links lead back to Ukrainian pages.
    w.Browser->setSource(QUrl(QStringLiteral("traffic.md")));
    EXPECT_EQ(w.CurrentPage(), QStringLiteral("traffic.md"));
    EXPECT_EQ(w.CurrentPageLanguage(), QStringLiteral("en"));
    w.Browser->setSource(QUrl(QStringLiteral("channel-windows.md")));
    EXPECT_EQ(w.CurrentPageLanguage(), QStringLiteral("uk"));

    // Back to English: the page shown follows.
    SetCurrentLanguage(liEnglish);
    w.UpdateLanguage();
    EXPECT_EQ(w.CurrentPage(), QStringLiteral("channel-windows.md"));
    EXPECT_EQ(w.CurrentPageLanguage(), QStringLiteral("en"));
    EXPECT_EQ(w.ContentsBtn->text(), QStringLiteral("Contents"));
    EXPECT_TRUE(f.Said.isEmpty()) << f.Said.join(QLatin1Char('\n')).toStdString();
    w.close();
}

TEST(HelpWindow, PicturesShowAndWideOnesAreDrawnToTheWindowsWidth) {
    THelpFixture f;
    SetCurrentLanguage(liUkrainian);
    ASSERT_TRUE(f.Help.ShowTopic(QStringLiteral("index.md")));
    THelpWindow& w = f.Window();
    w.resize(700, 500);
    QApplication::processEvents();
    const auto images = ShownImages(*w.Browser->document());
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].first, f.Manual.Path(QStringLiteral("images/uk/wide.png")));
    EXPECT_LE(images[0].second, w.Browser->viewport()->width());
    EXPECT_GT(images[0].second, w.Browser->viewport()->width() / 2);
    // The Ukrainian "small" is not made: the English one shows, at its own size.
    EXPECT_EQ(images[1].first, f.Manual.Path(QStringLiteral("images/en/small.png")));
    EXPECT_EQ(images[1].second, 120);
    EXPECT_FALSE(
        w.Browser->document()
            ->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(images[1].first))
            .isNull() &&
        w.Browser->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(images[1].first)).isNull());

    // Narrower: the wide picture follows; wider: never beyond its own width.
    w.resize(450, 500);
    QApplication::processEvents();
    EXPECT_LE(ShownImages(*w.Browser->document())[0].second, w.Browser->viewport()->width());
    w.resize(2400, 500);
    QApplication::processEvents();
    EXPECT_EQ(ShownImages(*w.Browser->document())[0].second, 1600);
    w.close();
}

// A window made narrower or wider keeps the section the reader is at: the lines flow again and the
// pictures are fitted again, which moves everything below them.
TEST(HelpWindow, ResizingKeepsTheSectionAtTheTop) {
    THelpFixture f;
    // Paragraphs that wrap, and a wide picture above the section.
    QString words;
    for (int i = 0; i < 60; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    QString paragraphs;
    for (int i = 0; i < 12; ++i)
        paragraphs += words + QStringLiteral("\n\n");
    f.Manual.Write(QStringLiteral("en/flash-and-lite.md"),
                   QStringLiteral("# Flash\n\n![Wide](../images/en/wide.png)\n\n") + paragraphs +
                       QStringLiteral("## Analog outputs\n\n") + paragraphs + paragraphs);
    ASSERT_TRUE(f.Help.ShowTopic(QStringLiteral("flash-and-lite.md#analog-outputs")));
    THelpWindow& w = f.Window();
    QApplication::processEvents();
    ASSERT_EQ(w.HeadingAtTop(), QStringLiteral("Analog outputs"));
    // Where the heading's line is in the view, in pixels from its top.
    const auto headingY = [&] {
        for (QTextBlock b = w.Browser->document()->begin(); b.isValid(); b = b.next())
            if (b.text() == QLatin1String("Analog outputs"))
                return w.Browser->cursorRect(QTextCursor(b)).top();
        return -1000;
    };
    const int before = headingY();
    EXPECT_LT(std::abs(before), 40);
    for (const int width : {420, 1500, 700}) {
        w.resize(width, 500);
        QApplication::processEvents();
        EXPECT_LT(std::abs(headingY() - before), 8) << width;
    }
    // At the start of a page it stays at the start.
    w.Browser->setSource(QUrl(QStringLiteral("index.md")));
    w.resize(500, 500);
    QApplication::processEvents();
    EXPECT_EQ(w.Browser->verticalScrollBar()->value(), 0);
    w.close();
}

TEST(HelpWindow, FindsInThePageRoundItsEndAndSaysWhenNothingIs) {
    THelpFixture f;
    ASSERT_TRUE(f.Help.ShowTopic(QStringLiteral("channel-windows.md")));
    THelpWindow& w = f.Window();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(w.Browser, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(w.FindEdit->hasFocus() || QApplication::focusWidget() == w.FindEdit);
    w.FindEdit->setText(QStringLiteral("Outputs 3."));
    QTest::keyClick(w.FindEdit, Qt::Key_Return);
    EXPECT_EQ(w.Browser->textCursor().selectedText(), QStringLiteral("Outputs 3."));
    const int first = w.Browser->textCursor().position();
    // The only match: found again after going round the end.
    w.FindNext();
    EXPECT_EQ(w.Browser->textCursor().position(), first);
    EXPECT_TRUE(w.FindState->text().isEmpty());
    w.FindPrevious();
    EXPECT_EQ(w.Browser->textCursor().selectedText(), QStringLiteral("Outputs 3."));
    w.FindEdit->setText(QStringLiteral("no such words"));
    w.FindNext();
    EXPECT_EQ(w.FindState->text(), QStringLiteral("Not found"));
    EXPECT_EQ(w.Browser->textCursor().position(), first);
    w.close();
}

TEST(Help, SaysWhereItLookedWhenTheManualOrAPageIsMissing) {
    TLanguageRestored language;
    SetCurrentLanguage(liEnglish);
    TTestManual empty;
    THelp help;
    QStringList said;
    help.OnMessage = [&](const QString& Text) { said << Text; };
    EXPECT_FALSE(help.ShowTopic(QStringLiteral("index.md")));
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("The user manual was not found"))) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(QDir::toNativeSeparators(empty.Folder.path())));
    EXPECT_EQ(help.Window(), nullptr);

    ASSERT_NO_FATAL_FAILURE(
        empty.Write(QStringLiteral("en/index.md"), QStringLiteral("# Contents\n\n[Lost](lost.md)\n")));
    SetCurrentLanguage(liUkrainian);
    EXPECT_FALSE(help.ShowTopic(QStringLiteral("emulator.md#faults")));
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said[1].startsWith(QStringLiteral("Сторінку довідки \"emulator.md\" не знайдено")))
        << said[1].toStdString();
    EXPECT_TRUE(said[1].contains(QDir::toNativeSeparators(empty.Path(QStringLiteral("uk/emulator.md")))));
    EXPECT_TRUE(said[1].contains(QDir::toNativeSeparators(empty.Path(QStringLiteral("en/emulator.md")))));

    // A link to a page that is nowhere: said, and the page stays.
    ASSERT_TRUE(help.ShowTopic(QStringLiteral("index.md")));
    help.Window()->Browser->setSource(QUrl(QStringLiteral("lost.md")));
    ASSERT_EQ(said.size(), 3);
    EXPECT_TRUE(said[2].contains(QStringLiteral("lost.md")));
    EXPECT_EQ(help.Window()->CurrentPage(), QStringLiteral("index.md"));
    help.Window()->close();
}

TEST(Help, F1OpensThePageOfTheFocusedWidgetsWindowOrOfTheWindowItStandsOn) {
    THelpFixture f;
    // A window with a topic of its own and a part with another (the program's windows have theirs
    // by class in the topic table, which the shell's tests go through).
    QDialog traffic;
    auto* edit = new QLineEdit(&traffic);
    auto* part = new QPushButton(&traffic);
    auto* layout = new QVBoxLayout(&traffic);
    layout->addWidget(edit);
    layout->addWidget(part);
    SetHelpTopic(&traffic, QStringLiteral("channel-windows.md#analog-inputs"));
    SetHelpTopic(part, QStringLiteral("channel-windows.md#discrete-inputs"));
    // A shortcut of the window on F1 does not take the key from the help.
    int shortcutFired = 0;
    auto* action = new QAction(&traffic);
    action->setShortcut(Qt::Key_F1);
    traffic.addAction(action);
    QObject::connect(action, &QAction::triggered, [&] { ++shortcutFired; });
    traffic.show();
    traffic.activateWindow();
    edit->setFocus();
    QApplication::processEvents();

    PressF1(edit);
    ASSERT_NE(f.Help.Window(), nullptr);
    EXPECT_TRUE(f.Window().isVisible());
    EXPECT_EQ(f.Window().CurrentPage(), QStringLiteral("channel-windows.md"));
    EXPECT_EQ(f.Window().HeadingAtTop(), QStringLiteral("Analog inputs"));
    EXPECT_EQ(shortcutFired, 0);

    PressF1(part);
    EXPECT_EQ(f.Window().HeadingAtTop(), QStringLiteral("Discrete inputs"));

    // Not in the table: the window it stands on.
    QDialog child(&traffic);
    auto* inChild = new QLineEdit(&child);
    child.show();
    PressF1(inChild);
    EXPECT_EQ(f.Window().HeadingAtTop(), QStringLiteral("Analog inputs"));

    // Nothing anywhere: the contents.
    QWidget alone;
    auto* inAlone = new QLineEdit(&alone);
    alone.show();
    PressF1(inAlone);
    EXPECT_EQ(f.Window().CurrentPage(), QStringLiteral("index.md"));

    // Still one help window.
    int helpWindows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<THelpWindow*>(w))
            ++helpWindows;
    EXPECT_EQ(helpWindows, 1);
    EXPECT_TRUE(f.Said.isEmpty()) << f.Said.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(HelpTopicOf(f.Help.Window()), QStringLiteral("index.md"));
    // A part named in the table: its object name goes before its window's class.
    QWidget flash(f.Help.Window());
    flash.setObjectName(QStringLiteral("DevicePropsFlashPage"));
    EXPECT_EQ(HelpTopicOf(&flash), QStringLiteral("flash-and-lite.md#saving-to-flash"));
    f.Window().close();
}

namespace {

// Clicks the help window's contents button the way the window system delivers a click, which a modal
// window that blocks the help window would swallow; true when the contents page opened.
bool ClickContentsThroughTheWindowSystem(THelpWindow& Window) {
    QWindow* handle = Window.windowHandle();
    if (!handle)
        return false;
    const QPoint at = Window.ContentsBtn->mapTo(&Window, Window.ContentsBtn->rect().center());
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    return Window.CurrentPage() == QStringLiteral("index.md");
}

} // namespace

TEST(Help, TheHelpWindowIsUsableBesideModalWindows) {
    for (const Qt::WindowModality modality : {Qt::WindowModal, Qt::ApplicationModal}) {
        SCOPED_TRACE(modality == Qt::WindowModal ? "window modal" : "application modal");
        THelpFixture f;
        QWidget main;
        main.show();
        QDialog device(&main);
        auto* edit = new QLineEdit(&device);
        (void)edit;
        SetHelpTopic(&device, QStringLiteral("channel-windows.md#analog-outputs"));
        device.setWindowModality(modality);
        bool clicked = false, shown = false;
        QTimer::singleShot(50, [&] {
            QApplication::setActiveWindow(&device);
            edit->setFocus();
            PressF1(edit);
            shown = f.Help.Window() && f.Window().isVisible() &&
                    f.Window().HeadingAtTop() == QStringLiteral("Analog outputs");
            if (shown)
                clicked = ClickContentsThroughTheWindowSystem(f.Window());
            device.reject();
        });
        device.exec();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(clicked);
        // Once the modal window has gone, the help window stands on nothing again.
        if (f.Help.Window() && f.Window().windowHandle())
            EXPECT_EQ(f.Window().windowHandle()->transientParent(), nullptr);
        if (f.Help.Window())
            f.Window().close();
    }
}
