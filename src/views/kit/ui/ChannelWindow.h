#pragma once

#include "model/CustomZUVOChannel.h"
#include "platform/ui/WindowSupport.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <tuple>
#include <vector>

class TCustomZUVOChannel;
class TProcessTimer;
class TWindowContext;
class TZUVOModule;

// A channel window may start an exchange: it is not inside one of its own and the channel's access
// point is not waiting for an answer.
bool ChannelIdle(bool Busy, const TCustomZUVOChannel* Channel);

// "Module: KVD-AIK-BUS. Channel №2" in the current language: the one title of every numbered
// channel's window, spelled like the other windows' "Module: KVD-AIK12-BUS. Signalling".
QString ChannelWindowTitle(const QString& ModelName, int Number);

// The life cycle every channel window shares, so that each window only says what it reads, shows
// and writes:
//   - Execute opens the window with a first read (OpenChannel). When it fails the window does not
//     open and says so: which device, which object, what failed and why;
//   - a poll timer whose tick is skipped while an exchange runs (of this window or any other on the
//     bus) and which stops when the window closes;
//   - Exchange runs one piece of work with the device under the busy cursor, refused at once while
//     another runs, and names device, object and reason when it fails;
//   - ApplySetting writes a setting, reads it back, and when either fails puts the control back to
//     the device's value and says so;
//   - the message, question, file-name and dialog hooks, once, for the tests.
//
// Exchanges let window events run while they wait, so a click or a tick can arrive in the middle of
// one; every handler goes through Exchange (or asks Idle), so no exchange ever starts inside another.
class TChannelWindow : public QDialog {
    Q_OBJECT
public:
    explicit TChannelWindow(TWindowContext& Context, QWidget* parent = nullptr);
    ~TChannelWindow() override;

    // The first read, then the window, modal to the windows it stands on (ExecModal): the traffic
    // and oscilloscope windows stay usable. False (nothing shown but the message) when the first
    // read failed.
    bool Execute();
    // The first read without showing the window: true when the window can open. A failure is shown
    // as a message.
    bool Load();

    // An exchange of this window is running.
    bool Busy() const { return FBusy; }
    // No exchange of this window and none on the access point of its module.
    bool Idle() const;

    TProcessTimer* PollTimer() const { return FPollTimer; }
    void StartPolling(int IntervalMs);
    void StopPolling();

    TMessageHook OnMessage;
    TQuestionHook OnQuestion;
    TFileNameHook OnFileName;
    TRunDialogHook OnRunDialog;

    // The text of a failure as the window shows it: What, then the device, the object and Reason
    // (empty: the reason the module's access point gives, else "no answer").
    QString FailureText(const QString& What, const QString& Reason = {}) const;

protected:
    TWindowContext& Context() const { return FContext; }

    // The window's first read: fills the controls from the device. False when the window cannot
    // open; What then says what failed ("Error reading the range"), Reason why when the window
    // knows better than the access point.
    virtual bool OpenChannel(QString& What, QString& Reason) = 0;
    // One tick of the poll timer, run as an exchange (never while another runs).
    virtual void Poll() {}
    // The module the window talks through: its access point tells whether the bus is free.
    virtual TZUVOModule* ExchangeModule() const;
    // The object as a message names it: the current channel as the properties window lists it
    // ("Discrete output channel №5", else "channel №13" by its row).
    virtual QString ObjectName() const;
    // "channel №N" in the current language.
    static QString NumberedChannel(int Number);

    // Runs Work as one exchange under the busy cursor. False without running it when another
    // exchange runs (nothing shown: the click or tick gives way), and false after showing the
    // failure when Work returns false.
    bool Exchange(const std::function<bool()>& Work, const QString& What);
    // Writes a setting and reads it back, as one exchange, then Show puts the device's value in the
    // control. When the write or the read-back fails, the read-back is tried once more so that Show
    // puts the control back to what the device holds, and the message says what failed and that
    // the control shows the device's value again. Refused while another exchange runs: Show only.
    bool ApplySetting(const std::function<bool()>& Write, const std::function<bool()>& ReadBack,
                      const std::function<void()>& Show, const QString& What);

    // A click that arrives while an exchange runs (a poll tick waiting for its answer) is not lost:
    // Action runs at once when the line is free, else as soon as the running exchange is over.
    // When the line stays busy for kPutOffMs the window says so and Action does not run.
    static constexpr int kPutOffMs = 5000;
    void WhenIdle(const std::function<void()>& Action);

    // ApplySetting for settings steps of a channel object: Assign puts the new values in the
    // object's Fields, the Steps are written and read back. A failed write or read leaves Fields as
    // the device last gave them, so the window never shows, nor later writes, a value the device
    // does not hold.
    template <class... TFields>
    bool ApplyChannelSteps(TCustomZUVOChannel& Channel, const std::vector<int>& Steps,
                           const std::function<void()>& Assign, const std::function<void()>& Show,
                           const QString& What, TFields&... Fields) {
        const auto transfer = [&](bool Write) {
            const auto kept = std::make_tuple(Fields...);
            if (Write)
                Assign();
            QString error;
            for (int step : Steps)
                if (!(Write ? Channel.WriteSettings(step, error) : Channel.ReadSettings(step, error))) {
                    std::tie(Fields...) = kept;
                    return false;
                }
            return true;
        };
        return ApplySetting([&] { return transfer(true); }, [&] { return transfer(false); }, Show, What);
    }

    void Message(const QString& Text);
    // A message that is not a warning: what was done.
    void Inform(const QString& Text);
    bool Question(const QString& Text);
    QString FileName(bool Save, const QString& Suggested, const QString& Filter);
    int RunDialog(QDialog& Dialog);

    void done(int Result) override;

private:
    void PutOff(const std::function<void()>& Action, int WaitedMs);

    TWindowContext& FContext;
    TProcessTimer* FPollTimer = nullptr;
    bool FBusy = false;
};
