#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// A decimal number as a person types it into an entry: "." always works as the decimal separator,
// and so does the separator of the user's locale (the "," of Ukrainian, Russian, German…), so that
// "1,5" and "1.5" give the same number whatever the language. Leading and trailing blanks are
// ignored. Thousands separators are not numbers' part here ("1,234.5" is refused rather than read
// as something the user did not mean), nor are "nan" and "inf".
std::optional<double> ParseFloatText(const QString& Text);
// As ParseFloatText with the given locale in place of the user's (for tests and callers that know
// the locale the text came from).
std::optional<double> ParseFloatText(const QString& Text, const QLocale& Locale);
