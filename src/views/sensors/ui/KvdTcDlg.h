#pragma once

#include "views/kit/ui/ChannelWindow.h"

#include <QString>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class TWindowContext;
class TKVDTCBUS;
class TProcessTimer;
class TTermoChannel;

// The temperature channels of KVD-TC-BUS (channel kind 17 on type 22): one row per channel the
// device reports (row 0 the controller's own temperature, then the DS1820 sensors) with its switch,
// temperature and alarm and relay limits, and the module's relay normal state. Every edit is written
// at once and read back; one the device refuses goes back to the value the device holds, and the
// message names the device, the channel and the reason. The temperatures of the enabled channels are
// polled while the window is open.
class TKvdTcDlg : public TChannelWindow {
    Q_OBJECT
public:
    static constexpr int kPollMs = 1000;
    enum TColumn {
        colChannel,
        colEnabled,
        colTemperature,
        colAlarmOn,
        colAlarmLow,
        colAlarmHigh,
        colRelayOn,
        colRelayLow,
        colRelayHigh,
        colCount
    };

    explicit TKvdTcDlg(TWindowContext& Dm, QWidget* parent = nullptr);
    ~TKvdTcDlg() override;

    // Load (the channel count and the shown channels' settings; a device that does not tell its
    // channel count keeps the window closed and is said), then the window with its polling until it
    // closes.
    bool Execute();
    Q_INVOKABLE void UpdateLanguage();
    int RowCount() const { return int(FRows.size()); }

    QLabel* lbAddress = nullptr;
    QTableWidget* Table = nullptr;
    QCheckBox* RelayNormalStateCheck = nullptr;
    QPushButton *RefreshBtn = nullptr, *StartBtn = nullptr, *CloseBtn = nullptr;
    // The window's poll timer.
    TProcessTimer* Timer = nullptr;

public Q_SLOTS:
    void TimerTimer();
    void RefreshBtnClick();
    void StartBtnClick();
    void RelayNormalStateCheckClick();

protected:
    void showEvent(QShowEvent* Event) override;
    bool OpenChannel(QString& What, QString& Reason) override;
    void Poll() override;
    QString ObjectName() const override { return {}; }

private:
    enum class TTemperature { None, Value, NoAnswer };
    struct TRow {
        bool Read = false; // the settings came from the device; only then is the row edited or polled
        TTemperature State = TTemperature::None;
        float Temperature = 0;
    };

    TTermoChannel* Channel(int Row) const;
    QString ChannelName(int Row) const;
    // The count and every shown channel's settings: what failed (empty: nothing), and in Notice what
    // the user should know beside (more channels reported than the module has).
    QString ReadEverything(QString& Notice);
    void ShowReadOutcome(const QString& Failure, const QString& Notice);
    void ShowTable();
    void ShowRow(int Row);
    void ShowTemperature(int Row);
    void ItemChanged(QTableWidgetItem* Item);
    bool WriteCell(TTermoChannel& Channel, int Column, bool Checked, float Value);

    TKVDTCBUS* FModule = nullptr;
    std::vector<TRow> FRows;
    // Set while the window fills cells, whose change signals are not edits.
    bool FFilling = false;
};

// Makes the window the one the device properties window opens for kind 17 on type 22.
void RegisterKvdTcWindow(TKvdTcDlg& Form);
