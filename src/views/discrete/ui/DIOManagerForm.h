#pragma once

#include "model/DIOManager.h"
#include "views/kit/ui/ChannelWindow.h"

#include <QString>
#include <QtGlobal>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTreeWidget;
class QVBoxLayout;
class TAdminOptions;
class TDeviceRegister;
class TDIChannel;
class TZUVOModule;
struct TDeviceProps;

// What the smaller manager's window shows for a device: its inputs and outputs (the channels the
// device has, numbered as the catalogue numbers them), and which discrete input (by the model's
// input index) reports the module's temperature, -1 for none.
struct TDIOManagerLayout {
    TDIOPoints Points;
    int Outputs = 0;
    int Inputs = 0;
    int TemperatureInput = -1;
};
TDIOManagerLayout DIOManagerLayoutFor(const TDeviceProps& Device, const TDeviceRegister& Catalogue);

// The same for the larger manager: the manager's point of each input and output row.
struct TDIOManagerExtLayout {
    TDIOPoints Points;
    std::vector<int> InputPoints;  // manager index of input row i
    std::vector<int> OutputPoints; // manager index of output row i
};
TDIOManagerExtLayout DIOManagerExtLayoutFor(const TDeviceProps& Device, const TDeviceRegister& Catalogue);

// "Channel №5": how both windows name an input or output row.
QString DIOPointCaption(const TDIOPoint& Point);

// The live panel of the smaller discrete manager: every output the device has as a check box with
// its state, every input with its state, the protected mode, all outputs to 0 or 1, the save to
// flash and the temperature.
//
// The check boxes show what the device reports: when the window opens, on every tick while the user
// has not touched them, and after every write. "Set" writes the outputs whose boxes the user changed
// and leaves every other output as the device has it at that moment.
class TDIOManagerForm : public TChannelWindow {
    Q_OBJECT
public:
    static constexpr int kTickMs = 50;

    TDIOManagerForm(TWindowContext& Context, TAdminOptions& Options, QWidget* parent = nullptr);
    ~TDIOManagerForm() override;

    // Shows the window modally for the device; false (the failure shown) when its first read fails.
    bool Execute(TZUVOModule& Module, const TDeviceProps& Device);
    Q_INVOKABLE void UpdateLanguage();

    const TDIOManagerLayout& Layout() const { return FLayout; }

    QCheckBox* SafeModeEdit = nullptr;
    QLabel* lbOutputs = nullptr;
    QLabel* lbInputs = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QPushButton *SetLowLevelBtn = nullptr, *SetHiLevelBtn = nullptr, *SetDoChannels = nullptr,
                *ToFlashBtn = nullptr, *Button2 = nullptr;
    QTreeWidget* DIChannelList = nullptr;
    QGroupBox* AddInfoBox = nullptr;
    QCheckBox* AddInfoCheckBox = nullptr;
    QLabel* lbTemperature = nullptr;
    QLabel* TemperatureLb = nullptr;
    std::vector<QCheckBox*> OutputBoxes;
    std::vector<QLabel*> OutputStates;

public Q_SLOTS:
    void Button2Click();
    void SetLowLevelBtnClick(int Level);
    void SetDoChannelsClick();
    void ToFlashBtnClick();
    void AddInfoCheckBoxClick();
    void SafeModeEditClick();

protected:
    bool OpenChannel(QString& What, QString& Reason) override;
    void Poll() override;
    TZUVOModule* ExchangeModule() const override { return FModule; }
    QString ObjectName() const override;

private:
    void BuildRows();
    void DestroyRows();
    // Reads the mode and the words that hold the rows.
    bool ReadStates();
    // States, and the boxes the user has not touched (all of them when All).
    void ShowStates(bool All);
    void ShowTemperature();
    // Writes the boxes the user changed over what the device reports now.
    bool WriteChanged();
    // As "Set": true when nothing was changed or the write went through.
    bool WriteIfChanged();

    TAdminOptions& FOptions;
    TZUVOModule* FModule = nullptr;
    const TDeviceProps* FDevice = nullptr;
    TDIOManager* FManager = nullptr;
    TDIChannel* FTemperatureInput = nullptr;
    QVBoxLayout* FRowsLayout = nullptr;
    TDIOManagerLayout FLayout;
    std::vector<bool> FChanged; // per output row: the user changed its box since the last write
    bool FShowing = false;      // the window itself is setting the boxes
    bool FShowTemperature = false;
};

// The live panel of the larger discrete manager: outputs above, inputs below, refreshed every second
// while "Auto" is on or by the refresh button. A click on an output's box switches that output at
// once; "All to 0" and "All to 1" switch every output the window shows. The boxes show the device's
// state when the window opens, on every refresh and after every write.
class TDIOManagerExtDlg : public TChannelWindow {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;

    explicit TDIOManagerExtDlg(TWindowContext& Context, QWidget* parent = nullptr);
    ~TDIOManagerExtDlg() override;

    bool Execute(TZUVOModule& Module, const TDeviceProps& Device);
    Q_INVOKABLE void UpdateLanguage();

    const TDIOManagerExtLayout& Layout() const { return FLayout; }

    QWidget* OutputPanel = nullptr;
    QWidget* InputPanel = nullptr;
    QLabel* lbOutputs = nullptr;
    QLabel* lbInputs = nullptr;
    QCheckBox* SafeModeEdit = nullptr;
    QPushButton *SpeedButtonAuto = nullptr, *SetLowLevelBtn = nullptr, *SetHiLevelBtn = nullptr,
                *BitBtnRefresh = nullptr, *CloseBtn = nullptr;
    QTreeWidget* DIChannelList = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel *StatusModel = nullptr, *StatusInputs = nullptr, *StatusOutputs = nullptr;
    std::vector<QCheckBox*> OutputBoxes;
    std::vector<QLabel*> OutputStates;

public Q_SLOTS:
    void BitBtnRefreshClick();
    void SetLowLevelBtnClick();
    void SetHiLevelBtnClick();
    void SpeedButtonAutoClick();
    void SafeModeEditClick();

protected:
    bool OpenChannel(QString& What, QString& Reason) override;
    void Poll() override;
    TZUVOModule* ExchangeModule() const override { return FModule; }
    QString ObjectName() const override;

private:
    void BuildRows();
    void DestroyRows();
    bool ReadStates();
    void ShowStates();
    // Switches the output rows in Rows to On; every other output keeps what the device reports.
    void SwitchRows(const std::vector<int>& Rows, bool On);

    TZUVOModule* FModule = nullptr;
    const TDeviceProps* FDevice = nullptr;
    TDIOManagerExt* FManager = nullptr;
    QVBoxLayout* FRowsLayout = nullptr;
    TDIOManagerExtLayout FLayout;
    bool FShowing = false;
};

// Makes both windows the ones the device properties window opens for a manager channel.
void RegisterDIOManagerWindows(TDIOManagerForm& Form, TDIOManagerExtDlg& ExtDlg);
