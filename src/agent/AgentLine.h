#pragma once

#include "agent/AgentConfig.h"
#include "agent/AgentEvents.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TAccessPoint;

// What a job run on a line's thread has of the line, between two polling rounds.
struct TAgentLineAccess {
    TAccessPoint& AP; // the line's, with its tries, pause and stop
    const TAgentLineConfig& Config;
    std::vector<int> Online; // the addresses of the devices online now, in the search order
    const std::atomic<bool>& Stopping;
    // The device at Address is asked for its identity and channels again after the job (its
    // settings were changed: its units may be others).
    std::function<void(int Address)> Forget;
};

// One line of the plant, on a thread of its own with its own bus and device objects: opens the
// port (again, with back-off, when it vanishes), searches the configured addresses at start and
// every SearchEveryMin minutes, then polls what each found device has and tells Sink. A device
// that stops answering is offline after its tries and is searched again; a line never waits for
// another line or for the network.
class TAgentLine {
public:
    TAgentLine(const TAgentLineConfig& Config, TAgentSink& Sink);
    ~TAgentLine(); // stops the thread, within a second
    TAgentLine(const TAgentLine&) = delete;
    TAgentLine& operator=(const TAgentLine&) = delete;

    const TAgentLineConfig& Config() const;
    void Start();
    // Asks the line to stop without waiting: stopping several lines, ask them all first, then Stop
    // each, so that they wind down together.
    void RequestStop();
    // Stops the line and waits for its thread (within a second).
    void Stop();

    // May be called from any thread; Done is called on the line's thread once the write was
    // tried (read back to tell done), or at once when the channel cannot be written.
    void Write(int Address, const QString& Channel, double Value,
               std::function<void(const TAgentWriteResult&)> Done);
    // Releases the port to a person (closes it) or takes it back; from any thread.
    void SetPaused(bool Paused);
    // Runs Job on the line's thread after the polling round, with the port open. When the line
    // cannot (paused, its port closed, stopping or stopped), Failed is called instead with why, on
    // whichever thread knows it. From any thread.
    void Run(std::function<void(TAgentLineAccess&)> Job, std::function<void(const QString& Why)> Failed);

private:
    struct TPrivate;
    std::unique_ptr<TPrivate> d;
};
