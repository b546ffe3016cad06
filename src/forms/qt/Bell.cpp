#include "Bell.h"

#include <QApplication>
#include <QMetaObject>

#include <utility>

namespace qtforms {

std::function<void()> Bell::DefaultXBell()
{
    return [] { QApplication::beep(); };
}

Bell::Bell(AlertPlayer player, std::function<void()> xBell, AlertSound::Clock now)
    : xBell_(std::move(xBell)),
      sound_([this](AlertOutcome outcome) { Done(outcome); }, std::move(player), std::move(now))
{
}

void Bell::Done(AlertOutcome outcome)
{
    // On the sound's thread: only the posting happens here.
    if (outcome == AlertOutcome::Silent)
        QMetaObject::invokeMethod(&home_, xBell_, Qt::QueuedConnection);
}

void Bell::Ring()
{
    sound_.Play();
}

}  // namespace qtforms
