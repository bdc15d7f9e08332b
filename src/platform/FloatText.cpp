#include "platform/FloatText.h"

#include <cmath>

std::optional<double> ParseFloatText(const QString& Text) {
    return ParseFloatText(Text, QLocale());
}

std::optional<double> ParseFloatText(const QString& Text, const QLocale& Locale) {
    QString t = Text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The locale's own minus sign (some locales use U+2212) reads as "-".
    const QString minus = Locale.negativeSign();
    if (!minus.isEmpty() && minus != QStringLiteral("-"))
        t.replace(minus, QStringLiteral("-"));
    // One decimal separator at most, whichever the user typed: "." or the locale's (a comma is
    // taken in every locale, so a text copied from a comma locale still reads).
    const QString point = Locale.decimalPoint();
    if (!point.isEmpty() && point != QStringLiteral("."))
        t.replace(point, QStringLiteral("."));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}
