#include "agent/AgentSignals.h"

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int Pair[2] = {-1, -1};

void Handler(int Signal) {
    const char byte = char(Signal);
    // Nothing to do when the pipe is full: a stop or reload is already on its way.
    [[maybe_unused]] const ssize_t n = ::write(Pair[1], &byte, 1);
}

} // namespace

TAgentSignals::TAgentSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, Pair) != 0)
        return;
    FNotifier = std::make_unique<QSocketNotifier>(Pair[0], QSocketNotifier::Read);
    connect(FNotifier.get(), &QSocketNotifier::activated, this, [this] { Read(); });
    struct sigaction action = {};
    action.sa_handler = Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    FOk = sigaction(SIGTERM, &action, nullptr) == 0 && sigaction(SIGINT, &action, nullptr) == 0 &&
          sigaction(SIGHUP, &action, nullptr) == 0 && sigaction(SIGUSR1, &action, nullptr) == 0;
}

TAgentSignals::~TAgentSignals() {
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGUSR1})
        std::signal(s, SIG_DFL);
    FNotifier.reset();
    for (int& fd : Pair) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TAgentSignals::Read() {
    char bytes[16];
    ssize_t n;
    bool stop = false, reload = false, backup = false;
    while ((n = ::read(Pair[0], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i) {
            if (bytes[i] == SIGHUP)
                reload = true;
            else if (bytes[i] == SIGUSR1)
                backup = true;
            else
                stop = true;
        }
    if (stop) {
        if (OnStop)
            OnStop();
        return;
    }
    if (reload && OnReload)
        OnReload();
    if (backup && OnBackup)
        OnBackup();
}
