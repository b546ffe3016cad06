#include "QtManualTime.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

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
    for (int pass = 0; host_.ArmedFor() <= Elapsed(); ++pass) {
        if (pass == 100)
            throw std::runtime_error("the timer host's alarm never went off");
        Pass();
    }
}

bool QtManualTime::FireBy(std::int64_t until)
{
    Pass();
    Deliver();
    const std::int64_t alarm = Timers().Alarm();
    if (alarm > until)
        return false;
    MoveTo(std::max(alarm, Elapsed()));
    Deliver();
    return true;
}

void QtManualTime::Advance(std::int64_t ms)
{
    const std::int64_t until = Elapsed() + ms;
    while (FireBy(until)) {}
    MoveTo(until);
}

bool QtManualTime::AdvanceToNextTick()
{
    return FireBy(IScheduler::Forever - 1);
}
