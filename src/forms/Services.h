// What the forms layer needs from its surroundings. The Qt backend provides
// the real ones; tests provide a manual scheduler and clock and a recording
// backend, so the whole program runs headless in virtual time.
#pragma once

#include "Graphics.h"
#include "SysUtils.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TForm;
class TControl;

// A key as the forms see it. Letters are upper case.
struct TKey {
    enum TCode { Letter, Enter, Tab, BackTab, Escape, Space };
    TCode Code = Letter;
    char Ch = 0;
    bool Alt = false;
};

class IScheduler {
public:
    using TimerId = std::uint64_t;
    // A quiet that lasts until it is ended.
    static constexpr std::int64_t Forever = INT64_MAX;
    virtual ~IScheduler() = default;
    // Starts a repeating timer whose first tick comes one interval from now.
    // Its rhythm is fixed from then on: it ticks at the start plus whole
    // intervals, one tick however late. Timers due at the same moment tick in
    // increasing `order`. Returns 0 when no timer can be started, and for an
    // interval of 0 or less. TimerEngine is the one implementation.
    virtual TimerId StartTimer(int intervalMs, int order, std::function<void()> tick) = 0;
    virtual void StopTimer(TimerId id) = 0;
    // Lets the ticks of a running timer pass unseen for the next `ms`
    // milliseconds (Forever: until told otherwise), so that nothing wakes
    // for them. The timer keeps its rhythm: it ticks again at the first time
    // of its rhythm at or after the end of the quiet. 0 ends a quiet now and
    // leaves a running timer as it is.
    virtual void SetQuiet(TimerId id, std::int64_t ms) = 0;
    // Called whenever time is about to pass: before the program waits for
    // its next event, and after every tick, also between two ticks due at
    // the same moment. The application sets its timers' quiets there.
    virtual void SetQuietCheck(std::function<void()> check) = 0;
};

class IClock {
public:
    virtual ~IClock() = default;
    // The local time of day.
    virtual TTime Now() = 0;
    // Milliseconds from an arbitrary origin on a clock that never goes back
    // and does not follow changes of the time of day: the moment of the
    // event being handled, the same for all it does (TimerEngine::Now).
    virtual std::int64_t Ticks() = 0;
};

// A form's window on the desktop. The layer tells it what changed; it draws.
class IFormPeer {
public:
    // Takes the window off the desktop at once, telling the form nothing.
    virtual ~IFormPeer() = default;
    // Something the control shows has changed: draw it again.
    virtual void ControlChanged(TControl& control) = 0;
    virtual void CaptionChanged() = 0;
    // The form was shown or hidden; when shown, at the form's Left and Top.
    virtual void VisibleChanged() = 0;
    virtual void BringToFront() = 0;
    // The form became the program's active form: give it the keyboard focus.
    virtual void Activate() = 0;
    // The form's focused control changed.
    virtual void FocusChanged() = 0;
    // The form announced words for a screen reader (TForm::Announce).
    virtual void Announced() = 0;
};

// The application as the window system reaches it. Each event runs inside
// the application's dispatch boundary, and none once it has terminated.
class IInput {
public:
    virtual ~IInput() = default;
    virtual void Click(TControl& control) = 0;  // a mouse click on a control
    virtual void ClickForm(TForm& form) = 0;    // a click elsewhere in a window
    virtual void KeyDown(TForm& form, const TKey& key) = 0;
    virtual void CloseRequest(TForm& form) = 0;  // e.g. the frame's close button
    virtual void UserActivate(TForm& form) = 0;  // the user switched to this window
    virtual void UserMoved(TForm& form, int left, int top) = 0;
    // The desktop session is ending: the user logs out, or the machine
    // shuts down. Not a close request on any window.
    virtual void SessionEnd() = 0;
    // An error that escaped the window system's own handling, for the error box.
    virtual void ShowException(const std::string& message) = 0;
    // The program's own idea of the focused window.
    virtual TForm* ActiveForm() const = 0;
};

// The application as the forms it has adopted, their controls and their
// timers reach it.
class IFormHost {
public:
    virtual ~IFormHost() = default;
    // The window rules (see TApplication).
    virtual void ShowForm(TForm& form) = 0;
    virtual void HideForm(TForm& form) = 0;
    virtual void CloseForm(TForm& form) = 0;
    // Runs a handler; an exception escaping it goes to the error box.
    virtual void Dispatch(const std::function<void()>& handler) = 0;
    virtual void ShowException(const std::string& message) = 0;
    virtual IScheduler& Scheduler() const = 0;
    // Creation order of timers, so that ties tick in a fixed order.
    virtual int NextTimerOrder() = 0;
    // A control changed: the timers' quiets are asked again.
    virtual void NoteChange() = 0;
};

class IBackend {
public:
    virtual ~IBackend() = default;
    // The application the window system's input goes to: given by the
    // application when it is built, taken back (nullptr) when it ends.
    virtual void SetInput(IInput* input) = 0;
    // Called once per form, after its controls exist and before its creation
    // handler runs.
    virtual std::unique_ptr<IFormPeer> CreatePeer(TForm& form) = 0;
    // The desktop's usable area, in pixels.
    virtual TRect Desktop() = 0;
    // The outer size of the form's window, frame included.
    virtual int FrameWidth(const TForm& form) = 0;
    virtual int FrameHeight(const TForm& form) = 0;
    virtual void Beep() = 0;
    // Shown after the current event has been handled; never blocks it.
    virtual void ShowError(const std::string& title, const std::string& text) = 0;
    // Runs the window system's loop until Quit.
    virtual void RunLoop() = 0;
    virtual void Quit() = 0;
};
