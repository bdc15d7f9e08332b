#pragma once

#include "views/kit/ui/ChannelWindow.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TWindowContext;
class TKVDAVIX;

// Reads the four numbers of a conversion range (input start, input stop, output start, output
// stop) as the user typed them, "." or "," as the separator. On failure Error names the field.
struct TGVixRangeInput {
    std::array<float, 4> Values{};
    QString Error; // empty when the range can be written
};
TGVixRangeInput CheckGVixRange(const std::array<QString, 4>& Texts);

// The conversion range dialog: four numbers.
class TGVixRangeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TGVixRangeDlg(QWidget* parent = nullptr);
    void Setup(const std::array<float, 4>& Range);
    std::array<QString, 4> Texts() const;
    Q_INVOKABLE void UpdateLanguage();

    std::array<QLabel*, 4> Labels{};
    std::array<QLineEdit*, 4> Edits{};
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;
};

// The KVD-A-VIX window (channel kind 14): the analog input's range, the GVix unit's output range,
// its normalization flag, conversion range and output value. Opening reads the input's settings and
// all of the unit's; a window whose reads fail does not open and says why. A button that finds another
// exchange under way gives way and says nothing. A setting is written and read back; when either
// fails the window shows the device's value again and says so.
class TKVD_A_VIX_Form : public TChannelWindow {
    Q_OBJECT
public:
    explicit TKVD_A_VIX_Form(TWindowContext& Dm, QWidget* parent = nullptr);
    ~TKVD_A_VIX_Form() override;

    Q_INVOKABLE void UpdateLanguage();

    QLabel *lbAddress = nullptr, *lbInputRange = nullptr, *InputRangeLb = nullptr, *lbOutputRange = nullptr,
           *OutputRangeLb = nullptr, *lbConversion = nullptr, *ConversionLb = nullptr,
           *lbOutputValue = nullptr;
    QCheckBox* NormalizationCheck = nullptr;
    QLineEdit* OutputValueEdit = nullptr;
    QPushButton *RangeBtn = nullptr, *SetOutputBtn = nullptr, *RefreshBtn = nullptr, *CloseBtn = nullptr;
    TGVixRangeDlg* RangeDlg = nullptr;

public Q_SLOTS:
    void NormalizationCheckClick();
    void RangeBtnClick();
    void SetOutputBtnClick();
    void RefreshBtnClick();

protected:
    bool OpenChannel(QString& What, QString& Reason) override;
    QString ObjectName() const override;

private:
    // Reads the input's and the unit's settings; the first failure's text, empty on success.
    QString ReadAll();
    void ShowSettings();

    TWindowContext& FDm;
    TKVDAVIX* FModule = nullptr;
};

// Makes the window the one the device properties window opens for kind 14.
void RegisterKVD_A_VIX_Window(TKVD_A_VIX_Form& Form);
