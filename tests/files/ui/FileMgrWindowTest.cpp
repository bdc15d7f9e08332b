// The file manager, its file list and transfer windows, and the converter configurators, offscreen
// against scripted devices on pseudo-terminals.
#include "bus/ComPortAccessPoint.h"
#include "bus/PowerRSBus.h"
#include "converters/ui/ConvCfgDlg.h"
#include "files/ScriptedFileDevice.h"
#include "files/ui/FileMgrDlg.h"
#include "localization/FileMgrLanguage.h"
#include "localization/LanguageTables.h"
#include "model/DiscreteModules.h"
#include "platform/ui/ElidedLabel.h"
#include "protocol/NerixModule.h"
#include "support/FakeAccessPoint.h"
#include "support/LanguageRestored.h"
#include "support/ScriptedDevice.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <array>
#include <gtest/gtest.h>

namespace {

constexpr quint8 kAddress = 2;

QByteArray Bytes(int Count) {
    QByteArray b;
    for (int i = 0; i < Count; ++i)
        b.append(char('A' + i % 26));
    return b;
}

QByteArray ReadAll(const QString& Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class FileMgrWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dev.Ok());
        files.Files = {{"Passport.txt", "P340\r\n"}, {"Weights.log", Bytes(40)}, {"Empty.dat", {}}};
        dev.SetResponder([this](const QByteArray& r) { return files.Answer(r); });
        bus.SetPortName(dev.PortPath());
        bus.SetInputTimeout(40);
        ap.SetBus(&bus);
        ap.SetActive(true);
        ASSERT_TRUE(ap.Active());
        module.SetAP(&ap);
        module.SetAddress(kAddress);
        dlg.OnMessage = [this](const QString& t) { messages << t; };
        dlg.OnAskComputerFile = [this](bool Save) { return Save ? toComputer : fromComputer; };
        dlg.CopyFileDlg->QuietMs = 200;
    }
    void Choose(int Number) {
        dlg.OnAskDeviceFile = [this, Number]() -> std::optional<TDeviceFile> {
            std::vector<TDeviceFile> list;
            ListDeviceFiles(module.FileMgr(), list);
            return list.at(size_t(Number));
        };
    }

    TScriptedFileDevice files{kAddress, TP340BUS::kFileManagerObject};
    TScriptedDevice dev;
    TPowerRsBus bus;
    TComPortAccessPoint ap;
    TP340BUS module;
    TFileMgrDlg dlg;
    QStringList messages;
    QTemporaryDir dir;
    QString toComputer, fromComputer;
};

TEST_F(FileMgrWindow, OpeningListsTheFilesAndShowsNoChoices) {
    ASSERT_TRUE(dlg.Prepare(module.FileMgr()));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("File manager"));
    ASSERT_EQ(dlg.SelectFileDlg->FileList->topLevelItemCount(), 3);
    const QTreeWidgetItem* row = dlg.SelectFileDlg->FileList->topLevelItem(1);
    EXPECT_EQ(row->text(0), QStringLiteral("1"));
    EXPECT_EQ(row->text(1), QStringLiteral("Weights.log"));
    EXPECT_EQ(row->text(2), QStringLiteral("40"));
    for (QLabel* l : {dlg.FromDeviceLb, dlg.ToDeviceLb, dlg.ToCompLb, dlg.FromCompLb})
        EXPECT_EQ(l->text(), QStringLiteral("No file specified"));

    // A double click on a row chooses it.
    QTimer::singleShot(50, [this] {
        auto* list = dlg.SelectFileDlg->FileList;
        Q_EMIT list->itemDoubleClicked(list->topLevelItem(2), 0);
    });
    dlg.SpeedButton5Click();
    EXPECT_EQ(dlg.FromDeviceLb->text(), QStringLiteral("Empty.dat"));
    // So does "OK" on the row made current; without one it cannot be pressed.
    bool okWithoutRow = true;
    QTimer::singleShot(50, [this, &okWithoutRow] {
        auto* list = dlg.SelectFileDlg->FileList;
        list->setCurrentItem(nullptr);
        okWithoutRow = dlg.SelectFileDlg->OkBtn->isEnabled();
        list->setCurrentItem(list->topLevelItem(1));
        EXPECT_EQ(dlg.SelectFileDlg->OkBtn->text(), QStringLiteral("OK"));
        dlg.SelectFileDlg->OkBtn->click();
    });
    dlg.SpeedButton6Click();
    EXPECT_FALSE(okWithoutRow);
    EXPECT_EQ(dlg.ToDeviceLb->text(), QStringLiteral("Weights.log"));

    files.FailNameOfFile = 1;
    EXPECT_FALSE(dlg.Execute(module.FileMgr()));
    EXPECT_EQ(messages, QStringList{QStringLiteral("The device's file list could not be read")});
}

// A long computer path gives up its start, not its end: the file name stays in view, the whole path is
// the label's text and tooltip, and the window does not grow to hold it.
TEST_F(FileMgrWindow, ALongComputerPathKeepsItsFileNameInView) {
    ASSERT_TRUE(dlg.Prepare(module.FileMgr()));
    toComputer = QStringLiteral("/tmp/dvv-shot-") + QString(120, QLatin1Char('x')) +
                 QStringLiteral("/manual/work/Passport.txt");
    fromComputer = toComputer;
    dlg.SpeedButton3Click();
    dlg.SpeedButton4Click();
    dlg.resize(760, 520);
    dlg.show();
    QApplication::processEvents();
    for (QLabel* l : {dlg.ToCompLb, dlg.FromCompLb}) {
        auto* label = qobject_cast<TElidedLabel*>(l);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), toComputer);
        EXPECT_EQ(label->toolTip(), toComputer);
        const QString shown = label->ShownText();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("…"))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("/work/Passport.txt"))) << shown.toStdString();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
    }
    EXPECT_LT(dlg.width(), dlg.ToCompLb->fontMetrics().horizontalAdvance(toComputer));
    // A short path is shown whole.
    toComputer = QStringLiteral("/tmp/w.log");
    dlg.SpeedButton3Click();
    EXPECT_EQ(qobject_cast<TElidedLabel*>(dlg.ToCompLb)->ShownText(), toComputer);
    dlg.hide();
}

TEST_F(FileMgrWindow, CopyToTheComputerShowsTheBytesInHexAndAsText) {
    ASSERT_TRUE(dlg.Prepare(module.FileMgr()));
    dlg.SpeedButton1Click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Select output data file on device side")});

    Choose(1);
    dlg.SpeedButton5Click();
    toComputer = dir.filePath(QStringLiteral("w.log"));
    dlg.SpeedButton3Click();
    EXPECT_EQ(dlg.ToCompLb->text(), toComputer);
    dlg.SpeedButton1Click();
    EXPECT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ReadAll(toComputer), Bytes(40));
    ASSERT_EQ(dlg.HexList->count(), 4); // twelve bytes a line
    EXPECT_EQ(dlg.HexList->item(0)->text().size(), TFileMgrDlg::kHexLineLength);
    EXPECT_TRUE(dlg.HexList->item(0)->text().startsWith(QStringLiteral("[41][42][43]")));
    EXPECT_EQ(dlg.HexList->item(3)->text(), QStringLiteral("[4B][4C][4D][4E]")); // bytes 36..39
    EXPECT_EQ(dlg.ContentList->item(0)->text(), QString::fromLatin1(Bytes(40)));
    EXPECT_EQ(dlg.StatusLb->text(), QStringLiteral("40 bytes transferred"));
}

TEST_F(FileMgrWindow, AFailedOrStoppedCopyLeavesTheComputerFileAndSaysWhere) {
    toComputer = dir.filePath(QStringLiteral("w.log"));
    QFile f(toComputer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    ASSERT_TRUE(dlg.Prepare(module.FileMgr()));
    Choose(1);
    dlg.SpeedButton5Click();
    dlg.SpeedButton3Click();
    files.FailDataAt = 30;
    dlg.SpeedButton1Click();
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("The transfer failed at byte 30 of 40 (device status 85)")});
    EXPECT_EQ(ReadAll(toComputer), QByteArray("old"));

    // A device that goes on answering without bytes: "Стоп" ends it.
    messages.clear();
    files.FailDataAt = -1;
    files.StallAt = 6;
    dlg.CopyFileDlg->QuietMs = 60000;
    QTimer::singleShot(1200, dlg.CopyFileDlg->StopBtn, &QPushButton::click);
    dlg.SpeedButton1Click();
    EXPECT_EQ(dlg.CopyFileDlg->Result(), TTransferResult::Stopped);
    EXPECT_EQ(messages, QStringList{QStringLiteral("The transfer was stopped at byte 6")});
    EXPECT_EQ(ReadAll(toComputer), QByteArray("old"));
    EXPECT_EQ(files.Trace().back(), "w5=0");
}

// A file whose size the list does not give ends with "Стоп": that is its normal end, and what was read
// is kept.
TEST_F(FileMgrWindow, StopEndsACopyOfUnknownSizeKeepingWhatWasRead) {
    files.Files[1].SizeWord = 0;
    ASSERT_TRUE(dlg.Prepare(module.FileMgr()));
    Choose(1);
    dlg.SpeedButton5Click();
    toComputer = dir.filePath(QStringLiteral("w.log"));
    dlg.SpeedButton3Click();
    files.StallAt = 9;
    dlg.CopyFileDlg->QuietMs = 60000;
    QTimer::singleShot(1200, dlg.CopyFileDlg->StopBtn, &QPushButton::click);
    dlg.SpeedButton1Click();
    EXPECT_EQ(dlg.CopyFileDlg->Result(), TTransferResult::Stopped);
    EXPECT_EQ(ReadAll(toComputer), Bytes(9));
    EXPECT_EQ(
        messages,
        QStringList{QStringLiteral("The transfer was stopped at byte 9\nThe 9 bytes read are saved in %1")
                        .arg(toComputer)});
    EXPECT_EQ(dlg.StatusLb->text(), QStringLiteral("9 bytes transferred"));

    // Left to fall quiet, it says it timed out, and keeps the bytes as well.
    messages.clear();
    dlg.CopyFileDlg->QuietMs = 300;
    dlg.SpeedButton1Click();
    EXPECT_EQ(dlg.CopyFileDlg->Result(), TTransferResult::TimedOut);
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("The device sent nothing for 0.3 s: the read ended after 9 "
                                         "bytes\nThe 9 bytes read are saved in %1")
                              .arg(toComputer)});
    EXPECT_EQ(ReadAll(toComputer), Bytes(9));
}

TEST_F(FileMgrWindow, CopyToTheDeviceNeedsBothFilesAndWritesTheBytes) {
    ASSERT_TRUE(dlg.Prepare(module.FileMgr()));
    dlg.SpeedButton2Click();
    Choose(2);
    dlg.SpeedButton6Click();
    dlg.SpeedButton2Click();
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("Select input data file"), QStringLiteral("Select file-source")}));

    fromComputer = dir.filePath(QStringLiteral("src.bin"));
    QFile f(fromComputer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1234567");
    f.close();
    dlg.SpeedButton4Click();
    // The transfer window stays when the write is done, saying what was written, until closed.
    QString said, button;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TCopyFileDlg* copy = dlg.CopyFileDlg;
        if (!copy->Finished())
            return;
        poll.stop();
        QTimer::singleShot(300, [&, copy] {
            EXPECT_TRUE(copy->isVisible());
            said = copy->ProgressLabel->text();
            button = copy->StopBtn->text();
            copy->StopBtn->click();
        });
    });
    poll.start(20);
    dlg.SpeedButton2Click();
    EXPECT_EQ(said, QStringLiteral("7 bytes written to the device file Empty.dat"));
    EXPECT_EQ(button, QStringLiteral("Close"));
    EXPECT_EQ(dlg.CopyFileDlg->Result(), TTransferResult::Done);
    EXPECT_EQ(dlg.StatusLb->text(), QStringLiteral("7 bytes written to the device file Empty.dat"));
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(files.FileData(2), QByteArray("1234567"));
    EXPECT_EQ(dlg.HexList->item(0)->text(), QStringLiteral("[31][32][33][34][35][36][37]"));

    files.RefuseOpen = true;
    dlg.SpeedButton2Click();
    EXPECT_EQ(messages.back(), QStringLiteral("Ошибка открытия файла!"));
}

TEST_F(FileMgrWindow, TextsFollowTheLanguage) {
    TLanguageRestored restore;
    SetCurrentLanguage(Languages()[2].Id);
    dlg.UpdateLanguage();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Файловий менеджер"));
    EXPECT_EQ(dlg.FromDeviceLb->text(), QStringLiteral("Файл не вказано"));
    EXPECT_EQ(dlg.CopyFileDlg->StopBtn->text(), QStringLiteral("Стоп"));
    for (const TTableReport& r : CheckFileMgrLanguageTables())
        EXPECT_TRUE(r.Missing.isEmpty())
            << r.Module.toStdString() << ": " << r.Missing.join(QLatin1Char(' ')).toStdString();
}

// --- Converter configurators -------------------------------------------------------------------

// The dialogs through an access point without a line: every attempt's request and the answer length
// it asked for are recorded; the converter's answer is given per test.
class ConverterDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ap.SetAnswerer([this](const QByteArray&, int AnswerLength) {
            lengths.push_back(AnswerLength);
            return answer;
        });
        ap.SetActive(true);
    }
    TFakeAccessPoint ap;
    QByteArray answer;
    std::vector<int> lengths;
};

TEST_F(ConverterDialogs, EachSendsTheCodeOfItsTableForEachSpeed) {
    struct TCase {
        TConverterKind Kind;
        std::array<quint8, 9> Codes;
    };
    const TCase cases[] = {{TConverterKind::Single, {96, 48, 24, 12, 8, 6, 3, 2, 1}},
                           {TConverterKind::Double, {150, 50, 36, 15, 9, 7, 4, 2, 1}},
                           {TConverterKind::Repeater, {192, 102, 51, 25, 16, 12, 5, 3, 1}}};
    const QStringList names = {
        QStringLiteral("br1200"),  QStringLiteral("br2400"),  QStringLiteral("br4800"),
        QStringLiteral("br9600"),  QStringLiteral("br14400"), QStringLiteral("br19200"),
        QStringLiteral("br38400"), QStringLiteral("br57600"), QStringLiteral("br115200")};
    ap.SetTryCount(1);
    for (const TCase& c : cases) {
        TCustomConvCfgDlg dlg(c.Kind, &ap);
        ASSERT_EQ(dlg.RateBox->count(), 9);
        EXPECT_EQ(dlg.RateBox->currentText(), QStringLiteral("br115200"));
        ap.Attempts.clear();
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(dlg.RateBox->itemText(i), names[i]);
            dlg.RateBox->setCurrentIndex(i);
            dlg.Button1->click();
        }
        ASSERT_EQ(ap.Attempts.size(), 9u);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(ap.Attempts[size_t(i)], QByteArray(1, char(c.Codes[size_t(i)])))
                << ConverterKindName(c.Kind).toStdString() << " " << names[i].toStdString();
    }
    // Each caption names the model its menu entry names.
    EXPECT_EQ(TConvCfgDlg(&ap).windowTitle(), QStringLiteral("KVD-RS232(USB)-LAN-RS485-BUS Configurator"));
    EXPECT_EQ(TConvCfgDoubleDlg(&ap).windowTitle(),
              QStringLiteral("KVD-2xRS232-RS485-ILOOP-BUS Configurator"));
    EXPECT_EQ(TConvCfgRepeaterDlg(&ap).windowTitle(), QStringLiteral("KVD-RS485-RS485-BUS Configurator"));
}

// The converter answers nothing, so "Apply" says in the window what went out, or why nothing did, in
// the window's language.
TEST(ConverterDialog, ApplySaysWhatWasSentOrWhyNot) {
    TLanguageRestored restore;
    // A line that takes the byte (a request that expects no answer succeeds when it went out), or not.
    struct TSendingAP : TFakeAccessPoint {
        bool FailWrites = false;
        bool DoExchange(const quint8* Request, int RequestLength, quint8*, int) override {
            Attempts.emplace_back(reinterpret_cast<const char*>(Request), RequestLength);
            return !FailWrites;
        }
    } ap;
    ap.SetActive(true);
    TConvCfgDoubleDlg dlg(&ap);
    EXPECT_TRUE(dlg.StatusLabel->text().isEmpty());
    dlg.RateBox->setCurrentIndex(3); // br9600, code 15
    dlg.Button1->click();
    EXPECT_EQ(dlg.StatusLabel->text(),
              QStringLiteral(
                  "Code 15 (br9600) sent to the KVD-2xRS232-RS485-ILOOP-BUS converter; it does not answer."));
    SetCurrentLanguage(liUkrainian);
    dlg.UpdateLanguage();
    EXPECT_EQ(dlg.StatusLabel->text(),
              QStringLiteral(
                  "Код 15 (br9600) надіслано перетворювачу KVD-2xRS232-RS485-ILOOP-BUS; він не відповідає."));
    SetCurrentLanguage(liEnglish);
    dlg.UpdateLanguage();
    EXPECT_EQ(ap.Attempts, std::vector<QByteArray>{QByteArray(1, char(15))});
    // The message is seen whole in the window as it first opens.
    dlg.show();
    QApplication::processEvents();
    EXPECT_GE(dlg.StatusLabel->height(), dlg.StatusLabel->heightForWidth(dlg.StatusLabel->width()));
    dlg.hide();

    // A line that takes nothing: the failure, not silence.
    ap.SetTryCount(1);
    ap.FailWrites = true;
    dlg.Button1->click();
    EXPECT_TRUE(dlg.StatusLabel->text().startsWith(QStringLiteral("The code was not sent: ")))
        << dlg.StatusLabel->text().toStdString();
    ap.FailWrites = false;

    // No connection at all: nothing goes out, and the window says why.
    ap.SetActive(false);
    ap.Attempts.clear();
    dlg.Button1->click();
    EXPECT_TRUE(ap.Attempts.empty());
    EXPECT_EQ(dlg.StatusLabel->text(), QStringLiteral("The code was not sent: no open connection"));
    TConvCfgDlg none(nullptr);
    none.Button1->click();
    EXPECT_EQ(none.StatusLabel->text(), QStringLiteral("The code was not sent: no open connection"));
}

TEST_F(ConverterDialogs, ZeroAndOneByteAnswersAreNeverAskedFor) {
    TConvCfgRepeaterDlg dlg(&ap);
    for (const QByteArray& a : {QByteArray(), QByteArray(1, '\x7F')}) {
        answer = a;
        lengths.clear();
        ap.Attempts.clear();
        dlg.Button1->click(); // the default entry: code 1
        // Every attempt expects no answer bytes, so none of a short answer is read; the dialog says
        // what it sent and stays open for another try.
        ASSERT_FALSE(lengths.empty());
        for (int length : lengths)
            EXPECT_EQ(length, 0);
        EXPECT_EQ(ap.Attempts.front(), QByteArray(1, '\x01'));
        EXPECT_FALSE(dlg.result() == QDialog::Accepted);
    }
}

TEST_F(ConverterDialogs, EscClosesWithoutSending) {
    TConvCfgDlg dlg(&ap);
    QTimer::singleShot(50, dlg.actExit, &QAction::trigger);
    EXPECT_EQ(dlg.exec(), int(QDialog::Accepted));
    EXPECT_TRUE(ap.Attempts.empty());
    EXPECT_EQ(dlg.actExit->shortcut(), QKeySequence(Qt::Key_Escape));
}

} // namespace
