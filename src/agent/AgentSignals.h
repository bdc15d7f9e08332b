#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

// SIGTERM, SIGINT, SIGHUP and SIGUSR1 as events of the main loop: the handler only writes the signal's
// number to a socket pair, which a notifier reads on the main thread.
class TAgentSignals : public QObject {
    Q_OBJECT
public:
    TAgentSignals();
    ~TAgentSignals() override;
    bool Ok() const { return FOk; }

    std::function<void()> OnStop;   // SIGTERM, SIGINT
    std::function<void()> OnReload; // SIGHUP
    std::function<void()> OnBackup; // SIGUSR1: back the lines up into the store now

private:
    void Read();
    bool FOk = false;
    std::unique_ptr<QSocketNotifier> FNotifier;
};
