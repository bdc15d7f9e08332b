#include "views/discrete/ui/DOChannelForms.h"

#include "bus/AccessPoint.h"
#include "localization/CommonWordsLanguage.h"
#include "localization/DiscreteChannelLanguage.h"
#include "model/BusSettings.h"
#include "model/DIOManager.h"
#include "model/DOChannel.h"
#include "model/DeviceRegister.h"
#include "model/WindowContext.h"
#include "model/ZUVOModule.h"
#include "platform/ProcessTimer.h"
#include "platform/Ticks.h"
#include "platform/ui/DialogTitle.h"
#include "views/discrete/ui/SequenceEditor.h"
#include "views/kit/ChannelWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

const Tkvd_custom_do_channel_unitLanguage& Texts() {
    return DOChannelLanguage().Texts(CurrentLanguage());
}

// A lamp: lit green for an output that is on, dark grey for one that is off.
QPixmap LampPicture(bool On) {
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(18, 18), 26);
    g.setColorAt(0, On ? QColor(180, 255, 180) : QColor(200, 200, 200));
    g.setColorAt(1, On ? QColor(0, 150, 0) : QColor(80, 80, 80));
    p.setBrush(g);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.drawEllipse(QRectF(4, 4, 40, 40));
    return pixmap;
}

} // namespace

QString DOWindowName(TDOWindow Window) {
    switch (Window) {
    case TDOWindow::KVD_DO:
        return QStringLiteral("TKVD_DO_ChannelForm");
    case TDOWindow::DOChannel:
        return QStringLiteral("TDOChannelDlg");
    case TDOWindow::KVD_DOS:
        return QStringLiteral("TKVD_DOS_ChannelForm");
    case TDOWindow::KVD_DOR:
        return QStringLiteral("TKVD_DOR_ChannelForm");
    }
    return {};
}

int DOOutputIndexFor(TDOWindow Window, quint32 TypeCode, int Row) {
    int index = -1;
    switch (Window) {
    case TDOWindow::KVD_DO:
        switch (TypeCode) {
        case 4:
        case 6:
            index = Row - 8;
            break;
        case 5:
            index = Row;
            break;
        case 19:
            index = Row < 13 ? Row - 2 : Row - 7;
            break;
        case 38:
        case 39:
            index = Row - 4;
            break;
        case 43:
            index = Row == 2 ? 0 : Row == 5 ? 1 : Row == 9 ? 2 : -1;
            break;
        case 64:
            index = Row - 24;
            break;
        case 69:
            index = Row - 23;
            break;
        default:
            break;
        }
        break;
    case TDOWindow::DOChannel:
        switch (TypeCode) {
        case 21:
        case 27:
        case 44:
            index = Row - 2;
            break;
        case 33:
            index = Row - 14;
            break;
        default:
            break;
        }
        break;
    case TDOWindow::KVD_DOS:
        switch (TypeCode) {
        case 6:
        case 39:
        case 67:
            index = Row - 4;
            break;
        case 7:
        case 17:
            index = Row;
            break;
        case 21:
        case 26:
        case 44:
            index = Row - 2;
            break;
        case 33:
            index = Row - 15;
            break;
        case 64:
            index = Row - 24;
            break;
        case 69:
            index = Row - 23;
            break;
        default:
            break;
        }
        break;
    case TDOWindow::KVD_DOR:
        if (TypeCode == 8)
            index = Row;
        break;
    }
    return index < 0 ? -1 : index;
}

TDOChannelForm::TDOChannelForm(TWindowContext& Dm, TDOWindow Window, QWidget* parent)
    : TChannelWindow(Dm, parent), FWindow(Window) {
    setObjectName(DOWindowName(Window));
    lbAddress = new QLabel(this);
    lbRate = new QLabel(this);
    ControlBox = new QCheckBox(this);
    ControlLb = new QLabel(this);
    ControlLb->installEventFilter(this);
    ControlLb->setCursor(Qt::PointingHandCursor);
    ControlGroup = new QGroupBox(this);
    StartBtn = new QPushButton(ControlGroup);
    SequenceBtn = new QPushButton(ControlGroup);
    PlayBtn = new QPushButton(ControlGroup);
    ModeBox = new QComboBox(ControlGroup);
    Image = new QLabel(this);
    Image->setAlignment(Qt::AlignCenter);
    Image->setMinimumSize(56, 56);
    CloseBtn = new QPushButton(this);
    SequenceDlg = new TSequenceEditorDlg(this);

    auto* control = new QHBoxLayout;
    control->addWidget(ControlBox);
    control->addWidget(ControlLb);
    control->addStretch();
    auto* group = new QGridLayout(ControlGroup);
    group->addWidget(StartBtn, 0, 0);
    group->addWidget(ModeBox, 0, 1);
    group->addWidget(SequenceBtn, 1, 0);
    group->addWidget(PlayBtn, 1, 1);
    auto* top = new QHBoxLayout;
    auto* labels = new QVBoxLayout;
    labels->addWidget(lbAddress);
    labels->addWidget(lbRate);
    labels->addLayout(control);
    top->addLayout(labels, 1);
    top->addWidget(Image);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ControlGroup);
    layout->addLayout(bottom);
    // No size constraint: FitToTitle sets the minimum, wide enough for the caption as well.

    connect(StartBtn, &QPushButton::clicked, this, &TDOChannelForm::StartBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &TDOChannelForm::CloseBtnClick);
    connect(SequenceBtn, &QPushButton::clicked, this, &TDOChannelForm::SequenceBtnClick);
    connect(PlayBtn, &QPushButton::clicked, this, &TDOChannelForm::PlayBtnClick);
    connect(ModeBox, &QComboBox::currentIndexChanged, this, &TDOChannelForm::ModeBoxChange);

    Timer = new TProcessTimer(this);
    Timer->SetInterval(Window == TDOWindow::KVD_DOS ? 300 : 500);
    Timer->OnTimer = [this] { TimerTimer(); };
    if (Window != TDOWindow::DOChannel) {
        RelayStatusTimer = new TProcessTimer(this);
        RelayStatusTimer->SetInterval(kStatusMs);
        RelayStatusTimer->OnTimer = [this] { RelayStatusTimerTimer(); };
    }
    DrawState(0);
    UpdateLanguage();
}

TDOChannelForm::~TDOChannelForm() = default;

void TDOChannelForm::UpdateLanguage() {
    const auto& t = Texts();
    if (Context().CurrentDevice && FOutput)
        setWindowTitle(ChannelWindowTitle(Context().CurrentDevice->ModelName,
                                          DiscreteChannelNumber(Context().CurrentDevice->TypeCode,
                                                                FChannelIndex, Context().DeviceRegister)));
    else
        setWindowTitle(t.Caption);
    const QString address =
        Context().CurrentDevice ? HexAddressText(quint8(Context().CurrentDevice->Address)) : QString();
    lbAddress->setText(Words().DeviceAddress + QStringLiteral(": ") + address);
    lbRate->setText(Words().BaudRate + QStringLiteral(": br") + QString::number(Context().BusBaudRate()));
    ControlLb->setText(t.Control);
    ControlGroup->setTitle(t.Control);
    SequenceBtn->setText(t.Sequence);
    PlayBtn->setText(t.Playback);
    StartBtn->setText(FRunning ? Words().Stop : Words().Start);
    CloseBtn->setText(Words().Close);
    {
        const QSignalBlocker block(ModeBox);
        const int mode = FOutput && FOutput->Protected ? 1 : 0;
        ModeBox->clear();
        ModeBox->addItems({t.StandartMode, t.ProtectedMode});
        ModeBox->setCurrentIndex(mode);
    }
    SequenceDlg->UpdateLanguage();
    FitToTitle(this);
}

TZUVOModule* TDOChannelForm::ExchangeModule() const {
    return FOutput && FOutput->Module() ? FOutput->Module() : Context().CurrentModule;
}

QString TDOChannelForm::ObjectName() const {
    return NumberedChannel(DiscreteChannelNumber(Context().CurrentTypeCode(), Context().CurrentChannel,
                                                 Context().DeviceRegister));
}

void TDOChannelForm::ShowMode() {
    const QSignalBlocker block(ModeBox);
    ModeBox->setCurrentIndex(FOutput && FOutput->Protected ? 1 : 0);
}

void TDOChannelForm::StopTimers() {
    Timer->Stop();
    if (RelayStatusTimer)
        RelayStatusTimer->Stop();
}

void TDOChannelForm::DrawState(int State) {
    FPicture = State ? 1 : 0;
    Image->setPixmap(LampPicture(FPicture == 1));
}

bool TDOChannelForm::OpenChannel(QString& What, QString& Reason) {
    StopTimers();
    FRunning = false;
    FOutput = nullptr;
    FChannelIndex = Context().CurrentChannel;
    TZUVOModule* module = Context().CurrentModule;
    const quint32 type = Context().CurrentTypeCode();
    const int index = DOOutputIndexFor(FWindow, type, Context().CurrentChannel);
    TDOChannel* output =
        module && Context().CurrentDevice && index >= 0 ? module->DiscreteOutput(index) : nullptr;
    if (!output) {
        Reason = DOWindowName(FWindow);
        return false;
    }
    QString error;
    if (!output->ReadSettings(dosProtected, error))
        return false;
    output->ReadOutput();
    if (!module->Ok)
        return false;
    FOutput = output;
    FLoading = true;
    ControlBox->setChecked(output->State != 0);
    UpdateLanguage();
    SetRunning(false);
    FLoading = false;
    DrawState(output->State);
    if (FWindow == TDOWindow::DOChannel) {
        // The emulator plays no sequences of a real device's output.
        SequenceBtn->setVisible(!Context().EmulatorActive);
        PlayBtn->setVisible(!Context().EmulatorActive);
    }
    return true;
}

void TDOChannelForm::SetRunning(bool On) {
    FRunning = On;
    StartBtn->setText(On ? Words().Stop : Words().Start);
    SetTextColour(StartBtn, On ? QColor(Qt::red) : QColor(Qt::blue));
    ModeBox->setEnabled(!On);
    SequenceBtn->setEnabled(!On);
    PlayBtn->setEnabled(!On);
}

void TDOChannelForm::StartBtnClick() {
    if (!FOutput)
        return;
    SetRunning(!FRunning);
    if (FRunning)
        Timer->Start();
    else
        Timer->Stop();
    if (RelayStatusTimer) {
        if (FWindow == TDOWindow::KVD_DOS)
            RelayStatusTimer->Stop();
        if (FRunning)
            RelayStatusTimer->Start();
        else
            RelayStatusTimer->Stop();
    }
}

void TDOChannelForm::TimerTimer() {
    if (!FOutput || !FRunning)
        return;
    // Another exchange is waiting for its answer: this tick gives way, the next one writes.
    Exchange(
        [this] {
            const quint8 before = FOutput->State;
            FOutput->SetOutput(ControlBox->isChecked());
            if (FWindow == TDOWindow::DOChannel) {
                if (!FOutput->Module()->Ok)
                    FOutput->State = before;
                DrawState(FOutput->State);
            }
            return true;
        },
        {});
}

void TDOChannelForm::RelayStatusTimerTimer() {
    if (!FOutput)
        return;
    Exchange(
        [this] {
            FOutput->ReadOutput();
            DrawState(FOutput->State);
            return true;
        },
        {});
}

void TDOChannelForm::ModeBoxChange(int Index) {
    if (FLoading || !FOutput || Index < 0)
        return;
    QString error;
    ApplySetting(
        [&] {
            FOutput->Protected = Index == 1;
            return FOutput->WriteSettings(dosProtected, error);
        },
        [&] { return FOutput->ReadSettings(dosProtected, error); }, [this] { ShowMode(); },
        Texts().ModeError);
}

void TDOChannelForm::SequenceBtnClick() {
    if (!FOutput || FRunning)
        return;
    const auto& st = SequenceEditorLanguage().Texts(CurrentLanguage());
    TPulseSequence sequence;
    QString failed = st.ErrorReadingSequence;
    const bool read = Exchange(
        [&] {
            QString error;
            if (!FOutput->ReadSettings(dosSequence, error))
                return false;
            failed = st.ErrorReadingEntryLevel;
            if (!FOutput->ReadSettings(dosStartValue, error))
                return false;
            sequence.StartValue = FOutput->StartValue;
            // The model refuses a count beyond what an output holds; the editor's table must not be
            // overrun whatever the count says.
            const int count = std::min<int>(FOutput->StepCount, TDOChannel::kMaxSteps);
            sequence.Durations.assign(FOutput->Steps.begin(), FOutput->Steps.begin() + count);
            return true;
        },
        failed);
    if (!read)
        return;
    SequenceDlg->OnMessage = OnMessage;
    SequenceDlg->Setup(sequence);
    const int result = RunDialog(*SequenceDlg);
    if (result != QDialog::Accepted || !FOutput)
        return;
    const TPulseSequence edited = SequenceDlg->Sequence();
    // A status tick may still be waiting for the device; the write waits for nothing and must not
    // be lost, so it is tried again until the bus is free.
    const quint64 start = TickCount();
    while (!Idle() && TickCount() - start < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!Idle()) {
        Message(FailureText(Texts().SequenceSaveError));
        return;
    }
    // Written, then read back: the device must hold what the editor showed.
    ApplySetting(
        [&] {
            QString error;
            FOutput->StartValue = edited.StartValue;
            FOutput->ClearSteps();
            for (quint16 d : edited.Durations)
                FOutput->AddStep(d);
            return FOutput->WriteSettings(dosStartValue, error) && FOutput->WriteSettings(dosSequence, error);
        },
        [&] {
            QString error;
            if (!FOutput->ReadSettings(dosSequence, error) || !FOutput->ReadSettings(dosStartValue, error))
                return false;
            const int count = std::min<int>(FOutput->StepCount, TDOChannel::kMaxSteps);
            return FOutput->StartValue == edited.StartValue &&
                   std::vector<quint16>(FOutput->Steps.begin(), FOutput->Steps.begin() + count) ==
                       edited.Durations;
        },
        [] {}, Texts().SequenceSaveError);
}

void TDOChannelForm::PlayBtnClick() {
    if (!FOutput || FRunning)
        return;
    if (!Exchange([this] { return FOutput->StartSequence(); }, Texts().PlaybackError))
        return;
    // The picture follows the sequence as it plays, until Stop or until the window closes.
    if (RelayStatusTimer && (FWindow == TDOWindow::KVD_DO || FWindow == TDOWindow::KVD_DOR))
        RelayStatusTimer->Start();
}

void TDOChannelForm::ControlLbClick() {
    ControlBox->toggle();
}

bool TDOChannelForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == ControlLb && Event->type() == QEvent::MouseButtonRelease) {
        ControlLbClick();
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

void TDOChannelForm::CloseBtnClick() {
    if (FRunning) {
        StartBtnClick();
        return;
    }
    done(QDialog::Rejected);
}

void TDOChannelForm::reject() {
    if (FRunning) {
        if (FWindow == TDOWindow::KVD_DO) {
            Timer->Stop();
            SetRunning(false);
        } else {
            StartBtnClick();
            return;
        }
    }
    done(QDialog::Rejected);
}

void TDOChannelForm::done(int Result) {
    // Nothing of this window talks to the device once it is closed.
    StopTimers();
    if (FRunning)
        SetRunning(false);
    TChannelWindow::done(Result);
}

void RegisterDOChannelWindows(TDOChannelForm& Do, TDOChannelForm& DoDlg, TDOChannelForm& Dos,
                              TDOChannelForm& Dor) {
    for (TDOChannelForm* form : {&Do, &DoDlg, &Dos, &Dor}) {
        QPointer<TDOChannelForm> window(form);
        ChannelWindows().Register(DOWindowName(form->Window()), [window](const TChannelWindowContext&) {
            if (window)
                window->Execute();
        });
    }
}
