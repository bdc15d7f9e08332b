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
        {"TDeviceServiceDlg", "device-settings.md#device-service"},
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
        {"TDIChannelForm", "channel-windows.md#discrete-inputs"},
        {"TDOChannelForm", "channel-windows.md#discrete-outputs"},
        {"TSequenceEditorDlg", "channel-windows.md#discrete-outputs"},
        {"TDIOManagerForm", "channel-windows.md#discrete-io-managers"},
        {"TDIOManagerExtDlg", "channel-windows.md#discrete-io-managers"},
        {"THealthControllerDlg", "channel-windows.md#system-health-controllers"},
        {"TPropertySheetDlg", "channel-windows.md#property-sheets"},
        {"TKVD_A_VIX_Form", "channel-windows.md#protection-units"},
        {"TKvdTcDlg", "channel-windows.md#thermocouple-inputs"},
        {"TKvdRsDlg", "channel-windows.md#flowmeters"},
        {"TFlameChannelForm", "channel-windows.md#flame-and-photo-sensors"},
        {"TFotoSensorChannelForm", "channel-windows.md#flame-and-photo-sensors"},
        {"TSMDlg", "channel-windows.md#stepper-motor-controllers"},
        {"TAppSelectorDlg", "channel-windows.md#weight-controller-applications"},
        {"TAppFrameworkDlg", "channel-windows.md#weight-controller-applications"},
        {"TP340AppForm", "channel-windows.md#weight-controller-applications"},
        // the monitors
        {"TTrafficDlg", "traffic.md"},
        {"TOscMainDlg", "oscilloscope.md"},
        {"TWizardDlg", "oscilloscope.md#recording-wizard"},
        // the emulator
        {"TEmulatorForm", "emulator.md"},
        {"TVirtualDeviceEditorForm", "emulator.md"},
        {"TEmulatorStatsForm", "emulator.md#statistics"},
        {"TInstrumentForm", "emulator.md#instruments"},
        // sensor buses
        {"TWndFrameworkDlg", "sensor-bus.md"},
        {"TKVD_VEVA_BUSDlg", "sensor-bus.md"},
        {"TTSMSBusView", "sensor-bus.md"},
        {"TSensorLimitsDlg", "sensor-bus.md"},
        {"TAddOptionsDlg", "sensor-bus.md"},
        {"TScanProgressDlg", "sensor-bus.md"},
        // files and converters
        {"TFileMgrDlg", "files-and-converters.md#file-manager"},
        {"TLoaderForm", "files-and-converters.md#file-manager"},
        {"TSelectFileDlg", "files-and-converters.md#file-manager"},
        {"TCopyFileDlg", "files-and-converters.md#file-manager"},
        {"TCustomConvCfgDlg", "files-and-converters.md#interface-converters"},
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
