// The desktop's standard alert sound, played on a thread of its own: a sound
// server that is slow or stopped holds up that thread, never the caller.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

// What plays the sound; called on the sound's thread only. `open` readies
// the sound device and is called again at later alerts until it succeeds;
// `play` starts the sound and returns, true when it started. Either may
// block for as long as the sound server keeps it waiting.
struct AlertPlayer {
    std::function<bool()> open;
    std::function<bool()> play;
};

// The sound theme's "bell" through libcanberra, opened by name at the first
// alert. One sound context for the whole process, shared by every player;
// nothing is written anywhere where no sound device or no theme is found.
AlertPlayer DesktopAlertPlayer();

enum class AlertOutcome {
    Played,  // the sound started
    Silent,  // nothing could play it: the caller rings another bell
    Late,    // it could not start soon after it was asked for: let go
};

class AlertSound {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Alerts waiting behind the one being played; more are dropped.
    static constexpr std::size_t WaitingLimit = 2;
    // An alert that cannot start within this time of its asking, or fails
    // after it, is let go: a sound (or another bell) that late would answer
    // nothing the player did.
    static constexpr std::chrono::milliseconds StartWithin{500};

    // `done` is called on the sound's thread with the outcome of each alert
    // taken from the queue, never after the destructor has begun; it must
    // not call back into this object. `now` is read on both threads. The
    // thread starts at the first alert.
    explicit AlertSound(std::function<void(AlertOutcome)> done, AlertPlayer player = DesktopAlertPlayer(),
                        Clock now = &std::chrono::steady_clock::now);
    // Returns at once: a thread held up by the sound server is left to end on
    // its own, and reports nothing more.
    ~AlertSound();
    AlertSound(const AlertSound&) = delete;
    AlertSound& operator=(const AlertSound&) = delete;

    // Asks for the alert and returns at once; false when it was dropped
    // because WaitingLimit alerts already wait.
    bool Play();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};
