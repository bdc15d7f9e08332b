#include "platform/Ticks.h"

#include <QElapsedTimer>
#include <QThread>
#include <cerrno>
#include <ctime>
#include <sys/prctl.h>

quint64 TickCount() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return quint64(clock.elapsed());
}

void SleepMs(int ms) {
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

quint64 TickCountUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return quint64(now.tv_sec) * 1'000'000 + quint64(now.tv_nsec) / 1000;
}

void SleepUntilUs(quint64 Until) {
    // The kernel lets a sleep run late by the thread's timer slack, 50 µs unless told otherwise; a
    // thread that paces exchanges asks for 1 µs once.
    thread_local const bool precise = [] {
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        return true;
    }();
    (void)precise;
    const timespec until{time_t(Until / 1'000'000), long(Until % 1'000'000) * 1000};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}
