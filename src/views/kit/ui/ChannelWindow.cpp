#include "views/kit/ui/ChannelWindow.h"

#include "bus/AccessPoint.h"
#include "localization/CommonWordsLanguage.h"
#include "model/CustomZUVOChannel.h"
#include "model/WindowContext.h"
#include "model/ZUVOModule.h"
#include "platform/ExchangeGuard.h"
#include "platform/ProcessTimer.h"
#include "platform/ui/WindowSupport.h"

#include <QTimer>

QString ChannelWindowTitle(const QString& ModelName, int Number) {
    return QStringLiteral("%1: %2. %3 №%4").arg(Words().Module, ModelName, Words().Channel).arg(Number);
}

bool ChannelIdle(bool Busy, const TCustomZUVOChannel* Channel) {
    if (Busy)
        return false;
    const TAccessPoint* ap = Channel && Channel->Module() ? Channel->Module()->AP() : nullptr;
    return !ap || !ap->Busy();
}

TChannelWindow::TChannelWindow(TWindowContext& Context, QWidget* parent)
    : QDialog(parent), FContext(Context) {
    setModal(true);
    FPollTimer = new TProcessTimer(this);
    FPollTimer->OnTimer = [this] {
        if (!Idle())
            return;
        TExchangeGuard guard(FBusy);
        Poll();
    };
}

TChannelWindow::~TChannelWindow() = default;

TZUVOModule* TChannelWindow::ExchangeModule() const {
    return FContext.CurrentModule;
}

QString TChannelWindow::ObjectName() const {
    // As the device properties window names the channel: by its catalogue name where that carries
    // the number the module's labels give it, else by its row.
    const TDeviceRegisterRecord* record = FContext.DeviceRegister.FindByType(FContext.CurrentTypeCode());
    if (record && FContext.CurrentChannel >= 0 && FContext.CurrentChannel < record->Channels.Count()) {
        const QString name = record->Channels.Items(FContext.CurrentChannel)->Name;
        if (name.contains(QStringLiteral("№")))
            return name;
    }
    return NumberedChannel(FContext.CurrentChannel + 1);
}

QString TChannelWindow::NumberedChannel(int Number) {
    return Words().Channel.toLower() + QStringLiteral(" №") + QString::number(Number);
}

bool TChannelWindow::Idle() const {
    if (FBusy)
        return false;
    const TZUVOModule* module = ExchangeModule();
    const TAccessPoint* ap = module ? module->AP() : nullptr;
    return !ap || !ap->Busy();
}

void TChannelWindow::StartPolling(int IntervalMs) {
    FPollTimer->SetInterval(IntervalMs);
    FPollTimer->Start();
}

void TChannelWindow::StopPolling() {
    FPollTimer->Stop();
}

QString TChannelWindow::FailureText(const QString& What, const QString& Reason) const {
    QString why = Reason;
    if (why.isEmpty()) {
        const TZUVOModule* module = ExchangeModule();
        const TAccessPoint* ap = module ? module->AP() : nullptr;
        why = ap && !ap->LastError().isEmpty() ? ap->LastError() : Words().NoAnswer;
    }
    QString place = FContext.CurrentDeviceName();
    const QString object = ObjectName();
    if (!object.isEmpty())
        place += place.isEmpty() ? object : QStringLiteral(", ") + object;
    return What + QStringLiteral("\n") + (place.isEmpty() ? why : place + QStringLiteral(": ") + why);
}

bool TChannelWindow::Load() {
    StopPolling();
    QString what, reason;
    bool ok;
    {
        TExchangeGuard guard(FBusy);
        if (!guard.Acquired())
            return false;
        TBusyCursor busy;
        ok = OpenChannel(what, reason);
    }
    if (!ok)
        Message(FailureText(what.isEmpty() ? Words().NotOpened : what, reason));
    return ok;
}

bool TChannelWindow::Execute() {
    if (!Load())
        return false;
    ExecModal(*this);
    StopPolling();
    return true;
}

bool TChannelWindow::Exchange(const std::function<bool()>& Work, const QString& What) {
    if (!Idle())
        return false;
    bool ok;
    {
        TExchangeGuard guard(FBusy);
        TBusyCursor busy;
        ok = Work();
    }
    if (!ok)
        Message(FailureText(What));
    return ok;
}

bool TChannelWindow::ApplySetting(const std::function<bool()>& Write, const std::function<bool()>& ReadBack,
                                  const std::function<void()>& Show, const QString& What) {
    if (!Idle()) {
        // Refused, not failed: the control goes back to what the window last read.
        Show();
        return false;
    }
    bool ok;
    QString reason;
    {
        TExchangeGuard guard(FBusy);
        TBusyCursor busy;
        ok = Write() && ReadBack();
        if (!ok) {
            const TZUVOModule* module = ExchangeModule();
            const TAccessPoint* ap = module ? module->AP() : nullptr;
            reason = ap && !ap->LastError().isEmpty() ? ap->LastError() : Words().NoAnswer;
            ReadBack();
        }
    }
    Show();
    if (!ok)
        Message(FailureText(What, reason) + QStringLiteral("\n") + Words().ShownAgain);
    return ok;
}

void TChannelWindow::WhenIdle(const std::function<void()>& Action) {
    PutOff(Action, 0);
}

void TChannelWindow::PutOff(const std::function<void()>& Action, int WaitedMs) {
    // Asked again from the event loop, after the exchange under way has returned; a window closed
    // meanwhile does nothing.
    constexpr int kStepMs = 20;
    if (WaitedMs > 0 && !isVisible())
        return;
    if (Idle()) {
        Action();
        return;
    }
    if (WaitedMs >= kPutOffMs) {
        Message(Words().LineBusy);
        return;
    }
    QTimer::singleShot(kStepMs, this, [this, Action, WaitedMs] { PutOff(Action, WaitedMs + kStepMs); });
}

void TChannelWindow::Message(const QString& Text) {
    ShowMessage(this, OnMessage, Text);
}

void TChannelWindow::Inform(const QString& Text) {
    ShowInformation(this, OnMessage, Text);
}

bool TChannelWindow::Question(const QString& Text) {
    return AskQuestion(this, OnQuestion, Text);
}

QString TChannelWindow::FileName(bool Save, const QString& Suggested, const QString& Filter) {
    return AskFileName(this, OnFileName, Save, Suggested, Filter);
}

int TChannelWindow::RunDialog(QDialog& Dialog) {
    return ::RunDialog(OnRunDialog, Dialog);
}

void TChannelWindow::done(int Result) {
    // Nothing of this window talks to the device once it is closed.
    StopPolling();
    QDialog::done(Result);
}
