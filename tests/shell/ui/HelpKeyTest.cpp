// F1 in each of the program's windows opens the help at the window's page of the user manual (the
// topic table, by class). Every window is made as start-up or its opener makes it, shown without a
// device (the key needs none), and F1 is pressed in a widget inside it.
#include "apps/ui/AppFrameworkDlg.h"
#include "apps/ui/AppSelectorDlg.h"
#include "bus/ui/BusSettingsForm.h"
#include "bus/ui/TCPPortDlg.h"
#include "bus/ui/UDPPortDlg.h"
#include "converters/ui/ConvCfgDlg.h"
#include "discovery/ui/FindDevices.h"
#include "discovery/ui/TCPFinding.h"
#include "discovery/ui/UDPFinding.h"
#include "emulator/EmulatorTcpServer.h"
#include "emulator/VirtualDeviceManager.h"
#include "emulator/ui/EmulatorForm.h"
#include "emulator/ui/EmulatorStatsView.h"
#include "emulator/ui/InstrumentForms.h"
#include "files/ui/FileMgrDlg.h"
#include "localization/Localization.h"
#include "measurement/ui/OscMainDlg.h"
#include "measurement/ui/OscWizard.h"
#include "options/AdminOptions.h"
#include "options/OptionsDm.h"
#include "platform/HelpManual.h"
#include "platform/HelpTopics.h"
#include "platform/ui/HelpWindow.h"
#include "sensorbus/ui/SensorBusForm.h"
#include "sensorbus/ui/TSMSBusView.h"
#include "sensorbus/ui/WndFramework.h"
#include "shell/Dm.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/TestConnectionChannelDlg.h"
#include "support/LanguageRestored.h"
#include "support/TestManual.h"
#include "traffic/ui/TrafficUnit.h"
#include "views/analog/ui/AIK12Dlg.h"
#include "views/analog/ui/KVD_AI8_ChannelForm.h"
#include "views/analog/ui/KVD_AIK_ChannelForm.h"
#include "views/analog/ui/KVD_AO_ChannelForm.h"
#include "views/analog/ui/KVD_A_VIX_Form.h"
#include "views/device/ui/ConfigTransferUi.h"
#include "views/device/ui/DevicePropsForm.h"
#include "views/device/ui/DeviceServiceDlg.h"
#include "views/device/ui/HealthControllerDlg.h"
#include "views/device/ui/PropertySheetDlg.h"
#include "views/discrete/ui/DIChannelForms.h"
#include "views/discrete/ui/DIOManagerForm.h"
#include "views/discrete/ui/DOChannelForms.h"
#include "views/discrete/ui/SequenceEditor.h"
#include "views/sensors/ui/FlameChannelForms.h"
#include "views/sensors/ui/KvdRsDlg.h"
#include "views/sensors/ui/KvdTcDlg.h"
#include "views/sensors/ui/SMDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The program's objects the windows are made with, on an options folder of the test's own, and a
// manual with every page the topic table names, each with a heading for each of its sections.
struct TProgram {
    TLanguageRestored Language;
    QTemporaryDir Folder;
    std::unique_ptr<TOptionsDm> Options;
    std::unique_ptr<TDm> Dm;
    TTestManual Manual;
    std::unique_ptr<TMainForm> Main;
    QStringList Said;

    TProgram() {
        Options = std::make_unique<TOptionsDm>(Folder.path());
        Dm = std::make_unique<TDm>();
        Main = std::make_unique<TMainForm>(*Dm, *Options->AdminOptions());
        Main->Help().OnMessage = [this](const QString& Text) { Said << Text; };
        std::map<QString, QStringList> sections;
        for (const THelpTopicRow& row : HelpTopicTable()) {
            const THelpTopic topic = ParseHelpTopic(QString::fromLatin1(row.Topic));
            auto& list = sections[topic.Page];
            if (!topic.Slug.isEmpty() && !list.contains(topic.Slug))
                list << topic.Slug;
        }
        for (const auto& [page, slugs] : sections) {
            QString text = QStringLiteral("# %1\n\n").arg(page);
            for (const QString& slug : slugs) {
                // A heading whose slug is the section's: its words are the slug's.
                text += QStringLiteral("## %1\n\n")
                            .arg(QString(slug).replace(QLatin1Char('-'), QLatin1Char(' ')));
                for (int i = 0; i < 60; ++i)
                    text += QStringLiteral("Line %1 of %2.\n\n").arg(i).arg(slug);
            }
            Manual.Write(QStringLiteral("en/") + page, text);
        }
    }
    TAdminOptions& Admin() { return *Options->AdminOptions(); }
};

using TFactory = std::function<QWidget*(TProgram& P)>;

struct TWindowCase {
    const char* ClassName; // as the topic table names it
    TFactory Make;         // the window, parented to the main window where the program does so
};

// clang-format off
const std::vector<TWindowCase>& Cases() {
    static const std::vector<TWindowCase> cases = {
        {"TBusSettingsForm", [](TProgram& p) -> QWidget* { return new TBusSettingsForm(p.Main.get()); }},
        {"TUDPPortDlg", [](TProgram& p) -> QWidget* { return new TUDPPortDlg(p.Main.get()); }},
        {"TTCPPortDlg", [](TProgram& p) -> QWidget* { return new TTCPPortDlg(p.Main.get()); }},
        {"TTestConnectionChannelDlg", [](TProgram& p) -> QWidget* { return new TTestConnectionChannelDlg(*p.Dm, p.Main.get()); }},
        {"TFindDevices", [](TProgram& p) -> QWidget* { return new TFindDevices(p.Dm->Module, p.Dm->ComAccessPoint, p.Dm->Bus, p.Main.get()); }},
        {"TUDPFindingDlg", [](TProgram& p) -> QWidget* { return new TUDPFindingDlg(p.Dm->Module, p.Dm->UdpAccessPoint, p.Main.get()); }},
        {"TTCPFindingDlg", [](TProgram& p) -> QWidget* { return new TTCPFindingDlg(p.Dm->Module, p.Dm->TcpAccessPoint, p.Main.get()); }},
        {"TDevicePropsForm", [](TProgram& p) -> QWidget* { return new TDevicePropsForm(*p.Dm, p.Admin(), p.Main.get()); }},
        {"TDeviceServiceDlg", [](TProgram& p) -> QWidget* { return new TDeviceServiceDlg(p.Main.get()); }},
        {"TConfigListDlg", [](TProgram& p) -> QWidget* { return new TConfigListDlg(p.Main.get(), QStringLiteral("Title"), QStringLiteral("Heading"), {QStringLiteral("line")}, true, true); }},
        {"TKVD_AIK_ChannelForm", [](TProgram& p) -> QWidget* { return new TKVD_AIK_ChannelForm(*p.Dm, p.Main.get()); }},
        {"TKVD_AI8_ChannelForm", [](TProgram& p) -> QWidget* { return new TKVD_AI8_ChannelForm(*p.Dm, p.Main.get()); }},
        {"TKVD_AIK_Heat_ChannelForm", [](TProgram& p) -> QWidget* { return new TKVD_AIK_Heat_ChannelForm(*p.Dm, p.Main.get()); }},
        {"TAIK12Dlg", [](TProgram& p) -> QWidget* { return new TAIK12Dlg(*p.Dm, p.Main.get()); }},
        {"TKVD_AO_ChannelForm", [](TProgram& p) -> QWidget* { return new TKVD_AO_ChannelForm(*p.Dm, p.Main.get()); }},
        {"TDIChannelForm", [](TProgram& p) -> QWidget* { return new TDIChannelForm(*p.Dm, TDIWindow::KVD_DI, p.Main.get()); }},
        {"TDOChannelForm", [](TProgram& p) -> QWidget* { return new TDOChannelForm(*p.Dm, TDOWindow::KVD_DO, p.Main.get()); }},
        {"TSequenceEditorDlg", [](TProgram& p) -> QWidget* { return new TSequenceEditorDlg(p.Main.get()); }},
        {"TDIOManagerForm", [](TProgram& p) -> QWidget* { return new TDIOManagerForm(*p.Dm, p.Admin(), p.Main.get()); }},
        {"TDIOManagerExtDlg", [](TProgram& p) -> QWidget* { return new TDIOManagerExtDlg(*p.Dm, p.Main.get()); }},
        {"THealthControllerDlg", [](TProgram& p) -> QWidget* { return new THealthControllerDlg(*p.Dm, p.Main.get()); }},
        {"TPropertySheetDlg", [](TProgram& p) -> QWidget* { return new TPropertySheetDlg(*p.Dm, p.Main.get()); }},
        {"TKVD_A_VIX_Form", [](TProgram& p) -> QWidget* { return new TKVD_A_VIX_Form(*p.Dm, p.Main.get()); }},
        {"TKvdTcDlg", [](TProgram& p) -> QWidget* { return new TKvdTcDlg(*p.Dm, p.Main.get()); }},
        {"TKvdRsDlg", [](TProgram& p) -> QWidget* { return new TKvdRsDlg(*p.Dm, p.Main.get()); }},
        {"TFlameChannelForm", [](TProgram& p) -> QWidget* { return new TFlameChannelForm(*p.Dm, p.Main.get()); }},
        {"TFotoSensorChannelForm", [](TProgram& p) -> QWidget* { return new TFotoSensorChannelForm(*p.Dm, p.Main.get()); }},
        {"TSMDlg", [](TProgram& p) -> QWidget* { return new TSMDlg(*p.Dm, p.Dm->Bus, p.Main.get()); }},
        {"TAppSelectorDlg", [](TProgram& p) -> QWidget* { return new TAppSelectorDlg(p.Main.get()); }},
        {"TAppFrameworkDlg", [](TProgram& p) -> QWidget* { return new TAppFrameworkDlg(p.Main.get()); }},
        {"TTrafficDlg", [](TProgram& p) -> QWidget* { return &p.Main->TrafficDlg(); }},
        {"TOscMainDlg", [](TProgram& p) -> QWidget* { return new TOscMainDlg(*p.Dm, p.Dm->Osc, p.Main.get()); }},
        {"TWizardDlg", [](TProgram& p) -> QWidget* { return new TWizardDlg(*p.Dm, p.Dm->Osc, p.Main.get()); }},
        {"TEmulatorForm", [](TProgram& p) -> QWidget* { return new TEmulatorForm(*p.Dm->VDMgr, *p.Dm->VDTcp, *p.Admin().EmulatorPoints(), p.Main.get()); }},
        {"TVirtualDeviceEditorForm", [](TProgram& p) -> QWidget* { return new TVirtualDeviceEditorForm(p.Main.get()); }},
        {"TEmulatorStatsForm", [](TProgram& p) -> QWidget* { return new TEmulatorStatsForm(*p.Dm->VDMgr, p.Main.get()); }},
        {"TInstrumentForm", [](TProgram& p) -> QWidget* { return new TGeneratorForm(*p.Dm->VDMgr, p.Main.get()); }},
        {"TWndFrameworkDlg", [](TProgram& p) -> QWidget* { return new TWndFrameworkDlg(p.Main.get()); }},
        {"TKVD_VEVA_BUSDlg", [](TProgram& p) -> QWidget* { return new TKVD_VEVA_BUSDlg(p.Main.get()); }},
        {"TTSMSBusView", [](TProgram& p) -> QWidget* { return new TTSMSBusView(p.Main.get()); }},
        {"TSensorLimitsDlg", [](TProgram& p) -> QWidget* { return new TSensorLimitsDlg(p.Main.get()); }},
        {"TAddOptionsDlg", [](TProgram& p) -> QWidget* { return new TAddOptionsDlg(p.Main.get()); }},
        {"TScanProgressDlg", [](TProgram& p) -> QWidget* { return new TScanProgressDlg(p.Main.get()); }},
        {"TFileMgrDlg", [](TProgram& p) -> QWidget* { return new TFileMgrDlg(p.Main.get()); }},
        {"TLoaderForm", [](TProgram& p) -> QWidget* { return new TLoaderForm(p.Main.get()); }},
        {"TSelectFileDlg", [](TProgram& p) -> QWidget* { return new TSelectFileDlg(p.Main.get()); }},
        {"TCopyFileDlg", [](TProgram& p) -> QWidget* { return new TCopyFileDlg(p.Main.get()); }},
        {"TCustomConvCfgDlg", [](TProgram& p) -> QWidget* { return new TConvCfgDlg(&p.Dm->ComAccessPoint, p.Main.get()); }},
    };
    return cases;
}
// clang-format on

// The widget F1 is pressed in: the window's first that takes the keyboard, else the window.
QWidget* KeyTarget(QWidget* Window) {
    for (QWidget* w : Window->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(Window) && w->window() == Window)
            return w;
    return Window;
}

void PressF1(QWidget* Widget) {
    QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(Widget, &over);
    if (over.isAccepted()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(Widget, &press);
    }
}

QString ShownTopic(THelp& Help) {
    if (!Help.Window() || !Help.Window()->isVisible())
        return {};
    const QString slug = Help.Window()->CurrentSlug();
    return slug.isEmpty() ? Help.Window()->CurrentPage()
                          : Help.Window()->CurrentPage() + QLatin1Char('#') + slug;
}

class HelpKey : public ::testing::TestWithParam<TWindowCase> {};

} // namespace

TEST_P(HelpKey, F1InTheWindowOpensItsPage) {
    const TWindowCase& c = GetParam();
    TProgram p;
    SetCurrentLanguage(liEnglish);
    QWidget* window = c.Make(p);
    ASSERT_NE(window, nullptr);
    // The class the table names is the window's own or one it derives from.
    bool named = false;
    for (const QMetaObject* m = window->metaObject(); m; m = m->superClass())
        named = named || QLatin1String(m->className()) == QLatin1String(c.ClassName);
    EXPECT_TRUE(named) << window->metaObject()->className() << " is no " << c.ClassName;
    const QString expected = HelpTopicOfClass(QString::fromLatin1(c.ClassName));
    ASSERT_FALSE(expected.isEmpty()) << c.ClassName << " is not in the topic table";
    window->show();
    QApplication::processEvents();
    QWidget* target = KeyTarget(window);
    PressF1(target);
    EXPECT_TRUE(p.Said.isEmpty()) << p.Said.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ShownTopic(p.Main->Help()), expected) << "F1 in " << target->metaObject()->className();
    const THelpTopic topic = ParseHelpTopic(expected);
    if (!topic.Slug.isEmpty() && p.Main->Help().Window())
        EXPECT_EQ(HeadingSlug(p.Main->Help().Window()->HeadingAtTop()), topic.Slug);
    window->hide();
    if (window != &p.Main->TrafficDlg())
        delete window;
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, HelpKey, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TWindowCase>& Info) {
                             return std::string(Info.param.ClassName);
                         });

// Every class of the table has its case above (a window added to the table is tried too), and the
// main window's own keys: the contents, and the device properties' parts that other pages tell about.
TEST(HelpKeyTable, EveryWindowClassOfTheTableIsTried) {
    QSet<QString> tried;
    for (const TWindowCase& c : Cases())
        tried.insert(QString::fromLatin1(c.ClassName));
    // Bases and parts the cases reach through their descendants or windows.
    const QSet<QString> reached = {QStringLiteral("TMainForm"),
                                   QStringLiteral("THelpWindow"),
                                   QStringLiteral("TChannelWindow"),
                                   QStringLiteral("TSearchDialog"),
                                   QStringLiteral("TAiSimpleChannelForm"),
                                   QStringLiteral("TP340AppForm")};
    for (const THelpTopicRow& row : HelpTopicTable()) {
        const QString name = QString::fromLatin1(row.ClassName);
        if (name.startsWith(QLatin1Char('#')))
            continue;
        EXPECT_TRUE(tried.contains(name) || reached.contains(name)) << row.ClassName << " has no case";
    }
}

TEST(HelpKeyTable, TheMainWindowShowsTheContentsAndTheDevicePropertiesPartsTheirPages) {
    TProgram p;
    p.Main->show();
    QApplication::processEvents();
    PressF1(p.Main->DeviceList);
    EXPECT_EQ(ShownTopic(p.Main->Help()), QStringLiteral("index.md"));

    TDevicePropsForm props(*p.Dm, p.Admin(), p.Main.get());
    props.show();
    auto* flash = props.findChild<QWidget*>(QStringLiteral("DevicePropsFlashPage"));
    ASSERT_NE(flash, nullptr);
    auto* pages = props.findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    pages->setCurrentWidget(flash);
    auto* saveConfig = props.findChild<QWidget*>(QStringLiteral("SaveConfigBtn"));
    ASSERT_NE(saveConfig, nullptr);
    PressF1(saveConfig);
    EXPECT_EQ(ShownTopic(p.Main->Help()), QStringLiteral("configuration-files.md"));
    PressF1(flash);
    EXPECT_EQ(ShownTopic(p.Main->Help()), QStringLiteral("flash-and-lite.md#saving-to-flash"));
    PressF1(pages);
    EXPECT_EQ(ShownTopic(p.Main->Help()), QStringLiteral("device-settings.md"));
    EXPECT_TRUE(p.Said.isEmpty()) << p.Said.join(QLatin1Char('\n')).toStdString();
    p.Main->Help().Window()->close();
}

// The mode switch asks first; F1 in its question tells about the mode, and the help window stays
// usable beside the question (which blocks every other window of the program).
TEST(HelpKeyTable, F1InTheModeQuestionOpensTheLiteModeSection) {
    TProgram p;
    p.Main->show();
    QString shown;
    bool answered = false;
    std::function<void(int)> answer = [&](int Tries) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box && Tries > 0) {
            QTimer::singleShot(10, [&, Tries] { answer(Tries - 1); });
            return;
        }
        if (!box)
            return;
        PressF1(box);
        shown = ShownTopic(p.Main->Help());
        answered = true;
        box->button(QMessageBox::No)->click();
    };
    QTimer::singleShot(10, [&] { answer(300); });
    const bool lite = p.Admin().LiteVersion();
    p.Main->actChangeModeExecute();
    EXPECT_TRUE(answered);
    EXPECT_EQ(shown, QStringLiteral("flash-and-lite.md#lite-mode"));
    EXPECT_EQ(p.Admin().LiteVersion(), lite) << "\"No\" leaves the mode";
    EXPECT_TRUE(p.Said.isEmpty()) << p.Said.join(QLatin1Char('\n')).toStdString();
    if (p.Main->Help().Window())
        p.Main->Help().Window()->close();
}
