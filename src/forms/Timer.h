// A timer owned by a form: an interval, an enabled flag and one tick event.
#pragma once

#include "Controls.h"
#include "Services.h"

#include <string>

class TTimer : public TObject {
public:
    struct Props {
        std::string Name;
        int Interval = 1000;
        bool Enabled = true;
        TNotifyEvent OnTimer;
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

    TNotifyEvent OnTimer;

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
