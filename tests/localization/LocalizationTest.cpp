#include "localization/DIOManagerLanguage.h"
#include "localization/DeviceViewsLanguage.h"
#include "localization/LanguageTables.h"
#include "localization/ModbusMapLanguage.h"
#include "localization/SensorBusLanguage.h"

#include <QObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct TTinyLanguage : TAppLocalization {
    using TAppLocalization::TAppLocalization;
    QString Hello;
};

// clang-format off
const TLanguageLocalization<TTinyLanguage>::TRow kTinyRows[] = {
    {&TTinyLanguage::Hello, {"Hello", "Привет", "Привіт", "Hallo", "Hola", "Bonjour"}},
};
// clang-format on

TEST(Localization, EnglishUntilASelectionMatchesAndUnknownIdsKeepTheCurrent) {
    TLanguageLocalization<TTinyLanguage> table(kTinyRows);
    EXPECT_EQ(table.Current().Hello, QStringLiteral("Hello"));
    EXPECT_EQ(table.Current().LanguageID(), liEnglish);
    EXPECT_FALSE(table.Select(0));
    EXPECT_EQ(table.Current().Hello, QStringLiteral("Hello"));
    EXPECT_TRUE(table.Select(liRussian));
    EXPECT_EQ(table.Current().Hello, QStringLiteral("Привет"));
    EXPECT_FALSE(table.Select(99));
    EXPECT_EQ(table.Current().Hello, QStringLiteral("Привет"));
    EXPECT_FALSE(table.Select(liUkrainian, 1)); // the sub-language must match too
    EXPECT_EQ(table.Texts(liFrench).Hello, QStringLiteral("Bonjour"));

    // The fixed order of the six languages.
    const auto& list = table.List();
    ASSERT_EQ(list.Count(), kLanguageCount);
    const quint8 ids[] = {9, 25, 34, 7, 10, 12};
    const char* names[] = {"English", "Russian", "Ukrainian", "German", "Spanish", "French"};
    for (int i = 0; i < kLanguageCount; ++i) {
        EXPECT_EQ(list.Items(i)->LanguageID(), ids[i]);
        EXPECT_EQ(list.Items(i)->LanguageName(), QLatin1String(names[i]));
        EXPECT_EQ(list.Items(i)->SubLanguageID(), 0);
    }
    EXPECT_EQ(list.Items(6), nullptr);
    EXPECT_EQ(list.Items(-1), nullptr);

    TLocalizeList empty;
    EXPECT_EQ(empty.Current(), nullptr);
    EXPECT_FALSE(empty.Select(liEnglish));
    empty.Add(nullptr);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(Localization, EveryTableHasEveryTextInEveryLanguage) {
    const auto reports = CheckAllLanguageTables();
    ASSERT_FALSE(reports.empty());
    for (const auto& r : reports) {
        EXPECT_GT(r.Fields, 0) << r.Module.toStdString();
        EXPECT_TRUE(r.Missing.isEmpty())
            << r.Module.toStdString() << ": " << r.Missing.join(QStringLiteral(", ")).toStdString();
    }
}

// An English text with Cyrillic in it, a Ukrainian one with Russian letters: a text copied into the
// wrong column or never translated.
TEST(Localization, EveryTextIsWrittenInItsLanguagesLetters) {
    // Two texts of the file manager's transfer are still the same Russian words in every language; the
    // command line prints the same message and its tests compare it, so they change on their own.
    const QStringList kept = {QStringLiteral("Stop"), QStringLiteral("MsgErrorOpeningForWriting")};
    for (const auto& r : CheckAllLanguageTables()) {
        QStringList wrong = r.WrongScript;
        if (r.Module == QLatin1String("FileMgr"))
            wrong.removeIf([&](const QString& f) { return kept.contains(f.section(QLatin1Char('.'), 1)); });
        EXPECT_TRUE(wrong.isEmpty()) << r.Module.toStdString() << ": "
                                     << wrong.join(QStringLiteral(", ")).toStdString();
    }
    // The health controller's mask of manual outputs, in both its windows' tables.
    for (auto* table : {&HealthCtrlLanguage(), &HealthCtrlAOLanguage()}) {
        EXPECT_EQ(table->Texts(liEnglish).DOMask, QStringLiteral("DO channels mask (HEX)"));
        EXPECT_EQ(table->Texts(liUkrainian).DOMask, QStringLiteral("Маска DO каналів (HEX)"));
    }
    EXPECT_TRUE(HasForeignLetters(liEnglish, QStringLiteral("Маска DO")));
    EXPECT_TRUE(HasForeignLetters(liUkrainian, QStringLiteral("Дискретный выход")));
    EXPECT_TRUE(HasForeignLetters(liRussian, QStringLiteral("Маска DO-каналів")));
    EXPECT_FALSE(HasForeignLetters(liUkrainian, QStringLiteral("Маска DO-каналів, °C")));
    EXPECT_FALSE(HasForeignLetters(liGerman, QStringLiteral("Zustände, µs, Ω")));
}

// Misspellings once found in the English texts; the options' and files' own keys ("RemoutePort")
// are not texts and keep their spelling.
TEST(Localization, EnglishTextsAreSpelledRight) {
    static const QRegularExpression misspelt(
        QStringLiteral("\\b(standart|responce|remaped|polinomial|remoute)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const auto& r : CheckAllLanguageTables())
        for (const QString& text : r.EnglishTexts)
            if (misspelt.match(text).hasMatch())
                found << r.Module + QStringLiteral(": ") + text;
    EXPECT_TRUE(found.isEmpty()) << found.join(QStringLiteral("; ")).toStdString();
}

TEST(Localization, TranslationsAreNotLeftInEnglish) {
    // Apart from names and tokens that stay as they are, a translated table differs from English.
    const auto& table = MainUnitLanguage();
    for (int i = 1; i < kLanguageCount; ++i) {
        int same = 0;
        for (const auto& [name, field] : TMainUnitLanguage::Fields())
            same += table.Language(i).*field == table.Language(0).*field ? 1 : 0;
        EXPECT_LT(same, 15) << table.Language(i).LanguageName().toStdString();
    }
}

TEST(Localization, CatalogueInTheCurrentLanguage) {
    TDeviceRegister reg;
    BuildDeviceRegister(reg, liUkrainian);
    const auto* dio = reg.FindByType(6);
    EXPECT_EQ(dio->ModelName, QStringLiteral("KVD-DIO-BUS"));
    EXPECT_EQ(dio->Channels.Items(0)->Name, QStringLiteral("Канал дискретного вводу №1"));
    EXPECT_EQ(dio->Channels.Items(0)->Note, QStringLiteral("Групова ізоляція"));
    EXPECT_EQ(reg.FindByType(9)->ModelName, QStringLiteral("Пристрій не підтримується"));
    EXPECT_EQ(reg.FindByType(40)->Channels.Items(4)->Name, QStringLiteral("UMMC"));

    // An identifier no table knows keeps the language that was current.
    BuildDeviceRegister(reg, 0);
    EXPECT_EQ(reg.FindByType(6)->Channels.Items(0)->Note, QStringLiteral("Групова ізоляція"));
    BuildDeviceRegister(reg, liEnglish);
    EXPECT_EQ(reg.FindByType(6)->Channels.Items(0)->Name, QStringLiteral("Discrete input channel №1"));

    // The English table and the catalogue's built-in English agree.
    TDeviceRegister builtIn;
    BuildDeviceRegister(builtIn);
    for (int i = 0; i < reg.Count(); ++i)
        for (int c = 0; c < reg.Items(i)->Channels.Count(); ++c) {
            EXPECT_EQ(reg.Items(i)->Channels.Items(c)->Name, builtIn.Items(i)->Channels.Items(c)->Name);
            EXPECT_EQ(reg.Items(i)->Channels.Items(c)->Note, builtIn.Items(i)->Channels.Items(c)->Note);
        }
}

TEST(Localization, RangesTableInTheCurrentLanguage) {
    TPrTbl table;
    RebuildRangesTable(table, liGerman);
    EXPECT_EQ(table.ParameterName(9), QStringLiteral("Spannung"));
    EXPECT_EQ(table.Description(9), QStringLiteral("0..10 V")); // range names stay as they are
    EXPECT_TRUE(table.BelongsTo(145, QStringLiteral("Strom")));
    RebuildRangesTable(table, liEnglish);
    EXPECT_EQ(table.ParameterName(560), QStringLiteral("Resistance - 4 wires"));
    // The English table agrees with the catalogue's own names.
    for (int i = 0; i < table.Count(); ++i)
        EXPECT_EQ(table.Items(i)->ParameterName, RangeKind(table.Items(i)->Code)) << table.Items(i)->Code;
}

TEST(Localization, RangeUnitsAreShownInTheTablesLanguageAndStoredAsTheCatalogueHasThem) {
    TPrTbl table;
    RebuildRangesTable(table, liUkrainian);
    EXPECT_EQ(table.Record(0).Unit, QStringLiteral("мВ"));
    EXPECT_EQ(table.Description(0), QStringLiteral("0..15 мВ"));
    EXPECT_EQ(table.Record(9).Unit, QStringLiteral("В"));
    EXPECT_EQ(table.Record(55).Unit, QStringLiteral("кОм"));
    EXPECT_EQ(table.Description(48), QStringLiteral("0..15 Ом"));
    // Degrees and the names of sensors are the same in every language.
    const TPrTblRecord english = TPrTbl().Record(83);
    EXPECT_EQ(table.Record(83).Unit, english.Unit);
    EXPECT_EQ(table.Record(83).Description, english.Description);
    // Every language names every unit, and no table but the English one leaves a Latin "Ohm".
    for (const TLanguageInfo& info : Languages()) {
        const quint8 language = info.Id;
        RebuildRangesTable(table, language);
        for (int i = 0; i < table.Count(); ++i) {
            const TPrTblRecord& rec = *table.Items(i);
            EXPECT_EQ(rec.Unit.isEmpty(), RangeUnit(rec.Code).isEmpty()) << rec.Code;
            if (language != liEnglish)
                EXPECT_FALSE(rec.Unit.contains(QLatin1String("Ohm"))) << int(language) << " " << rec.Code;
        }
    }
    // The catalogue, which the command line and the files use, keeps its own spelling.
    EXPECT_EQ(RangeUnit(0), QStringLiteral("mV"));
    EXPECT_EQ(RangeName(0), QStringLiteral("0..15 mV"));
}

class TWindowWithTexts : public QObject {
    Q_OBJECT
public:
    int Updates = 0;
    Q_INVOKABLE void UpdateLanguage() { ++Updates; }
};

TEST(Localization, BroadcastReachesWhatHasUpdateLanguage) {
    TWindowWithTexts a, b;
    QObject plain;
    BroadcastUpdateLanguage({&a, &plain, nullptr, &b});
    EXPECT_EQ(a.Updates, 1);
    EXPECT_EQ(b.Updates, 1);
}

// The Ukrainian texts about the device's flash memory say it in Ukrainian, not half in English.
template <class Table> QStringList MixedFlashTexts(Table& Localization) {
    QStringList mixed;
    const auto& texts = Localization.Language(2);
    for (const auto& [name, field] : std::remove_cvref_t<decltype(texts)>::Fields())
        if ((texts.*field).contains(QLatin1String("Flash")))
            mixed << QString::fromLatin1(name) + QStringLiteral(": ") + texts.*field;
    return mixed;
}

TEST(Localization, UkrainianFlashTextsAreUkrainian) {
    QStringList mixed;
    mixed << MixedFlashTexts(DevicePropsLanguage()) << MixedFlashTexts(DIOManagerLanguage())
          << MixedFlashTexts(PropertySheetLanguage()) << MixedFlashTexts(SensorBusLanguage());
    EXPECT_TRUE(mixed.isEmpty()) << mixed.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(DevicePropsLanguage().Texts(liUkrainian).MsgAskSave,
              QStringLiteral("Зберегти налаштування у флеш-пам'ять?"));
}

// resume-after=0 keeps a device that stopped silent for good (the fault planner's test shows it); the
// emulator window's hint must say so in every language, not "always".
TEST(Localization, EmulatorFaultHintAndColumnHeaders) {
    const quint8 languages[] = {liEnglish, liRussian, liUkrainian, liGerman, liSpanish, liFrench};
    const char* forGood[] = {"(0: never again)", "(0: молчит навсегда)", "(0: мовчить назавжди)",
                             "(0: nie wieder)",  "(0: nunca más)",       "(0 : plus jamais)"};
    for (size_t i = 0; i < std::size(languages); ++i) {
        const TEmulatorLanguage& t = EmulatorLanguage().Texts(languages[i]);
        EXPECT_TRUE(t.FaultsHelp.contains(QString::fromUtf8(forGood[i])))
            << int(languages[i]) << ": " << t.FaultsHelp.toStdString();
        // The headers of the device list and the statistics are capitalised like every other header.
        for (const auto& [name, field] : TEmulatorLanguage::Fields()) {
            const QString text = t.*field;
            // ("ms: min/med/max" starts with its unit, which stays as it is written.)
            if (QLatin1String(name).startsWith(QLatin1String("Col")) && QLatin1String(name) != "ColTimes" &&
                !text.isEmpty() && text.front().isLetter())
                EXPECT_FALSE(text.front().isLower())
                    << int(languages[i]) << " " << name << ": " << text.toStdString();
        }
    }
}

} // namespace

#include "LocalizationTest.moc"
