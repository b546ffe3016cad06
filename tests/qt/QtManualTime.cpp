#include "QtManualTime.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

TTime QtManualTime::Now()
{
    return ((dayBase_ + host_.Now()) % MsPerDay + MsPerDay) % MsPerDay;
}

void QtManualTime::Pass()
{
    // The event dispatcher's own pass of a loop that may wait, which is
    // when the host asks the quiets; a Qt timer of no wait makes sure it
    // never does. (A QEventLoop would not run at all once a test has ended
    // its program with QCoreApplication::exit.)
    QTimer nothing;
    nothing.setSingleShot(true);
    nothing.start(0);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtManualTime::Deliver()
{
    for (int pass = 0; host_.ArmedFor() <= clock_.Time(); ++pass) {
        if (pass == 100)
            throw std::runtime_error("the timer host's alarm never went off");
        Pass();
    }
}

void QtManualTime::MoveTo(std::int64_t t)
{
    clock_.Set(t);
    host_.ClockSet();
}

void QtManualTime::Advance(std::int64_t ms)
{
    const std::int64_t until = clock_.Time() + ms;
    for (;;) {
        Pass();
        Deliver();
        const std::int64_t alarm = host_.Alarm();
        if (alarm > until)
            break;
        MoveTo(std::max(alarm, clock_.Time()));
        Deliver();
    }
    MoveTo(until);
}

bool QtManualTime::AdvanceToNextTick()
{
    Pass();
    Deliver();
    const std::int64_t alarm = host_.Alarm();
    if (alarm == IScheduler::Forever)
        return false;
    MoveTo(std::max(alarm, clock_.Time()));
    Deliver();
    return true;
}
