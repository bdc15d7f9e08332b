#include "platform/HelpTopics.h"

#include <QHash>

const std::vector<THelpTopicRow>& HelpTopicTable() {
    // clang-format off
    static const std::vector<THelpTopicRow> table = {
        // the main window and what it opens by itself
        {"TMainForm", "index.md"},
        {"THelpWindow", "index.md"},
        {"TBusSettingsForm", "connecting.md#serial-port"},
        {"TUDPPortDlg", "connecting.md#udp-gateway"},
        {"TTCPPortDlg", "connecting.md#tcp-converter"},
        {"TTestConnectionChannelDlg", "troubleshooting.md"},
        {"TSearchDialog", "finding-devices.md"},
        {"TFindDevices", "finding-devices.md"},
        {"TUDPFindingDlg", "finding-devices.md"},
        {"TTCPFindingDlg", "finding-devices.md"},
        // a device's properties, its flash, configuration files and group adjustment
        {"TDevicePropsForm", "device-settings.md"},
        {"TDeviceServiceDlg", "device-settings.md#service-data"},
        {"TConfigListDlg", "configuration-files.md"},
        {"#DevicePropsFlashPage", "flash-and-lite.md#saving-to-flash"},
        {"#AskSaveToFlashBox", "flash-and-lite.md#saving-to-flash"},
        {"#ChangeModeBox", "flash-and-lite.md#lite-mode"},
        {"#SaveConfigBtn", "configuration-files.md"},
        {"#LoadConfigBtn", "configuration-files.md"},
        // each family's channel windows
        {"TChannelWindow", "channel-windows.md"},
        {"TKVD_AIK_ChannelForm", "channel-windows.md#analog-inputs"},
        {"TAiSimpleChannelForm", "channel-windows.md#analog-inputs"},
        {"TKVD_AI8_ChannelForm", "channel-windows.md#analog-inputs"},
        {"TKVD_AIK_Heat_ChannelForm", "channel-windows.md#analog-inputs"},
        {"TAIK12Dlg", "channel-windows.md#analog-inputs"},
        {"TKVD_AO_ChannelForm", "channel-windows.md#analog-outputs"},
        {"TDIChannelForm", "channel-windows.md#discrete-inputs-and-outputs"},
        {"TDOChannelForm", "channel-windows.md#discrete-inputs-and-outputs"},
        {"TSequenceEditorDlg", "channel-windows.md#discrete-inputs-and-outputs"},
        {"TDIOManagerForm", "channel-windows.md#discrete-inputs-and-outputs"},
        {"TDIOManagerExtDlg", "channel-windows.md#discrete-inputs-and-outputs"},
        {"THealthControllerDlg", "channel-windows.md#analog-outputs"},
        {"TPropertySheetDlg", "channel-windows.md#property-sheets"},
        {"TKVD_A_VIX_Form", "channel-windows.md#analog-inputs"},
        {"TKvdTcDlg", "channel-windows.md#temperature-flow-and-flame-modules"},
        {"TKvdRsDlg", "channel-windows.md#temperature-flow-and-flame-modules"},
        {"TFlameChannelForm", "channel-windows.md#temperature-flow-and-flame-modules"},
        {"TFotoSensorChannelForm", "channel-windows.md#temperature-flow-and-flame-modules"},
        {"TSMDlg", "channel-windows.md#stepper-controllers"},
        {"TAppSelectorDlg", "channel-windows.md#thermometers-and-weight-controllers"},
        {"TAppFrameworkDlg", "channel-windows.md#thermometers-and-weight-controllers"},
        {"TP340AppForm", "channel-windows.md#thermometers-and-weight-controllers"},
        // the monitors
        {"TTrafficDlg", "traffic.md"},
        {"TOscMainDlg", "oscilloscope.md"},
        {"TWizardDlg", "oscilloscope.md#setting-up-an-experiment"},
        // the emulator
        {"TEmulatorForm", "emulator.md"},
        {"TVirtualDeviceEditorForm", "emulator.md"},
        {"TEmulatorStatsForm", "emulator.md#statistics"},
        {"TInstrumentForm", "emulator.md#the-emulator-in-the-program"},
        // sensor buses
        {"TWndFrameworkDlg", "sensor-bus.md"},
        {"TKVD_VEVA_BUSDlg", "sensor-bus.md"},
        {"TTSMSBusView", "sensor-bus.md"},
        {"TSensorLimitsDlg", "sensor-bus.md"},
        {"TAddOptionsDlg", "sensor-bus.md"},
        {"TScanProgressDlg", "sensor-bus.md"},
        // files and converters
        {"TFileMgrDlg", "files-and-converters.md#opening-the-file-manager"},
        {"TLoaderForm", "files-and-converters.md#opening-the-file-manager"},
        {"TSelectFileDlg", "files-and-converters.md#opening-the-file-manager"},
        {"TCopyFileDlg", "files-and-converters.md#opening-the-file-manager"},
        {"TCustomConvCfgDlg", "files-and-converters.md#setting-a-converters-speed"},
    };
    // clang-format on
    return table;
}

QString HelpTopicOfClass(const QString& ClassName) {
    static const QHash<QString, QString> byName = [] {
        QHash<QString, QString> h;
        for (const THelpTopicRow& row : HelpTopicTable())
            h.insert(QString::fromLatin1(row.ClassName), QString::fromLatin1(row.Topic));
        return h;
    }();
    return byName.value(ClassName);
}
