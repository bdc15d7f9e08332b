#include "platform/ui/HelpWindow.h"

#include "localization/HelpLanguage.h"
#include "localization/Localization.h"
#include "platform/HelpManual.h"
#include "platform/HelpTopics.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

const char* const kTopicProperty = "dvvHelpTopic";

QString ReadText(const QString& File) {
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

bool IsPage(const QUrl& Url) {
    return Url.isLocalFile() && Url.path().endsWith(QLatin1String(".md"), Qt::CaseInsensitive);
}

// The image fragments of a document, with their formats.
std::vector<std::pair<QTextFragment, QTextImageFormat>> Images(QTextDocument& Document) {
    std::vector<std::pair<QTextFragment, QTextImageFormat>> images;
    for (QTextBlock b = Document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QTextFragment f = it.fragment(); f.isValid() && f.charFormat().isImageFormat())
                images.emplace_back(f, f.charFormat().toImageFormat());
    return images;
}

// Sets Format's size for a picture of Natural size drawn at most Limit wide; true when it changed.
bool FitFormat(QTextImageFormat& Format, const QSize& Natural, int Limit) {
    if (!Natural.isValid() || Natural.width() <= 0)
        return false;
    const qreal width = Natural.width() > Limit ? Limit : Natural.width();
    const qreal height = Natural.height() * width / Natural.width();
    if (Format.hasProperty(QTextFormat::ImageWidth) && qAbs(Format.width() - width) < 0.5 &&
        qAbs(Format.height() - height) < 0.5)
        return false;
    Format.setWidth(width);
    Format.setHeight(height);
    return true;
}

void ReplaceFormat(QTextDocument& Document, const QTextFragment& Fragment, const QTextImageFormat& Format) {
    QTextCursor c(&Document);
    c.setPosition(Fragment.position());
    c.setPosition(Fragment.position() + Fragment.length(), QTextCursor::KeepAnchor);
    c.setCharFormat(Format);
}

QString ImageFileFor(const QString& PageFolder, const QString& Name) {
    const QUrl url(Name);
    if (!url.isRelative() && !url.isLocalFile())
        return {};
    QString file = url.isLocalFile() ? url.toLocalFile() : QDir(PageFolder).filePath(url.path());
    file = QDir::cleanPath(file);
    if (!QFileInfo::exists(file)) {
        // A picture not yet made in a translation: the English one.
        static const QRegularExpression language(QStringLiteral("/images/[^/]+/([^/]+)$"));
        QString english = file;
        english.replace(language, QStringLiteral("/images/en/\\1"));
        if (english != file && QFileInfo::exists(english))
            return english;
    }
    return file;
}

} // namespace

QString ManualPageHtml(const QString& Markdown, const QString& EnglishMarkdown, const QString& PageFolder,
                       int WidthLimit) {
    QTextDocument doc;
    doc.setMarkdown(Markdown, QTextDocument::MarkdownDialectGitHub);
    const std::vector<QStringList> anchors = HeadingAnchors(Markdown, EnglishMarkdown);
    size_t i = 0;
    for (QTextBlock b = doc.begin(); b.isValid() && i < anchors.size(); b = b.next()) {
        if (b.blockFormat().headingLevel() <= 0)
            continue;
        const QStringList& names = anchors[i++];
        // One name per piece of the heading's text: the document's HTML keeps only a piece's first.
        const int length = b.length() - 1;
        for (int n = 0; n < names.size() && n < length; ++n) {
            QTextCursor c(b);
            c.setPosition(b.position() + n);
            if (n + 1 < names.size() && n + 1 < length)
                c.setPosition(b.position() + n + 1, QTextCursor::KeepAnchor);
            else
                c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            QTextCharFormat f;
            f.setAnchor(true);
            f.setAnchorNames({names[n]});
            c.mergeCharFormat(f);
            if (!(n + 1 < names.size() && n + 1 < length))
                break;
        }
    }
    for (auto& [fragment, format] : Images(doc)) {
        const QString file = ImageFileFor(PageFolder, format.name());
        if (file.isEmpty())
            continue;
        format.setName(QUrl::fromLocalFile(file).toString());
        FitFormat(format, QImageReader(file).size(), WidthLimit);
        ReplaceFormat(doc, fragment, format);
    }
    return doc.toHtml();
}

// --- THelpBrowser ---

THelpBrowser::THelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("HelpBrowser"));
    // Pages of the manual open here; a web address opens in the desktop's browser.
    setOpenLinks(true);
    setOpenExternalLinks(true);
    document()->setUndoRedoEnabled(false);
    document()->setDefaultStyleSheet(
        QStringLiteral("th, td { padding: 3px 6px; } pre { background: #f3f3f3; }"));
}

void THelpBrowser::SetManual(const QString& Folder, const QString& Language) {
    FFolder = Folder;
    FLanguage = Language;
}

int THelpBrowser::ImageWidthLimit() const {
    const int margins = int(2 * document()->documentMargin()) + 8;
    return qMax(120, viewport()->width() - margins);
}

QSize THelpBrowser::NaturalSize(const QString& File) {
    auto it = FSizes.find(File);
    if (it == FSizes.end())
        it = FSizes.insert(File, QImageReader(File).size());
    return *it;
}

QString THelpBrowser::ImageFile(const QUrl& Name) const {
    const QUrl url = Name.isRelative() ? source().resolved(Name) : Name;
    return url.isLocalFile() ? ImageFileFor(QString(), url.toLocalFile()) : QString();
}

void THelpBrowser::FitImages() {
    const int limit = ImageWidthLimit();
    QTextDocument& doc = *document();
    for (auto& [fragment, format] : Images(doc)) {
        const QString file = ImageFile(QUrl(format.name()));
        if (!file.isEmpty() && FitFormat(format, NaturalSize(file), limit))
            ReplaceFormat(doc, fragment, format);
    }
}

QVariant THelpBrowser::loadResource(int type, const QUrl& name) {
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (IsPage(url)) {
        const QString file = url.toLocalFile();
        const QString text = ReadText(file);
        // The English page gives the slugs a translation's headings answer to as well.
        const QString english =
            FFolder.isEmpty()
                ? QString()
                : ReadText(QDir(FFolder).filePath(QStringLiteral("en/") + QFileInfo(file).fileName()));
        return ManualPageHtml(text, english, QFileInfo(file).absolutePath(), ImageWidthLimit());
    }
    if (type == QTextDocument::ImageResource) {
        const QString file = ImageFile(name);
        QImage image(file);
        if (!image.isNull())
            return image;
    }
    return QTextBrowser::loadResource(type, name);
}

void THelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    const QUrl url = name.isRelative() && !source().isEmpty() ? source().resolved(name) : name;
    if (!IsPage(url)) {
        QTextBrowser::doSetSource(url, type);
        return;
    }
    // Every page in the browser's language where it exists: a link from an English page shown in
    // its stead leads back to translated ones.
    const QString page = QFileInfo(url.toLocalFile()).fileName();
    QStringList looked;
    const QString file = ManualPageFile(FFolder, FLanguage, page, &looked);
    if (file.isEmpty()) {
        if (OnMissingPage)
            OnMissingPage(page, looked);
        return;
    }
    QUrl target = QUrl::fromLocalFile(file);
    target.setFragment(url.fragment());
    // The page is made HTML here (loadResource), so it is loaded as such, back and forward too.
    QTextBrowser::doSetSource(target, QTextDocument::HtmlResource);
}

void THelpBrowser::resizeEvent(QResizeEvent* event) {
    // The text at the top of the view stays there: the lines flow again and the pictures are fitted
    // again to the new width, which moves everything below the first of them.
    const bool atStart = verticalScrollBar()->value() == 0;
    const int top = cursorForPosition(QPoint(0, 0)).position();
    QTextBrowser::resizeEvent(event);
    FitImages();
    if (atStart)
        return;
    QTextCursor cursor(document());
    cursor.setPosition(top);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + cursorRect(cursor).top());
}

// --- THelpWindow ---

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    resize(820, 640);
    auto make = [this](QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        return b;
    };
    BackBtn = make(QStyle::SP_ArrowBack);
    ForwardBtn = make(QStyle::SP_ArrowForward);
    ContentsBtn = make(QStyle::SP_DirHomeIcon);
    BackBtn->setShortcut(QKeySequence::Back);
    ForwardBtn->setShortcut(QKeySequence::Forward);
    BackBtn->setEnabled(false);
    ForwardBtn->setEnabled(false);
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setClearButtonEnabled(true);
    FindEdit->setMinimumWidth(220);
    FindPreviousBtn = make(QStyle::SP_ArrowUp);
    FindNextBtn = make(QStyle::SP_ArrowDown);
    for (QToolButton* b : {FindPreviousBtn, FindNextBtn})
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    FindState = new QLabel(this);
    Browser = new THelpBrowser(this);

    auto* bar = new QHBoxLayout;
    bar->addWidget(BackBtn);
    bar->addWidget(ForwardBtn);
    bar->addWidget(ContentsBtn);
    bar->addStretch(1);
    bar->addWidget(FindState);
    bar->addWidget(FindEdit);
    bar->addWidget(FindPreviousBtn);
    bar->addWidget(FindNextBtn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(Browser, 1);

    connect(BackBtn, &QToolButton::clicked, Browser, &QTextBrowser::backward);
    connect(ForwardBtn, &QToolButton::clicked, Browser, &QTextBrowser::forward);
    connect(Browser, &QTextBrowser::backwardAvailable, BackBtn, &QWidget::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ForwardBtn, &QWidget::setEnabled);
    connect(ContentsBtn, &QToolButton::clicked, this, &THelpWindow::ContentsBtnClick);
    connect(Browser, &QTextBrowser::sourceChanged, this, [this] { UpdateTitle(); });
    connect(FindEdit, &QLineEdit::returnPressed, this,
            [this] { Find(QApplication::keyboardModifiers() & Qt::ShiftModifier); });
    connect(FindEdit, &QLineEdit::textChanged, this, [this] { FindState->clear(); });
    connect(FindNextBtn, &QToolButton::clicked, this, &THelpWindow::FindNext);
    connect(FindPreviousBtn, &QToolButton::clicked, this, &THelpWindow::FindPrevious);
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        FindEdit->setFocus(Qt::ShortcutFocusReason);
        FindEdit->selectAll();
    });
    auto* next = new QShortcut(QKeySequence::FindNext, this);
    connect(next, &QShortcut::activated, this, &THelpWindow::FindNext);
    auto* previous = new QShortcut(QKeySequence::FindPrevious, this);
    connect(previous, &QShortcut::activated, this, &THelpWindow::FindPrevious);
    // The line edit keeps Alt+Left and Alt+Right for itself; in the find field they still go back and forth.
    FindEdit->installEventFilter(this);
    Browser->OnMissingPage = [this](const QString& Page, const QStringList& Looked) {
        QStringList shown;
        for (const QString& l : Looked)
            shown << QDir::toNativeSeparators(l);
        ShowMessage(
            this, OnMessage,
            HelpLanguage().Texts(CurrentLanguage()).MsgNoPage.arg(Page, shown.join(QLatin1Char('\n'))));
    };
    UpdateLanguage();
}

THelpWindow::~THelpWindow() = default;

bool THelpWindow::Open(const QString& Folder, const QString& Language, const QString& Topic) {
    const THelpTopic topic = ParseHelpTopic(Topic);
    if (ManualPageFile(Folder, Language, topic.Page).isEmpty())
        return false;
    if (Folder != Browser->Folder() || Language != Browser->Language()) {
        // Another manual or language: the way back leads to pages of the other one.
        Browser->SetManual(Folder, Language);
        Browser->clearHistory();
    }
    QUrl url = QUrl::fromLocalFile(QDir(Folder).filePath(Language + QLatin1Char('/') + topic.Page));
    if (!topic.Slug.isEmpty())
        url.setFragment(topic.Slug);
    Browser->setSource(url);
    UpdateTitle();
    return true;
}

QString THelpWindow::CurrentPage() const {
    return QFileInfo(Browser->source().toLocalFile()).fileName();
}

QString THelpWindow::CurrentPageLanguage() const {
    return QFileInfo(Browser->source().toLocalFile()).dir().dirName();
}

QString THelpWindow::CurrentSlug() const {
    return Browser->source().fragment();
}

QString THelpWindow::HeadingAtTop() const {
    // The first heading whose text is not above the view's top (its margin may be).
    QTextDocument* doc = Browser->document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const int top = Browser->verticalScrollBar()->value();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() > 0 &&
            layout->blockBoundingRect(b).top() + b.blockFormat().topMargin() >= top - 1)
            return b.text();
    return {};
}

void THelpWindow::UpdateTitle() {
    const QString caption = HelpLanguage().Texts(CurrentLanguage()).Caption;
    QString heading;
    for (QTextBlock b = Browser->document()->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() > 0) {
            heading = b.text().trimmed();
            break;
        }
    setWindowTitle(heading.isEmpty() ? caption : heading + QStringLiteral(" — ") + caption);
}

void THelpWindow::UpdateLanguage() {
    const THelpLanguage& t = HelpLanguage().Texts(CurrentLanguage());
    BackBtn->setText(t.Back);
    BackBtn->setToolTip(t.Back + QStringLiteral(" (") +
                        QKeySequence(QKeySequence::Back).toString(QKeySequence::NativeText) +
                        QLatin1Char(')'));
    ForwardBtn->setText(t.Forward);
    ForwardBtn->setToolTip(t.Forward + QStringLiteral(" (") +
                           QKeySequence(QKeySequence::Forward).toString(QKeySequence::NativeText) +
                           QLatin1Char(')'));
    ContentsBtn->setText(t.Contents);
    FindEdit->setPlaceholderText(t.Find);
    FindNextBtn->setToolTip(t.FindNext);
    FindPreviousBtn->setToolTip(t.FindPrevious);
    if (!FindState->text().isEmpty())
        FindState->setText(t.NotFound);
    // The page shown follows the program's language.
    const QString language = HelpLanguageCode();
    if (!Browser->source().isEmpty() && language != Browser->Language() && !Browser->Folder().isEmpty())
        Open(Browser->Folder(), language, CurrentPage());
    UpdateTitle();
}

void THelpWindow::ContentsBtnClick() {
    if (!Browser->Folder().isEmpty())
        Open(Browser->Folder(), Browser->Language(), kHelpContents);
}

void THelpWindow::FindNext() {
    Find(false);
}

void THelpWindow::FindPrevious() {
    Find(true);
}

void THelpWindow::Find(bool Backward) {
    const QString text = FindEdit->text();
    FindState->clear();
    if (text.isEmpty())
        return;
    const QTextDocument::FindFlags flags =
        Backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (Browser->find(text, flags))
        return;
    // Round the end of the page to its other end.
    const QTextCursor kept = Browser->textCursor();
    QTextCursor wrap(Browser->document());
    wrap.movePosition(Backward ? QTextCursor::End : QTextCursor::Start);
    Browser->setTextCursor(wrap);
    if (!Browser->find(text, flags)) {
        Browser->setTextCursor(kept);
        FindState->setText(HelpLanguage().Texts(CurrentLanguage()).NotFound);
    }
}

bool THelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FindEdit &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool back = key->matches(QKeySequence::Back), forward = key->matches(QKeySequence::Forward);
        if (back || forward) {
            if (event->type() == QEvent::KeyPress) {
                if (back)
                    Browser->backward();
                else
                    Browser->forward();
            }
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void THelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (FindEdit->hasFocus() && !FindEdit->text().isEmpty())
            FindEdit->clear();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// --- THelp ---

namespace {
QPointer<THelp>& CurrentHelp() {
    static QPointer<THelp> help;
    return help;
}
} // namespace

THelp::THelp(QObject* parent) : QObject(parent) {
    CurrentHelp() = this;
    qApp->installEventFilter(this);
}

THelp::~THelp() {
    qApp->removeEventFilter(this);
    QObject::disconnect(FModalWatch);
}

THelp* THelp::Instance() {
    return CurrentHelp().data();
}

bool THelp::ShowTopic(const QString& Topic, QWidget* From) {
    const THelpLanguage& t = HelpLanguage().Texts(CurrentLanguage());
    QWidget* parent = From ? From->window() : QApplication::activeWindow();
    const QStringList candidates = ManualFolderCandidates();
    const QString folder = FindManualFolder(candidates);
    if (folder.isEmpty()) {
        QStringList shown;
        for (const QString& c : candidates)
            shown << QDir::toNativeSeparators(c);
        if (shown.isEmpty())
            shown << QStringLiteral("DVV_MANUAL_DIR");
        ShowMessage(parent, OnMessage, t.MsgNoManual.arg(shown.join(QLatin1Char('\n'))));
        return false;
    }
    const THelpTopic topic = ParseHelpTopic(Topic.isEmpty() ? kHelpContents : Topic);
    const QString language = HelpLanguageCode();
    QStringList looked;
    if (ManualPageFile(folder, language, topic.Page, &looked).isEmpty()) {
        QStringList shown;
        for (const QString& l : looked)
            shown << QDir::toNativeSeparators(l);
        if (shown.isEmpty())
            shown << QDir::toNativeSeparators(QDir(folder).filePath(topic.Page));
        ShowMessage(parent, OnMessage, t.MsgNoPage.arg(topic.Page, shown.join(QLatin1Char('\n'))));
        return false;
    }
    if (!FWindow) {
        FWindow = std::make_unique<THelpWindow>();
        FWindow->OnMessage = [this](const QString& Text) { ShowMessage(FWindow.get(), OnMessage, Text); };
    }
    StandBesideModal();
    // Shown first, so that the page is laid out (and its pictures fitted) at the window's width.
    FWindow->show();
    FWindow->Open(folder, language,
                  topic.Slug.isEmpty() ? topic.Page : topic.Page + QLatin1Char('#') + topic.Slug);
    FWindow->raise();
    FWindow->activateWindow();
    return true;
}

bool THelp::ShowHelpFor(QWidget* Widget) {
    return ShowTopic(HelpTopicOf(Widget), Widget);
}

void THelp::StandBesideModal() {
    // A window modal to the whole program blocks every window that does not stand on it, the help
    // window too; it stands on that one while it is open. Windows modal to their parents only leave
    // the help window (which has no parent) alone.
    FWindow->winId();
    QWindow* handle = FWindow->windowHandle();
    if (!handle)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    QWindow* over = nullptr;
    if (modal && modal->window() != FWindow.get() && modal->windowModality() == Qt::ApplicationModal)
        over = modal->window()->windowHandle();
    QObject::disconnect(FModalWatch);
    if (handle->transientParent() != over)
        handle->setTransientParent(over);
    if (over)
        FModalWatch = connect(over, &QWindow::visibleChanged, this, [this, over](bool Visible) {
            if (Visible || !FWindow || !FWindow->windowHandle())
                return;
            if (FWindow->windowHandle()->transientParent() == over)
                FWindow->windowHandle()->setTransientParent(nullptr);
            QObject::disconnect(FModalWatch);
        });
}

bool THelp::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    // F1 is the help's wherever the focus is: no shortcut of a window takes it first.
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (!key->isAutoRepeat()) {
        QWidget* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            widget = QApplication::focusWidget();
        if (!widget)
            widget = QApplication::activeWindow();
        ShowHelpFor(widget);
    }
    return true;
}

// --- topics ---

QString HelpTopicOf(const QWidget* Widget) {
    for (const QWidget* w = Widget; w; w = w->parentWidget()) {
        const QString own = w->property(kTopicProperty).toString();
        if (!own.isEmpty())
            return own;
        if (!w->objectName().isEmpty())
            if (const QString named = HelpTopicOfClass(QLatin1Char('#') + w->objectName()); !named.isEmpty())
                return named;
        for (const QMetaObject* m = w->metaObject(); m; m = m->superClass()) {
            const QString topic = HelpTopicOfClass(QString::fromLatin1(m->className()));
            if (!topic.isEmpty())
                return topic;
        }
    }
    return kHelpContents;
}

void SetHelpTopic(QWidget* Widget, const QString& Topic) {
    if (Widget)
        Widget->setProperty(kTopicProperty, Topic);
}

QString HelpLanguageCode() {
    return CurrentLanguage() == liUkrainian ? QStringLiteral("uk") : QStringLiteral("en");
}

bool ShowHelpFor(QWidget* Widget) {
    THelp* help = THelp::Instance();
    return help && help->ShowHelpFor(Widget);
}
