// The line of a build that has no line worker yet: it reports that it cannot run and refuses
// writes, so the daemon, its configuration and its inventory can be built and tried without it.
#include "agent/AgentLine.h"

struct TAgentLine::TPrivate {
    TAgentLineConfig Config;
    TAgentSink* Sink = nullptr;
};

TAgentLine::TAgentLine(const TAgentLineConfig& Config, TAgentSink& Sink) : d(std::make_unique<TPrivate>()) {
    d->Config = Config;
    d->Sink = &Sink;
}

TAgentLine::~TAgentLine() = default;

const TAgentLineConfig& TAgentLine::Config() const {
    return d->Config;
}

void TAgentLine::Start() {
    d->Sink->LineState(d->Config.Name, false, QStringLiteral("this build has no line worker"));
}

void TAgentLine::Stop() {}

void TAgentLine::Write(int, const QString&, double, std::function<void(const TAgentWriteResult&)> Done) {
    if (Done)
        Done({TAgentWriteResult::Refused, QStringLiteral("this build has no line worker")});
}

void TAgentLine::SetPaused(bool) {}
