// A timer owned by a form: an interval, an enabled flag and one tick event.
#pragma once

#include "Controls.h"
#include "Services.h"

#include <cstdint>
#include <functional>
#include <string>

// How long from now, in milliseconds, the ticks of a timer can change
// nothing: 0 when the next tick may change something, TTimer::Forever when
// none can until something the tick reads has changed.
using TQuietEvent = std::function<std::int64_t()>;

class TTimer : public TObject {
public:
    static constexpr std::int64_t Forever = IScheduler::Forever;

    struct Props {
        std::string Name;
        int Interval = 1000;
        bool Enabled = true;
        TNotifyEvent OnTimer;
        // Without it every tick runs OnTimer.
        TQuietEvent Quiet;
    };
    TTimer(TForm& owner, Props props);
    ~TTimer() override;
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    const std::string& Name() const { return name_; }
    TForm& Owner() const { return owner_; }
    bool Enabled() const { return enabled_; }
    // Enabling a running timer changes nothing and keeps its rhythm.
    // Raises EOutOfResources when the window system has no timer left.
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    void SetInterval(int interval);

    // Asks Quiet whether the coming ticks can change anything. Those that
    // cannot pass without waking the program; the timer keeps its rhythm,
    // so the first tick that runs comes exactly when it would have come.
    void CheckQuiet();

    TNotifyEvent OnTimer;
    TQuietEvent Quiet;

private:
    void Start();
    void Stop();
    void Tick();

    TForm& owner_;
    std::string name_;
    int interval_;
    bool enabled_ = false;
    int order_;
    IScheduler::TimerId id_ = 0;
};
