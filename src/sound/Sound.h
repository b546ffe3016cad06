// The desktop's standard alert sound, played on a thread of its own: a sound
// server that is slow or stopped holds up that thread, never the caller.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

// What plays the sound. `start` starts the sound's thread, at the first
// alert, and throws (std::system_error, as std::thread does) when the
// system has no thread to give. `open` and `play` are called on that thread
// only: `open` readies the sound device and is called again at later alerts
// until it succeeds; `play` starts the sound and returns, true when it
// started. Either may block for as long as the sound server keeps it
// waiting.
struct AlertPlayer {
    std::function<bool()> open;
    std::function<bool()> play;
    std::function<std::thread(std::function<void()>)> start = [](std::function<void()> run) {
        return std::thread(std::move(run));
    };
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
    // thread starts at the first alert; while it cannot start, each alert
    // is Silent at once, and `done` is called with it inside Play.
    explicit AlertSound(std::function<void(AlertOutcome)> done, AlertPlayer player = DesktopAlertPlayer(),
                        Clock now = &std::chrono::steady_clock::now);
    // Returns at once: a thread held up by the sound server is left to end on
    // its own, and reports nothing more.
    ~AlertSound();
    AlertSound(const AlertSound&) = delete;
    AlertSound& operator=(const AlertSound&) = delete;

    // Asks for the alert and returns at once; false when it was dropped
    // because WaitingLimit alerts already wait. Never throws.
    bool Play();

private:
    // False, with the alert waiting made Silent, when it cannot start.
    bool StartThread();

    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};
