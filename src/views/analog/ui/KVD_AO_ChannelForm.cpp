#include "views/analog/ui/KVD_AO_ChannelForm.h"

#include "bus/AccessPoint.h"
#include "localization/AnalogChannelFormsLanguage.h"
#include "localization/AnalogInputLanguage.h"
#include "localization/CommonWordsLanguage.h"
#include "model/AOChannel.h"
#include "model/BusSettings.h"
#include "model/ChannelTexts.h"
#include "model/Helper.h"
#include "model/WindowContext.h"
#include "model/ZUVOModule.h"
#include "platform/ui/DialogTitle.h"
#include "platform/ui/WindowSupport.h"
#include "views/analog/AnalogChannelForms.h"
#include "views/analog/AnalogInputGenerator.h"
#include "views/analog/ui/AiSimpleInputParam.h"
#include "views/analog/ui/SineGeneratorDlg.h"
#include "views/kit/ChannelWindows.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

namespace {

const QColor kRed(200, 0, 0);
const QColor kBlue(0, 0, 200);
const QColor kBlack(0, 0, 0);

const TAnalogChannelFormsLanguage& FormTexts() {
    return AnalogChannelFormsLanguage().Texts(CurrentLanguage());
}

const TAIChannelLanguage& AiTexts() {
    return AIChannelLanguage().Texts(CurrentLanguage());
}

} // namespace

TSelectionTrack::TSelectionTrack(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void TSelectionTrack::SetSelection(int Start, int End) {
    FStart = Start;
    FEnd = End;
    update();
}

void TSelectionTrack::paintEvent(QPaintEvent* event) {
    if (HasSelection()) {
        // The span between the value sent and the one shown, under the groove; this painter ends
        // before the slider's own begins.
        QPainter p(this);
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
        const int span = groove.width() - handle.width();
        const auto x = [&](int v) {
            return groove.left() + handle.width() / 2 +
                   QStyle::sliderPositionFromValue(minimum(), maximum(), v, span);
        };
        const int a = x(std::min(FStart, FEnd));
        const int b = x(std::max(FStart, FEnd));
        p.fillRect(QRect(a, groove.center().y() - 4, std::max(b - a, 1), 9), QColor(230, 90, 90));
    }
    QSlider::paintEvent(event);
}

TKVD_AO_ChannelForm::TKVD_AO_ChannelForm(TWindowContext& Dm, QWidget* parent)
    : TChannelWindow(Dm, parent), FDm(Dm) {
    setObjectName(QStringLiteral("KVD_AO_ChannelForm"));

    FAddressCaption = new QLabel(this);
    AddressValue = new QLabel(this);
    FBaudRateCaption = new QLabel(this);
    BaudRateValue = new QLabel(this);
    QFont bold = AddressValue->font();
    bold.setBold(true);
    AddressValue->setFont(bold);
    BaudRateValue->setFont(bold);
    auto* header = new QHBoxLayout;
    header->addWidget(FAddressCaption);
    header->addWidget(AddressValue);
    header->addSpacing(24);
    header->addWidget(FBaudRateCaption);
    header->addWidget(BaudRateValue);
    header->addStretch(1);

    SettingsBox = new QGroupBox(this);
    FParamCaption = new QLabel(SettingsBox);
    ParamLb = new QLabel(SettingsBox);
    FRangeCaption = new QLabel(SettingsBox);
    RangeLb = new QLabel(SettingsBox);
    ParamLb->setFont(bold);
    RangeLb->setFont(bold);
    FOutputParamCaption = new QLabel(SettingsBox);
    RangeBtn = new QPushButton(SettingsBox);
    auto* settings = new QGridLayout(SettingsBox);
    settings->addWidget(FParamCaption, 0, 0);
    settings->addWidget(ParamLb, 0, 1);
    settings->addWidget(FRangeCaption, 1, 0);
    settings->addWidget(RangeLb, 1, 1);
    settings->addWidget(FOutputParamCaption, 2, 0);
    settings->addWidget(RangeBtn, 2, 1, Qt::AlignLeft);
    settings->setColumnStretch(1, 1);

    ValueBox = new QGroupBox(this);
    ResultLbl = new QLabel(ValueBox);
    QFont big = ResultLbl->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    ResultLbl->setFont(big);
    ResultLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ResultLbl->setCursor(Qt::PointingHandCursor);
    ResultLbl->installEventFilter(this);
    UnitLbl = new QLabel(ValueBox);
    UnitLbl->setFont(bold);
    Track = new TSelectionTrack(ValueBox);
    Track->setRange(0, kAoTrackSteps);
    Track->setPageStep(25);
    Track->setTickPosition(QSlider::TicksBelow);
    Track->setTickInterval(50);
    Track->setMinimumWidth(320);
    Track->installEventFilter(this);
    auto* valueRow = new QHBoxLayout;
    valueRow->addStretch(1);
    valueRow->addWidget(ResultLbl);
    valueRow->addWidget(UnitLbl);
    valueRow->addStretch(1);
    auto* value = new QVBoxLayout(ValueBox);
    value->addLayout(valueRow);
    value->addWidget(Track);

    SetBtn = new QPushButton(this);
    TesterBtn = new QPushButton(this);
    CloseBtn = new QPushButton(this);
    for (QPushButton* b : {RangeBtn, SetBtn, TesterBtn, CloseBtn})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SetBtn);
    buttons->addWidget(TesterBtn);
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(SettingsBox);
    layout->addWidget(ValueBox);
    layout->addLayout(buttons);

    InputParamDlg = new TAiSimpleInputParam(this);
    SineDlg = new TSineGeneratorDlg(this);

    connect(SetBtn, &QPushButton::clicked, this, &TKVD_AO_ChannelForm::SetBtnClick);
    connect(Track, &QSlider::valueChanged, this, &TKVD_AO_ChannelForm::TrackChange);
    connect(RangeBtn, &QPushButton::clicked, this, &TKVD_AO_ChannelForm::RangeBtnClick);
    connect(TesterBtn, &QPushButton::clicked, this, &TKVD_AO_ChannelForm::TesterBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &TKVD_AO_ChannelForm::CloseBtnClick);

    UpdateLanguage();
}

TKVD_AO_ChannelForm::~TKVD_AO_ChannelForm() = default;

void TKVD_AO_ChannelForm::UpdateLanguage() {
    const auto& t = FormTexts();
    const auto& a = AiTexts();
    if (FDm.CurrentDevice && FOutput)
        setWindowTitle(ChannelWindowTitle(FDm.CurrentDevice->ModelName, FChannelIndex + 1));
    else
        setWindowTitle(a.ChannelSettings);
    FAddressCaption->setText(Words().DeviceAddress + QLatin1Char(':'));
    FBaudRateCaption->setText(Words().BaudRate + QLatin1Char(':'));
    SettingsBox->setTitle(a.ChannelSettings);
    FParamCaption->setText(a.InputParameter + QLatin1Char(':'));
    FRangeCaption->setText(a.Range + QLatin1Char(':'));
    FOutputParamCaption->setText(t.OutputParameter + QLatin1Char(':'));
    RangeBtn->setText(a.BtnSelect);
    ValueBox->setTitle(t.OutputValue);
    SetBtn->setText(t.Set);
    TesterBtn->setText(FDm.EmulatorActive ? t.Tester : t.Generator);
    CloseBtn->setText(Words().Close);
    InputParamDlg->UpdateLanguage();
    SineDlg->UpdateLanguage();
    FitToTitle(this);
}

quint32 TKVD_AO_ChannelForm::TypeCode() const {
    return FDm.CurrentTypeCode();
}

TZUVOModule* TKVD_AO_ChannelForm::ExchangeModule() const {
    const TAOChannel* output = FOutput ? FOutput : FOpening;
    return output ? output->Module() : TChannelWindow::ExchangeModule();
}

QString TKVD_AO_ChannelForm::ObjectName() const {
    const TAOChannel* output = FOutput ? FOutput : FOpening;
    if (!output)
        return TChannelWindow::ObjectName();
    return Words().Channel.toLower() + QStringLiteral(" №") + QString::number(output->Index + 1);
}

double TKVD_AO_ChannelForm::PositionValue(int Position) const {
    return AoTrackValue(FRangeRecord.Low, FRangeRecord.High, Position);
}

bool TKVD_AO_ChannelForm::Load() {
    SineDlg->Player->Stop();
    FOutput = nullptr;
    FChannelIndex = FDm.CurrentChannel;
    TZUVOModule* module = FDm.CurrentModule;
    const int index = AnalogOutputIndexFor(TypeCode(), FDm.CurrentChannel);
    FOpening = module && FDm.CurrentDevice && index >= 0 ? module->AnalogOutput(index) : nullptr;
    const bool ok = TChannelWindow::Load();
    FOpening = nullptr;
    return ok;
}

bool TKVD_AO_ChannelForm::OpenChannel(QString& What, QString& Reason) {
    TAOChannel* output = FOpening;
    if (!output) {
        Reason = Words().NotOpened;
        return false;
    }
    TZUVOModule* module = output->Module();
    output->ValueOrder =
        FDm.CurrentDevice->ByteOrder >= boNAN ? boNAN : TByteOrder(FDm.CurrentDevice->ByteOrder);
    if (!output->ReadSettings(ssCommon, What))
        return false;
    // An output class without a normalization flag transfers nothing for it (false with no
    // text): there is nothing to switch on then. Switching it on marks nothing as changed.
    if (output->ReadSettings(ssNormalization, What)) {
        if (!output->Normalization) {
            output->Normalization = true;
            if (!output->WriteSettings(ssNormalization, What))
                return false;
        }
    } else if (!What.isEmpty()) {
        return false;
    }
    output->ReadOutput();
    if (!module->Ok)
        return false;
    FOutput = output;
    FRangeRecord = FDm.RangesTable.Record(output->RangeCode);
    FLoading = true;
    const int position = AoTrackPosition(FRangeRecord.Low, FRangeRecord.High, output->OutputValue);
    Track->setValue(position);
    FSentPosition = position;
    FLoading = false;
    if (FDm.CurrentDevice)
        AddressValue->setText(HexAddressText(quint8(FDm.CurrentDevice->Address)));
    BaudRateValue->setText(QStringLiteral("br") + QString::number(FDm.BusBaudRate()));
    ShowLabels();
    UpdateLanguage();
    Mark();
    return true;
}

bool TKVD_AO_ChannelForm::Execute() {
    if (!Load())
        return false;
    ExecModal(*this);
    SineDlg->Player->Stop();
    return true;
}

void TKVD_AO_ChannelForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TKVD_AO_ChannelForm::FormShow() {
    Track->setFocus();
}

void TKVD_AO_ChannelForm::ShowLabels() {
    ParamLb->setText(FRangeRecord.ParameterName);
    RangeLb->setText(FRangeRecord.Description);
    UnitLbl->setText(FRangeRecord.Unit);
}

void TKVD_AO_ChannelForm::Mark() {
    const QString format = FOutput ? ShownMask(FOutput->DisplayFormat()) : QStringLiteral("0.000");
    ResultLbl->setText(FloatToText(format, PositionValue(Track->value())));
    if (Track->value() == FSentPosition) {
        SetTextColour(SetBtn, kBlack);
        SetTextColour(ResultLbl, kBlue);
        Track->ClearSelection();
    } else {
        SetTextColour(SetBtn, kRed);
        SetTextColour(ResultLbl, kRed);
        Track->SetSelection(FSentPosition, Track->value());
    }
}

void TKVD_AO_ChannelForm::TrackChange() {
    if (!FLoading)
        Mark();
}

std::optional<bool> TKVD_AO_ChannelForm::WriteValue(double Value) {
    if (!FOutput || !Idle())
        return std::nullopt;
    bool written = false;
    // The failure is the caller's to tell: the sine generator counts it, "Set" says it.
    Exchange(
        [this, Value, &written] {
            written = FOutput->WriteOutput(float(Value));
            return true;
        },
        {});
    return written;
}

void TKVD_AO_ChannelForm::SetBtnClick() {
    if (!FOutput)
        return;
    const int position = Track->value();
    SetBtn->setDown(true);
    const std::optional<bool> ok = WriteValue(PositionValue(position));
    SetBtn->setDown(false);
    // Refused while another exchange waited: nothing was sent, the mark stays for the next try.
    if (!ok)
        return;
    if (*ok) {
        FSentPosition = position;
        Mark();
    } else {
        Message(FailureText(FormTexts().ErrorSettingValue));
    }
}

bool TKVD_AO_ChannelForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == Track && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SetBtnClick();
            return true;
        }
    }
    if (Watched == ResultLbl && Event->type() == QEvent::MouseButtonRelease) {
        ResultLblClick();
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

void TKVD_AO_ChannelForm::ResultLblClick() {
    if (!FOutput)
        return;
    const auto& a = AiTexts();
    const auto& t = FormTexts();
    const QString current = QString::asprintf("%.3f", PositionValue(Track->value()));
    std::optional<QString> answer;
    if (OnInputValue) {
        answer = OnInputValue(a.ChannelSettings, t.OutputValue, current);
    } else {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, a.ChannelSettings, t.OutputValue, QLineEdit::Normal, current, &ok);
        if (ok)
            answer = text;
    }
    if (!answer)
        return;
    const auto value = ParseTypedValue(*answer);
    if (!value) {
        Message(t.NotANumber.arg(*answer));
        return;
    }
    // Kept within the range; sent only by "Set".
    Track->setValue(AoTrackPosition(FRangeRecord.Low, FRangeRecord.High, *value));
}

void TKVD_AO_ChannelForm::RangeBtnClick() {
    if (!FOutput || !Idle())
        return;
    InputParamDlg->Setup(&FOutput->Ranges, &FDm.RangesTable, true, FOutput->RangeCode);
    if (RunDialog(*InputParamDlg) != QDialog::Accepted || !FOutput->Ranges.HasCode(InputParamDlg->Code()))
        return;
    if (!Idle())
        return;
    const quint16 code = InputParamDlg->Code();
    const bool withScale = InputParamDlg->ScaleChanged();
    QString what = ChannelTexts().WriteRangeCode;
    const bool ok = ApplySetting(
        [this, code, withScale, &what] {
            const quint16 old = FOutput->RangeCode;
            FOutput->RangeCode = code;
            QString error;
            if (!FOutput->WriteSettings(ssRangeCode, error)) {
                FOutput->RangeCode = old;
                return false;
            }
            if (withScale && !FOutput->WriteSettings(ssRangeListWithScale, error)) {
                what = ChannelTexts().WriteRangeList;
                return false;
            }
            return true;
        },
        [this] {
            const quint16 known = FOutput->RangeCode;
            QString error;
            if (FOutput->ReadSettings(ssRangeCode, error))
                return true;
            FOutput->RangeCode = known;
            return false;
        },
        [this] {
            FRangeRecord = FDm.RangesTable.Record(FOutput->RangeCode);
            ShowLabels();
            Mark();
            FitToTitle(this);
        },
        what);
    if (!ok)
        return;
    // The position stays; in the new range it stands for another value, which is sent at once.
    const auto sent = WriteValue(PositionValue(Track->value()));
    if (sent && *sent)
        FSentPosition = Track->value();
    Mark();
}

void TKVD_AO_ChannelForm::TesterBtnClick() {
    if (!FOutput)
        return;
    if (FDm.EmulatorActive) {
        if (AnalogOutputTester())
            AnalogOutputTester()(taToggle, *FOutput);
        return;
    }
    SineDlg->Setup(FOutput, FRangeRecord, PositionValue(Track->value()));
    SineDlg->Write = [this](float Value) {
        const auto ok = WriteValue(Value);
        return !ok ? swRefused : *ok ? swDone : swFailed;
    };
    SineDlg->OnPoint = [this](float Value, TSineWrite Result) {
        if (Result != swDone)
            return;
        FLoading = true;
        Track->setValue(AoTrackPosition(FRangeRecord.Low, FRangeRecord.High, Value));
        FLoading = false;
        FSentPosition = Track->value();
        Mark();
    };
    RunDialog(*SineDlg);
    SineDlg->Player->Stop();
}

void TKVD_AO_ChannelForm::CloseBtnClick() {
    close();
}

void TKVD_AO_ChannelForm::done(int Result) {
    SineDlg->Player->Stop();
    if (FOutput && FDm.EmulatorActive && AnalogOutputTester())
        AnalogOutputTester()(taClose, *FOutput);
    TChannelWindow::done(Result);
}

void RegisterAnalogOutputWindow(TKVD_AO_ChannelForm& Form) {
    QPointer<TKVD_AO_ChannelForm> form(&Form);
    ChannelWindows().Register(QStringLiteral("TKVD_AO_ChannelForm"), [form](const TChannelWindowContext&) {
        if (form)
            form->Execute();
    });
}
