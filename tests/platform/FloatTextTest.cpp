// Decimal numbers typed into entries: "." and the locale's separator alike, nothing half-read.
#include "platform/FloatText.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(FloatText, PointAndTheLocaleSeparatorGiveTheSameNumber) {
    const QLocale uk(QLocale::Ukrainian, QLocale::Ukraine);
    const QLocale de(QLocale::German, QLocale::Germany);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    for (const QLocale& l : {uk, de, en, QLocale::c()}) {
        SCOPED_TRACE(l.name().toStdString());
        EXPECT_EQ(ParseFloatText(QStringLiteral("1.5"), l), 1.5);
        EXPECT_EQ(ParseFloatText(QStringLiteral("1,5"), l), 1.5);
        EXPECT_EQ(ParseFloatText(QStringLiteral(" -0,25 "), l), -0.25);
        EXPECT_EQ(ParseFloatText(QStringLiteral("12"), l), 12.0);
        EXPECT_EQ(ParseFloatText(QStringLiteral("1e3"), l), 1000.0);
        EXPECT_EQ(ParseFloatText(QStringLiteral(",5"), l), 0.5);
    }
}

TEST(FloatText, RefusesWhatIsNotOneNumber) {
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale uk(QLocale::Ukrainian, QLocale::Ukraine);
    for (const QLocale& l : {uk, en}) {
        SCOPED_TRACE(l.name().toStdString());
        for (const char* bad :
             {"", "   ", "abc", "1.5x", "1,234.5", "1.2.3", "1,2,3", "nan", "inf", "-inf", "1 5"}) {
            SCOPED_TRACE(bad);
            EXPECT_FALSE(ParseFloatText(QString::fromLatin1(bad), l).has_value());
        }
    }
    // A thousands separator is never read as a grouping: "1,500" is one and a half, not 1500.
    EXPECT_EQ(ParseFloatText(QStringLiteral("1,500"), en), 1.5);
}

TEST(FloatText, TheUserLocaleIsTheDefault) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Ukrainian, QLocale::Ukraine));
    EXPECT_EQ(ParseFloatText(QStringLiteral("3,75")), 3.75);
    EXPECT_EQ(ParseFloatText(QStringLiteral("3.75")), 3.75);
    QLocale::setDefault(saved);
}
