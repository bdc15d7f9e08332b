#pragma once

// The monotonic clock of a fuzz program (these definitions take the place of platform/Ticks.cpp,
// which the linker then leaves out): it moves only when something sleeps or the program moves it,
// so pacing, pauses and quiet times cost no time and every run of an input takes the same path.
// Include it in exactly one source of the program.
#include "platform/Ticks.h"

namespace {
quint64 gClockUs = 0;
// Moves the clock on by Ms milliseconds (an exchange that takes time, say).
[[maybe_unused]] void AdvanceClockMs(quint64 Ms) {
    gClockUs += Ms * 1000;
}
} // namespace

quint64 TickCount() {
    return gClockUs / 1000;
}
void SleepMs(int ms) {
    if (ms > 0)
        gClockUs += quint64(ms) * 1000;
}
quint64 TickCountUs() {
    return gClockUs;
}
void SleepUntilUs(quint64 Until) {
    if (Until > gClockUs)
        gClockUs = Until;
}
