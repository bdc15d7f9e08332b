#include "views/discrete/ui/DIOManagerForm.h"

#include "localization/CommonWordsLanguage.h"
#include "localization/DIOManagerLanguage.h"
#include "model/DIChannel.h"
#include "model/DIOManager.h"
#include "model/DeviceRegister.h"
#include "model/WindowContext.h"
#include "model/ZUVOModule.h"
#include "options/AdminOptions.h"
#include "platform/Ticks.h"
#include "platform/ui/DialogTitle.h"
#include "views/kit/ChannelWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// What a value the device has not given shows.
const QString kNotRead = QStringLiteral("—");

const TDIDC_ExtChannelUnitLanguage& Texts() {
    return DIOManagerLanguage().Texts(CurrentLanguage());
}

bool Present(const TDeviceProps& Device, int Bit) {
    return Bit >= 0 && Bit < 64 && ((Device.ChannelMask >> Bit) & 1u) != 0;
}

void SetStateText(QLabel* Label, const QString& Text, bool Bold, bool Red) {
    Label->setText(Text);
    QFont font = Label->font();
    font.setBold(Bold);
    Label->setFont(font);
    Label->setStyleSheet(Red ? QStringLiteral("color: red") : QStringLiteral("color: black"));
}

} // namespace

TDIOManagerLayout DIOManagerLayoutFor(const TDeviceProps& Device, const TDeviceRegister& Catalogue) {
    TDIOManagerLayout layout;
    const quint32 type = Device.TypeCode;
    layout.Points = DIOPointsOf(type, Device.ChannelMask, Catalogue);
    layout.Outputs = int(layout.Points.Outputs.size());
    layout.Inputs = int(layout.Points.Inputs.size());
    // The temperature input goes by the channels of the device shown, not of another found device.
    if (type == 10) {
        for (int c = 0; c <= 3 && layout.TemperatureInput < 0; ++c)
            if (Present(Device, c))
                layout.TemperatureInput = c;
    } else if (type == 19) {
        for (int c : {0, 1, 9, 10, 11, 12})
            if (Present(Device, c)) {
                layout.TemperatureInput = c <= 1 ? c : c - 7;
                break;
            }
    }
    return layout;
}

TDIOManagerExtLayout DIOManagerExtLayoutFor(const TDeviceProps& Device, const TDeviceRegister& Catalogue) {
    TDIOManagerExtLayout layout;
    layout.Points = DIOPointsOf(Device.TypeCode, Device.ChannelMask, Catalogue);
    for (const TDIOPoint& p : layout.Points.Inputs)
        layout.InputPoints.push_back(p.Bit);
    for (const TDIOPoint& p : layout.Points.Outputs)
        layout.OutputPoints.push_back(p.Bit);
    return layout;
}

QString DIOPointCaption(const TDIOPoint& Point) {
    return Words().Channel + QStringLiteral(" №") + QString::number(Point.Number);
}

// --- TDIOManagerForm ---------------------------------------------------------------------------

TDIOManagerForm::TDIOManagerForm(TWindowContext& Context, TAdminOptions& Options, QWidget* parent)
    : TChannelWindow(Context, parent), FOptions(Options) {
    setObjectName(QStringLiteral("DIOManagerForm"));
    SafeModeEdit = new QCheckBox(this);
    lbOutputs = new QLabel(this);
    lbInputs = new QLabel(this);
    for (QLabel* l : {lbOutputs, lbInputs}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    ScrollBox = new QScrollArea(this);
    ScrollBox->setWidgetResizable(true);
    auto* rows = new QWidget;
    FRowsLayout = new QVBoxLayout(rows);
    FRowsLayout->addStretch();
    ScrollBox->setWidget(rows);
    ScrollBox->setMinimumSize(260, 200);
    SetLowLevelBtn = new QPushButton(this);
    SetHiLevelBtn = new QPushButton(this);
    SetDoChannels = new QPushButton(this);
    ToFlashBtn = new QPushButton(this);
    Button2 = new QPushButton(this);
    SetLowLevelBtn->setProperty("Tag", 0);
    SetHiLevelBtn->setProperty("Tag", 1);
    DIChannelList = new QTreeWidget(this);
    DIChannelList->setColumnCount(2);
    DIChannelList->setRootIsDecorated(false);
    DIChannelList->setMinimumSize(260, 200);
    AddInfoBox = new QGroupBox(this);
    AddInfoCheckBox = new QCheckBox(AddInfoBox);
    lbTemperature = new QLabel(AddInfoBox);
    TemperatureLb = new QLabel(kNotRead, AddInfoBox);
    TemperatureLb->setMinimumWidth(70);
    TemperatureLb->setAlignment(Qt::AlignCenter);
    TemperatureLb->setAutoFillBackground(true);

    auto* info = new QHBoxLayout(AddInfoBox);
    info->addWidget(AddInfoCheckBox);
    info->addStretch();
    info->addWidget(lbTemperature);
    info->addWidget(TemperatureLb);

    auto* outButtons = new QGridLayout;
    outButtons->addWidget(SetLowLevelBtn, 0, 0);
    outButtons->addWidget(SetHiLevelBtn, 0, 1);
    outButtons->addWidget(SetDoChannels, 1, 0);
    outButtons->addWidget(ToFlashBtn, 1, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(SafeModeEdit);
    left->addWidget(lbOutputs);
    left->addWidget(ScrollBox, 1);
    left->addLayout(outButtons);
    auto* right = new QVBoxLayout;
    right->addWidget(lbInputs);
    right->addWidget(DIChannelList, 1);
    auto* panels = new QHBoxLayout;
    panels->addLayout(left, 1);
    panels->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panels, 1);
    layout->addWidget(AddInfoBox);
    layout->addLayout(bottom);

    // A click while a poll tick waits for its answer runs when the tick is over.
    connect(SetLowLevelBtn, &QPushButton::clicked, this,
            [this] { WhenIdle([this] { SetLowLevelBtnClick(0); }); });
    connect(SetHiLevelBtn, &QPushButton::clicked, this,
            [this] { WhenIdle([this] { SetLowLevelBtnClick(1); }); });
    connect(SetDoChannels, &QPushButton::clicked, this,
            [this] { WhenIdle([this] { SetDoChannelsClick(); }); });
    connect(ToFlashBtn, &QPushButton::clicked, this, [this] { WhenIdle([this] { ToFlashBtnClick(); }); });
    connect(Button2, &QPushButton::clicked, this, &TDIOManagerForm::Button2Click);
    connect(AddInfoCheckBox, &QCheckBox::toggled, this, &TDIOManagerForm::AddInfoCheckBoxClick);
    connect(SafeModeEdit, &QCheckBox::toggled, this, [this] {
        if (!FShowing)
            SafeModeEditClick();
    });
    UpdateLanguage();
}

TDIOManagerForm::~TDIOManagerForm() = default;

QString TDIOManagerForm::ObjectName() const {
    return Texts().Caption.toLower();
}

void TDIOManagerForm::UpdateLanguage() {
    const auto& t = Texts();
    setWindowTitle(t.Caption);
    SafeModeEdit->setText(t.SafeMode);
    lbOutputs->setText(t.DiscreteOutput);
    lbInputs->setText(t.DiscreteInput);
    SetLowLevelBtn->setText(t.AllTo0);
    SetHiLevelBtn->setText(t.AllTo1);
    SetDoChannels->setText(t.Set);
    ToFlashBtn->setText(t.ToFlash);
    Button2->setText(Words().Close);
    DIChannelList->setHeaderLabels({Words().Channel, t.Status});
    AddInfoCheckBox->setText(t.AdditionalInfo);
    lbTemperature->setText(t.Temperature);
    for (size_t i = 0; i < OutputBoxes.size() && i < FLayout.Points.Outputs.size(); ++i)
        OutputBoxes[i]->setText(DIOPointCaption(FLayout.Points.Outputs[i]));
    for (int i = 0; i < DIChannelList->topLevelItemCount() && i < int(FLayout.Points.Inputs.size()); ++i)
        DIChannelList->topLevelItem(i)->setText(0, DIOPointCaption(FLayout.Points.Inputs[size_t(i)]));
    DIChannelList->resizeColumnToContents(0);
    FitToTitle(this);
}

void TDIOManagerForm::BuildRows() {
    DestroyRows();
    for (size_t i = 0; i < FLayout.Points.Outputs.size(); ++i) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(2, 0, 2, 0);
        auto* box = new QCheckBox(DIOPointCaption(FLayout.Points.Outputs[i]), row);
        auto* state = new QLabel(QStringLiteral("0"), row);
        state->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(box);
        h->addStretch();
        h->addWidget(state);
        FRowsLayout->insertWidget(FRowsLayout->count() - 1, row);
        // A box the user touches waits for "Set"; the ticks leave it alone until then.
        connect(box, &QCheckBox::toggled, this, [this, i] {
            if (!FShowing && i < FChanged.size())
                FChanged[i] = true;
        });
        OutputBoxes.push_back(box);
        OutputStates.push_back(state);
    }
    FChanged.assign(OutputBoxes.size(), false);
    // Every output of the eight-output modules in sight without scrolling; more scroll.
    if (!OutputBoxes.empty()) {
        const int rowHeight =
            OutputBoxes.front()->parentWidget()->sizeHint().height() + FRowsLayout->spacing();
        const int shown = std::min<int>(int(OutputBoxes.size()), 8);
        ScrollBox->setMinimumHeight(std::max(200, shown * rowHeight + 2 * ScrollBox->frameWidth() +
                                                      FRowsLayout->contentsMargins().top() +
                                                      FRowsLayout->contentsMargins().bottom()));
    }
    DIChannelList->clear();
    for (const TDIOPoint& p : FLayout.Points.Inputs)
        new QTreeWidgetItem(DIChannelList, {DIOPointCaption(p), QString()});
    DIChannelList->resizeColumnToContents(0);
}

void TDIOManagerForm::DestroyRows() {
    for (QCheckBox* box : OutputBoxes)
        delete box->parentWidget();
    OutputBoxes.clear();
    OutputStates.clear();
    FChanged.clear();
}

bool TDIOManagerForm::Execute(TZUVOModule& Module, const TDeviceProps& Device) {
    FModule = &Module;
    FDevice = &Device;
    FManager = Module.DIOManager();
    if (!FManager)
        return false;
    FLayout = DIOManagerLayoutFor(Device, Context().DeviceRegister);
    FTemperatureInput =
        FLayout.TemperatureInput >= 0 ? Module.DiscreteInput(FLayout.TemperatureInput) : nullptr;
    ToFlashBtn->setEnabled(!FOptions.LiteVersion());
    AddInfoCheckBox->setChecked(false);
    AddInfoCheckBox->setEnabled(false);
    FShowTemperature = false;
    // Nothing is shown that was not read: the temperature comes with the first tick that asks it.
    TemperatureLb->setText(kNotRead);
    TemperatureLb->setPalette(QPalette());
    BuildRows();
    UpdateLanguage();
    const bool opened = TChannelWindow::Execute();
    DestroyRows();
    return opened;
}

bool TDIOManagerForm::OpenChannel(QString& What, QString&) {
    What = Texts().ReadError;
    if (!ReadStates())
        return false;
    ShowStates(true);
    AddInfoCheckBox->setEnabled(FTemperatureInput != nullptr);
    StartPolling(kTickMs);
    return true;
}

bool TDIOManagerForm::ReadStates() {
    QString error;
    if (!FManager->ReadMode(error) || !FManager->ReadInputs())
        return false;
    // The second word holds outputs and inputs 8..15: read for every device that has them.
    const auto beyond = [](const std::vector<TDIOPoint>& Side) {
        return std::any_of(Side.begin(), Side.end(), [](const TDIOPoint& p) { return p.Bit >= 8; });
    };
    if (beyond(FLayout.Points.Outputs) || beyond(FLayout.Points.Inputs))
        return FManager->ReadOutputs();
    return true;
}

void TDIOManagerForm::ShowStates(bool All) {
    const auto& t = Texts();
    FShowing = true;
    SafeModeEdit->setChecked(FManager->Protected);
    for (size_t i = 0; i < OutputStates.size() && i < FLayout.Points.Outputs.size(); ++i) {
        const int bit = FLayout.Points.Outputs[i].Bit;
        if (FManager->OutputFault(bit))
            SetStateText(OutputStates[i], t.ChannelFault, false, true);
        else
            SetStateText(OutputStates[i], FManager->OutputOn(bit) ? t.On : t.Off, false, false);
        if (All || !FChanged[i]) {
            OutputBoxes[i]->setChecked(FManager->OutputOn(bit));
            FChanged[i] = false;
        }
    }
    for (int i = 0; i < DIChannelList->topLevelItemCount() && i < int(FLayout.Points.Inputs.size()); ++i) {
        const int bit = FLayout.Points.Inputs[size_t(i)].Bit;
        QString text;
        if (FManager->InputFault(bit))
            text = t.LineBreak;
        else if (FDevice && FDevice->TypeExtension == 0)
            text = FManager->InputOn(bit) ? t.ContactClosed : t.ContactOpened;
        else
            text = FManager->InputOn(bit) ? t.LogicalOne : t.LogicalZero;
        DIChannelList->topLevelItem(i)->setText(1, text);
    }
    FShowing = false;
}

void TDIOManagerForm::ShowTemperature() {
    QPalette p = TemperatureLb->palette();
    QString error;
    if (FTemperatureInput->ReadSettings(disTemperature, error)) {
        TemperatureLb->setText(QString::number(FTemperatureInput->Temperature, 'f', 1));
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Qt::black);
    } else {
        TemperatureLb->setText(kNotRead);
        p.setColor(QPalette::Window, Qt::red);
        p.setColor(QPalette::WindowText, Qt::white);
    }
    TemperatureLb->setPalette(p);
}

void TDIOManagerForm::Poll() {
    // A failed read keeps what the window shows; the next tick tries again.
    if (ReadStates())
        ShowStates(false);
    if (FShowTemperature && FTemperatureInput)
        ShowTemperature();
}

bool TDIOManagerForm::WriteChanged() {
    // What the device has now, so that the outputs the user left alone keep their state even when
    // something else switched them since the last tick.
    if (!ReadStates())
        return false;
    quint32 mask = 0;
    for (size_t i = 0; i < FLayout.Points.Outputs.size() && i < OutputBoxes.size(); ++i) {
        const int bit = FLayout.Points.Outputs[i].Bit;
        if (bit >= 32)
            continue;
        const bool on = FChanged[i] ? OutputBoxes[i]->isChecked() : FManager->OutputOn(bit);
        if (on)
            mask |= 1u << bit;
    }
    // The outputs beyond the rows (none the device has) keep what the words report.
    for (int bit = 0; bit < 16; ++bit) {
        const bool shown = std::any_of(FLayout.Points.Outputs.begin(), FLayout.Points.Outputs.end(),
                                       [bit](const TDIOPoint& p) { return p.Bit == bit; });
        if (!shown && FManager->OutputOn(bit))
            mask |= 1u << bit;
    }
    return FManager->WriteOutputs(mask);
}

bool TDIOManagerForm::WriteIfChanged() {
    if (std::none_of(FChanged.begin(), FChanged.end(), [](bool c) { return c; }))
        return true;
    return ApplySetting([this] { return WriteChanged(); }, [this] { return ReadStates(); },
                        [this] { ShowStates(true); }, Texts().WriteError);
}

void TDIOManagerForm::SetDoChannelsClick() {
    WriteIfChanged();
}

void TDIOManagerForm::ToFlashBtnClick() {
    if (FOptions.LiteVersion())
        return;
    // The outputs the window shows are what flash keeps: nothing is saved after a failed write.
    if (!WriteIfChanged())
        return;
    Exchange(
        [this] {
            FModule->SystemChannel().SaveToFlash();
            if (FModule->Ok)
                FModule->Modified = false;
            return FModule->Ok;
        },
        Texts().FlashError);
}

void TDIOManagerForm::SetLowLevelBtnClick(int Level) {
    for (QCheckBox* box : OutputBoxes)
        box->setChecked(Level != 0);
    std::fill(FChanged.begin(), FChanged.end(), true);
    SetDoChannelsClick();
}

void TDIOManagerForm::SafeModeEditClick() {
    const bool wanted = SafeModeEdit->isChecked();
    ApplySetting(
        [this, wanted] {
            FManager->Protected = wanted;
            QString error;
            FManager->WriteMode(error); // Ok stays False by design; the text tells the outcome
            return error.isEmpty();
        },
        [this] {
            QString error;
            return FManager->ReadMode(error);
        },
        [this] {
            FShowing = true;
            SafeModeEdit->setChecked(FManager->Protected);
            FShowing = false;
        },
        Texts().ModeError);
}

void TDIOManagerForm::AddInfoCheckBoxClick() {
    FShowTemperature = AddInfoCheckBox->isChecked();
}

void TDIOManagerForm::Button2Click() {
    done(QDialog::Accepted);
}

// --- TDIOManagerExtDlg -------------------------------------------------------------------------

TDIOManagerExtDlg::TDIOManagerExtDlg(TWindowContext& Context, QWidget* parent)
    : TChannelWindow(Context, parent) {
    setObjectName(QStringLiteral("DIOManagerExtDlg"));
    OutputPanel = new QWidget(this);
    InputPanel = new QWidget(this);
    lbOutputs = new QLabel(OutputPanel);
    lbInputs = new QLabel(InputPanel);
    for (QLabel* l : {lbOutputs, lbInputs}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    SafeModeEdit = new QCheckBox(OutputPanel);
    SpeedButtonAuto = new QPushButton(OutputPanel);
    SpeedButtonAuto->setCheckable(true);
    SpeedButtonAuto->setChecked(true);
    SetLowLevelBtn = new QPushButton(OutputPanel);
    SetHiLevelBtn = new QPushButton(OutputPanel);
    BitBtnRefresh = new QPushButton(OutputPanel);
    auto* scroll = new QScrollArea(OutputPanel);
    scroll->setWidgetResizable(true);
    auto* rows = new QWidget;
    FRowsLayout = new QVBoxLayout(rows);
    FRowsLayout->addStretch();
    scroll->setWidget(rows);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButtonAuto);
    buttons->addWidget(SetLowLevelBtn);
    buttons->addWidget(SetHiLevelBtn);
    buttons->addWidget(BitBtnRefresh);
    buttons->addStretch();
    buttons->addWidget(SafeModeEdit);
    auto* out = new QVBoxLayout(OutputPanel);
    out->setContentsMargins(0, 0, 0, 0);
    out->addWidget(lbOutputs);
    out->addWidget(scroll, 1);
    out->addLayout(buttons);
    DIChannelList = new QTreeWidget(InputPanel);
    DIChannelList->setColumnCount(2);
    DIChannelList->setRootIsDecorated(false);
    auto* in = new QVBoxLayout(InputPanel);
    in->setContentsMargins(0, 0, 0, 0);
    in->addWidget(lbInputs);
    in->addWidget(DIChannelList, 1);
    CloseBtn = new QPushButton(this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(CloseBtn);
    StatusBar = new QStatusBar(this);
    StatusModel = new QLabel(StatusBar);
    StatusInputs = new QLabel(StatusBar);
    StatusOutputs = new QLabel(StatusBar);
    StatusBar->addWidget(StatusModel, 1);
    StatusBar->addWidget(StatusInputs);
    StatusBar->addWidget(StatusOutputs);
    StatusBar->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(OutputPanel, 1);
    layout->addWidget(InputPanel, 1);
    layout->addLayout(bottom);
    layout->addWidget(StatusBar);
    resize(420, 520);

    connect(SpeedButtonAuto, &QPushButton::clicked, this, &TDIOManagerExtDlg::SpeedButtonAutoClick);
    connect(SetLowLevelBtn, &QPushButton::clicked, this,
            [this] { WhenIdle([this] { SetLowLevelBtnClick(); }); });
    connect(SetHiLevelBtn, &QPushButton::clicked, this,
            [this] { WhenIdle([this] { SetHiLevelBtnClick(); }); });
    connect(BitBtnRefresh, &QPushButton::clicked, this,
            [this] { WhenIdle([this] { BitBtnRefreshClick(); }); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(SafeModeEdit, &QCheckBox::toggled, this, [this] {
        if (!FShowing)
            SafeModeEditClick();
    });
    UpdateLanguage();
}

TDIOManagerExtDlg::~TDIOManagerExtDlg() = default;

QString TDIOManagerExtDlg::ObjectName() const {
    return Texts().Caption.toLower();
}

void TDIOManagerExtDlg::UpdateLanguage() {
    const auto& t = Texts();
    setWindowTitle(t.Caption);
    lbOutputs->setText(t.DiscreteOutput);
    lbInputs->setText(t.DiscreteInput);
    SafeModeEdit->setText(t.SafeMode);
    SpeedButtonAuto->setText(t.Auto);
    SetLowLevelBtn->setText(t.AllTo0);
    SetHiLevelBtn->setText(t.AllTo1);
    BitBtnRefresh->setText(t.Refresh);
    CloseBtn->setText(Words().Close);
    DIChannelList->setHeaderLabels({Words().Channel, t.Status});
    for (size_t i = 0; i < OutputBoxes.size() && i < FLayout.Points.Outputs.size(); ++i)
        OutputBoxes[i]->setText(DIOPointCaption(FLayout.Points.Outputs[i]));
    for (int i = 0; i < DIChannelList->topLevelItemCount() && i < int(FLayout.Points.Inputs.size()); ++i)
        DIChannelList->topLevelItem(i)->setText(0, DIOPointCaption(FLayout.Points.Inputs[size_t(i)]));
    DIChannelList->resizeColumnToContents(0);
    FitToTitle(this);
}

void TDIOManagerExtDlg::BuildRows() {
    DestroyRows();
    DIChannelList->clear();
    for (const TDIOPoint& p : FLayout.Points.Inputs)
        new QTreeWidgetItem(DIChannelList, {DIOPointCaption(p), QString()});
    for (size_t i = 0; i < FLayout.Points.Outputs.size(); ++i) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(2, 0, 2, 0);
        auto* box = new QCheckBox(DIOPointCaption(FLayout.Points.Outputs[i]), row);
        auto* state = new QLabel(QStringLiteral("0"), row);
        h->addWidget(box);
        h->addStretch();
        h->addWidget(state);
        connect(box, &QCheckBox::clicked, this,
                [this, i](bool On) { WhenIdle([this, i, On] { SwitchRows({int(i)}, On); }); });
        FRowsLayout->insertWidget(FRowsLayout->count() - 1, row);
        OutputBoxes.push_back(box);
        OutputStates.push_back(state);
    }
    const int inputs = int(FLayout.Points.Inputs.size());
    const int outputs = int(FLayout.Points.Outputs.size());
    StatusInputs->setText(QStringLiteral("DI: ") + QString::number(inputs));
    StatusOutputs->setText(QStringLiteral("DO: ") + QString::number(outputs));
    OutputPanel->setVisible(outputs > 0);
    InputPanel->setVisible(inputs > 0);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->setStretchFactor(OutputPanel, qMax(outputs, 1));
    layout->setStretchFactor(InputPanel, qMax(inputs, 1));
}

void TDIOManagerExtDlg::DestroyRows() {
    for (QCheckBox* box : OutputBoxes)
        delete box->parentWidget();
    OutputBoxes.clear();
    OutputStates.clear();
}

bool TDIOManagerExtDlg::Execute(TZUVOModule& Module, const TDeviceProps& Device) {
    FModule = &Module;
    FDevice = &Device;
    FManager = Module.DIOManagerExt();
    if (!FManager)
        return false;
    StatusModel->setText(Device.ModelName);
    FLayout = DIOManagerExtLayoutFor(Device, Context().DeviceRegister);
    BuildRows();
    UpdateLanguage();
    const bool opened = TChannelWindow::Execute();
    DestroyRows();
    return opened;
}

bool TDIOManagerExtDlg::OpenChannel(QString& What, QString&) {
    What = Texts().ReadError;
    if (!ReadStates())
        return false;
    ShowStates();
    BitBtnRefresh->setVisible(!SpeedButtonAuto->isChecked());
    if (SpeedButtonAuto->isChecked())
        StartPolling(kTickMs);
    return true;
}

bool TDIOManagerExtDlg::ReadStates() {
    QString error;
    if (!FManager->ReadMode(error))
        return false;
    const auto& outs = FLayout.OutputPoints;
    if (!outs.empty()) {
        const int first = *std::min_element(outs.begin(), outs.end());
        const int last = *std::max_element(outs.begin(), outs.end());
        if (!FManager->ReadOutputPoints(first, last - first + 1))
            return false;
    }
    const auto& ins = FLayout.InputPoints;
    if (!ins.empty()) {
        const int last = *std::max_element(ins.begin(), ins.end());
        if (!FManager->ReadInputPoints(0, last + 1))
            return false;
    }
    return true;
}

void TDIOManagerExtDlg::ShowStates() {
    const auto& t = Texts();
    FShowing = true;
    SafeModeEdit->setChecked(FManager->Protected);
    for (size_t r = 0; r < FLayout.OutputPoints.size() && r < OutputBoxes.size(); ++r) {
        const bool on = FManager->OutputState(FLayout.OutputPoints[r]) != 0;
        SetStateText(OutputStates[r], on ? t.OnUpper : t.OffUpper, on, false);
        OutputBoxes[r]->setChecked(on);
    }
    static const QString TDIDC_ExtChannelUnitLanguage::*kNames[] = {
        &TDIDC_ExtChannelUnitLanguage::ContactOpened, &TDIDC_ExtChannelUnitLanguage::ContactClosed,
        &TDIDC_ExtChannelUnitLanguage::LineBreak, &TDIDC_ExtChannelUnitLanguage::ShortCircuit};
    for (size_t r = 0; r < FLayout.InputPoints.size() && int(r) < DIChannelList->topLevelItemCount(); ++r) {
        const int state = FManager->InputState(FLayout.InputPoints[r]);
        QTreeWidgetItem* item = DIChannelList->topLevelItem(int(r));
        item->setText(1, t.*kNames[state & 3]);
        QFont f = item->font(1);
        f.setBold(state == 1 || state == 3);
        item->setFont(1, f);
        item->setForeground(1, state >= 2 ? QBrush(Qt::red) : QBrush(Qt::black));
    }
    FShowing = false;
}

void TDIOManagerExtDlg::Poll() {
    if (ReadStates())
        ShowStates();
}

void TDIOManagerExtDlg::BitBtnRefreshClick() {
    Exchange(
        [this] {
            if (!ReadStates())
                return false;
            ShowStates();
            return true;
        },
        Texts().ReadError);
}

void TDIOManagerExtDlg::SwitchRows(const std::vector<int>& Rows, bool On) {
    const auto& outs = FLayout.OutputPoints;
    if (outs.empty() || Rows.empty())
        return;
    ApplySetting(
        [this, Rows, On, &outs] {
            // The words as the device has them now: the outputs not named keep their state.
            if (!ReadStates())
                return false;
            const int first = *std::min_element(outs.begin(), outs.end());
            const int last = *std::max_element(outs.begin(), outs.end());
            quint64 mask = 0;
            for (int p = first; p <= last; ++p)
                if (FManager->OutputState(p))
                    mask |= quint64(1) << (p - first);
            for (int r : Rows) {
                const quint64 bit = quint64(1) << (outs[size_t(r)] - first);
                mask = On ? (mask | bit) : (mask & ~bit);
            }
            return FManager->WriteOutputPoints(first, last - first + 1, mask);
        },
        [this] { return ReadStates(); }, [this] { ShowStates(); }, Texts().WriteError);
}

void TDIOManagerExtDlg::SetLowLevelBtnClick() {
    std::vector<int> rows;
    for (int r = 0; r < int(OutputBoxes.size()); ++r)
        rows.push_back(r);
    SwitchRows(rows, false);
}

void TDIOManagerExtDlg::SetHiLevelBtnClick() {
    std::vector<int> rows;
    for (int r = 0; r < int(OutputBoxes.size()); ++r)
        rows.push_back(r);
    SwitchRows(rows, true);
}

void TDIOManagerExtDlg::SpeedButtonAutoClick() {
    const bool autoOn = SpeedButtonAuto->isChecked();
    BitBtnRefresh->setVisible(!autoOn);
    if (autoOn)
        StartPolling(kTickMs);
    else
        StopPolling();
}

void TDIOManagerExtDlg::SafeModeEditClick() {
    const bool wanted = SafeModeEdit->isChecked();
    ApplySetting(
        [this, wanted] {
            FManager->Protected = wanted;
            QString error;
            FManager->WriteMode(error);
            return error.isEmpty();
        },
        [this] {
            QString error;
            return FManager->ReadMode(error);
        },
        [this] {
            FShowing = true;
            SafeModeEdit->setChecked(FManager->Protected);
            FShowing = false;
        },
        Texts().ModeError);
}

void RegisterDIOManagerWindows(TDIOManagerForm& Form, TDIOManagerExtDlg& ExtDlg) {
    QPointer<TDIOManagerForm> form(&Form);
    QPointer<TDIOManagerExtDlg> ext(&ExtDlg);
    ChannelWindows().Register(QStringLiteral("TDIOManagerForm"),
                              [form](const TChannelWindowContext& Context) {
                                  if (form && Context.Module && Context.Device)
                                      form->Execute(*Context.Module, *Context.Device);
                              });
    ChannelWindows().Register(QStringLiteral("TDIOManagerExtDlg"),
                              [ext](const TChannelWindowContext& Context) {
                                  if (ext && Context.Module && Context.Device)
                                      ext->Execute(*Context.Module, *Context.Device);
                              });
}
