#pragma once

#include "platform/ui/WindowSupport.h"

#include <QHash>
#include <QPointer>
#include <QSize>
#include <QTextBrowser>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;
class QWindow;

// The user manual's pages (Markdown, GitHub dialect) shown offline. A page is read from the manual's
// folder in the browser's language, or in English when that language lacks it; a link to another
// page goes the same way. Each heading carries its own slug and the slug of the English heading at
// the same position, so "PAGE.md#slug" (written against the English page) finds the section in every
// translation. Pictures wider than the page are drawn to its width.
class THelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit THelpBrowser(QWidget* parent = nullptr);

    void SetManual(const QString& Folder, const QString& Language);
    QString Folder() const { return FFolder; }
    QString Language() const { return FLanguage; }
    // The widest a picture is drawn: the page's width inside its margins.
    int ImageWidthLimit() const;
    // Draws every picture of the shown page at its own width or the limit, whichever is smaller.
    void FitImages();

    // A page a link names that exists in no language: its name and the files tried.
    std::function<void(const QString& Page, const QStringList& Looked)> OnMissingPage;

    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A picture's file: the page's language's own, else the English one (a picture not yet made in
    // a translation).
    QString ImageFile(const QUrl& Name) const;
    QSize NaturalSize(const QString& File);

    QString FFolder;
    QString FLanguage;
    QHash<QString, QSize> FSizes;
};

// A page's Markdown made into the browser's document (HTML): anchors on the headings (see
// THelpBrowser), pictures (found relative to PageFolder) no wider than WidthLimit.
QString ManualPageHtml(const QString& Markdown, const QString& EnglishMarkdown, const QString& PageFolder,
                       int WidthLimit);

// The help window: back, forward, contents, find in the page, and the page. One for the program,
// without a parent, so the device windows (modal to the windows they stand on) leave it usable.
class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent = nullptr);
    ~THelpWindow() override;

    // Shows Topic ("PAGE.md#slug") of the manual in Folder in Language; false when the page exists in
    // no language (nothing changes then).
    bool Open(const QString& Folder, const QString& Language, const QString& Topic);
    // The page shown: its file name ("connecting.md"), the language folder it came from ("uk") and
    // the section asked for.
    QString CurrentPage() const;
    QString CurrentPageLanguage() const;
    QString CurrentSlug() const;
    // The heading the page is scrolled to: the first one whose text is not above the view's top.
    QString HeadingAtTop() const;

    Q_INVOKABLE void UpdateLanguage();

    // Says that a page is missing; a message box unless replaced (tests replace it).
    TMessageHook OnMessage;

    THelpBrowser* Browser = nullptr;
    QToolButton *BackBtn = nullptr, *ForwardBtn = nullptr, *ContentsBtn = nullptr;
    QToolButton *FindNextBtn = nullptr, *FindPreviousBtn = nullptr;
    QLineEdit* FindEdit = nullptr;
    QLabel* FindState = nullptr;

public Q_SLOTS:
    void ContentsBtnClick();
    void FindNext();
    void FindPrevious();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Find(bool Backward);
    void UpdateTitle();
};

// The program's help: the one help window, and F1 wherever the focus is. F1 opens the help at the
// topic of the focused widget: the topic set on it or on a widget it lies in (SetHelpTopic), else
// that of the first of them whose class is in the topic table (HelpTopicTable), else the contents.
// The manual is looked for where ManualFolderCandidates says; a missing manual or page is said in a
// message that names where it was looked for. Pages are in the program's language (Ukrainian, else
// English).
class THelp : public QObject {
    Q_OBJECT
public:
    explicit THelp(QObject* parent = nullptr);
    ~THelp() override;
    // The help made last and still alive; null when there is none.
    static THelp* Instance();

    // False (after the message) when the manual or the page is missing.
    bool ShowTopic(const QString& Topic, QWidget* From = nullptr);
    bool ShowHelpFor(QWidget* Widget);
    // Null until the help was first shown.
    THelpWindow* Window() const { return FWindow.get(); }

    // Says what is missing; a message box over the window F1 came from unless replaced.
    TMessageHook OnMessage;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Under a window modal to the whole program the help window stands on that window, which then
    // does not block it.
    void StandBesideModal();

    std::unique_ptr<THelpWindow> FWindow;
    QMetaObject::Connection FModalWatch;
};

// The topic of Widget: see THelp. Never empty (the contents at least).
QString HelpTopicOf(const QWidget* Widget);
// A topic of a widget of its own (a part of a window that another page tells about).
void SetHelpTopic(QWidget* Widget, const QString& Topic);
// The language folder of the manual for the program's language: "uk" or "en".
QString HelpLanguageCode();
// Opens the help for Widget through the program's help; false when the program has none, or the
// manual or page is missing.
bool ShowHelpFor(QWidget* Widget);
