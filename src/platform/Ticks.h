#pragma once

#include <QtGlobal>

// Milliseconds on a monotonic clock since the first call in this process. Pacing and time-outs are
// measured with it, never with wall-clock time, which may jump.
quint64 TickCount();

// Sleeps the calling thread without processing events.
void SleepMs(int ms);

// Microseconds on the monotonic clock, for pacing finer than a millisecond tick could tell.
quint64 TickCountUs();

// Sleeps the calling thread, without processing events, until TickCountUs() reaches Until (returns
// at once when it already has). It wakes within a few microseconds of Until rather than the tens a
// plain sleep may add: pacing that repeats every few milliseconds would otherwise lose a few per
// cent of its rate to oversleeping.
void SleepUntilUs(quint64 Until);
