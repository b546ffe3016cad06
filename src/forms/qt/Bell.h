// The beep on a real desktop: the desktop's alert sound, played on a thread
// of its own, and the X bell where no sound plays.
#pragma once

#include "Sound.h"

#include <QObject>

#include <functional>

namespace qtforms {

class Bell {
public:
    // On the user-interface thread. `xBell` is rung there, posted back from
    // the sound's thread, for each alert that found no sound to play.
    explicit Bell(AlertPlayer player = DesktopAlertPlayer(), std::function<void()> xBell = DefaultXBell(),
                  AlertSound::Clock now = &std::chrono::steady_clock::now);

    // Returns at once, whatever the sound server does.
    void Ring();

    static std::function<void()> DefaultXBell();

private:
    void Done(AlertOutcome outcome);

    QObject home_;  // on the user-interface thread: where the X bell rings
    std::function<void()> xBell_;
    AlertSound sound_;  // last: it stops calling back before the rest goes
};

}  // namespace qtforms
