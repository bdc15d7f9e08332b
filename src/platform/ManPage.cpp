#include "platform/ManPage.h"

#include <algorithm>

namespace {

QString OptionWords(const TProgramOption& Option) {
    QString t = QStringLiteral("--") + Option.Name;
    if (!Option.Arg.isEmpty())
        t += QLatin1Char(' ') + Option.Arg;
    if (!Option.Short.isEmpty())
        t.prepend(QStringLiteral("-%1, ").arg(Option.Short));
    return t;
}

} // namespace

const TProgramOption* FindProgramOption(const std::vector<TProgramOption>& Options, const QString& Arg,
                                        QString* Value) {
    for (const TProgramOption& o : Options) {
        if (!o.Short.isEmpty() && Arg == QLatin1Char('-') + o.Short)
            return &o;
        const QString full = QStringLiteral("--") + o.Name;
        if (Arg == full)
            return &o;
        if (!o.Arg.isEmpty() && Arg.startsWith(full + QLatin1Char('='))) {
            if (Value)
                *Value = Arg.mid(full.size() + 1);
            return &o;
        }
    }
    return nullptr;
}

QString ProgramOptionsHelp(const std::vector<TProgramOption>& Options) {
    qsizetype width = 0;
    for (const TProgramOption& o : Options)
        width = std::max(width, OptionWords(o).size());
    QString t;
    for (const TProgramOption& o : Options) {
        const QStringList lines = o.Help.split(QLatin1Char('\n'));
        t += QStringLiteral("  %1  %2\n").arg(OptionWords(o).leftJustified(width), lines.first());
        for (qsizetype i = 1; i < lines.size(); ++i)
            t += QString(width + 4, QLatin1Char(' ')) + lines[i] + QLatin1Char('\n');
    }
    return t;
}

QString ManRoff(QString Text) {
    Text.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    // Hyphen-minus, so options can be copied and searched.
    Text.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    Text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (Text.startsWith(QLatin1Char('.')) || Text.startsWith(QLatin1Char('\'')))
        Text.prepend(QStringLiteral("\\&"));
    return Text;
}

QString ManPageText(const TManPage& Page) {
    QString t = QStringLiteral(".TH %1 1 \"\" \"dovuvavarovod %2\" \"User Commands\"\n")
                    .arg(ManRoff(Page.Name.toUpper()), QStringLiteral(DVV_VERSION));
    // Options and synopses are copied by hand: never hyphenate or stretch them.
    t += QStringLiteral(".nh\n.ad l\n");
    t += QStringLiteral(".SH NAME\n%1 \\- %2\n").arg(ManRoff(Page.Name), ManRoff(Page.Summary));
    t += QStringLiteral(".SH SYNOPSIS\n") + Page.Synopsis.join(QStringLiteral("\n.br\n")) + QLatin1Char('\n');
    t += QStringLiteral(".SH DESCRIPTION\n");
    const QStringList paragraphs = Page.Description.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < paragraphs.size(); ++i)
        t += (i ? QStringLiteral(".PP\n") : QString()) + ManRoff(paragraphs[i]) + QLatin1Char('\n');
    if (!Page.Options.empty()) {
        t += QStringLiteral(".SH OPTIONS\n");
        for (const TProgramOption& o : Page.Options) {
            t += QStringLiteral(".TP\n");
            if (!o.Short.isEmpty())
                t += QStringLiteral("\\fB\\-%1\\fR, ").arg(ManRoff(o.Short));
            t += QStringLiteral("\\fB\\-\\-%1\\fR").arg(ManRoff(o.Name));
            if (!o.Arg.isEmpty())
                t += QStringLiteral(" \\fI%1\\fR").arg(ManRoff(o.Arg));
            t += QLatin1Char('\n') + ManRoff(o.Help) + QLatin1Char('\n');
        }
        if (!Page.OptionsNote.isEmpty())
            t += QStringLiteral(".PP\n") + ManRoff(Page.OptionsNote) + QLatin1Char('\n');
    }
    for (const auto& [title, body] : Page.Sections)
        t += QStringLiteral(".SH %1\n%2")
                 .arg(title, body.endsWith(QLatin1Char('\n')) ? body : body + QLatin1Char('\n'));
    t += QStringLiteral(".SH SEE ALSO\n");
    QStringList pages;
    for (const QString& p : Page.SeeAlso)
        pages << QStringLiteral("\\fB%1\\fR(1)").arg(ManRoff(p));
    if (!pages.isEmpty())
        t += pages.join(QStringLiteral(", ")) + QStringLiteral("\n.PP\n");
    t += QStringLiteral("The user manual, task by task: \\fI%1\\fR (in Ukrainian: \\fIuk/index.md\\fR beside "
                        "\\fIen\\fR). In \\fBdovuvavarovod\\fR, \\fBF1\\fR opens it.\n")
             .arg(ManRoff(QString::fromLatin1(kInstalledManual)));
    return t;
}
