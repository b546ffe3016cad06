// The application object: creates the forms, owns the program's stack of
// visible windows and its active form, and is the one boundary through which
// every event handler runs.
//
// Window rules:
// - Show: if hidden, run the showing handler, centre the window on the
//   desktop at its first showing, make it visible and focus its default
//   button (else its first tab stop). In every case bring it to the front,
//   where it becomes the active form. A dialog shown belongs to the
//   front-most visible main form: it stands above that window.
// - Hide: make it invisible; if it was active, the front-most other visible
//   form becomes active.
// - Close: on the main form, terminate; on any other, Hide.
// - The end of the desktop session terminates at once: the player asked to
//   log out and the game has nothing to save, so no question is asked and
//   no handler runs.
// - The activation handler of a form runs, inside Show and Hide, each time it
//   becomes the active form, and only then.
#pragma once

#include "Form.h"
#include "Services.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Gives itself to the backend as the input's destination when it is built,
// and takes itself back when it ends. Each form it creates is handed this
// application; the form references it set are cleared when it ends.
class TApplication : public IInput, public IFormHost {
public:
    TApplication(IBackend& backend, IScheduler& scheduler, IClock& clock);
    // Lets go of every form's window, then destroys the forms, each the last
    // created first; no handler runs.
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize() {}
    // Builds a form hidden and adopts it (its timers start), sets the
    // reference, then runs its creation handler. The first form created is
    // the main form.
    template <class F>
    void CreateForm(F*& reference)
    {
        auto form = std::make_unique<F>();
        F* created = form.get();
        created->AdoptedBy(*this);
        reference = created;
        references_.push_back([&reference, created] {
            if (reference == created)
                reference = nullptr;
        });
        Adopt(std::move(form));
    }
    // Shows the main form, then runs the loop until termination.
    void Run();
    // The loop stops once the current event has been handled.
    void Terminate();
    bool Terminated() const { return terminated_; }

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
    const std::vector<std::unique_ptr<TForm>>& Forms() const { return forms_; }
    // The program's own idea of the focused window.
    TForm* ActiveForm() const override { return active_; }
    // Visible forms, front-most first.
    const std::vector<TForm*>& Stack() const { return stack_; }

    void ShowForm(TForm& form) override;
    void HideForm(TForm& form) override;
    void CloseForm(TForm& form) override;

    // Input from the window system. Each runs inside the dispatch boundary,
    // and none runs once termination was requested.
    void Click(TControl& control) override;  // a mouse click on a control
    void ClickForm(TForm& form) override;    // a click elsewhere in a window
    void KeyDown(TForm& form, const TKey& key) override;
    void CloseRequest(TForm& form) override;  // e.g. the frame's close button
    void UserActivate(TForm& form) override;  // the user switched to this window
    void UserMoved(TForm& form, int left, int top) override;
    void SessionEnd() override;

    // Runs a handler; an exception escaping it is shown in the error box and
    // the program goes on.
    void Dispatch(const std::function<void()>& handler) override;
    void ShowException(const std::string& message) override;

    IBackend& Backend() const { return backend_; }
    IScheduler& Scheduler() const override { return scheduler_; }
    IClock& Clock() const { return clock_; }
    // Creation order of timers, so that ties tick in a fixed order.
    int NextTimerOrder() override { return timerOrder_++; }
    // Lets every timer know whether its coming ticks can change anything.
    // The scheduler calls it before time passes; the timers are asked again
    // only once something they may read has changed: an event handled, a
    // control changed, a window shown or hidden, or the clock's second.
    void CheckTimers();
    // A control changed, perhaps outside any event (a test sets a disc).
    void NoteChange() override { ++changes_; }

private:
    void Adopt(std::unique_ptr<TForm> form);
    void BringToFront(TForm& form);
    void SetActive(TForm* form);
    void Place(TForm& form);

    IBackend& backend_;
    IScheduler& scheduler_;
    IClock& clock_;
    std::string title_ = "quarvel";
    std::vector<std::unique_ptr<TForm>> forms_;
    // Each clears a form reference CreateForm set, unless it was set since.
    std::vector<std::function<void()>> references_;
    std::vector<TForm*> stack_;
    TForm* active_ = nullptr;
    bool terminated_ = false;
    int timerOrder_ = 0;
    // Changes counted, and the count and the clock's second when the timers
    // were last asked.
    std::uint64_t changes_ = 0;
    std::uint64_t checkedChanges_ = ~std::uint64_t{0};
    TTime checkedSecond_ = -1;
};

// The one application object of the program, as the units name it; the
// layer below them never uses it.
extern TApplication* Application;

// The units' run-time support on that application.
// The current local time of day, from the clock the application was given.
TTime Time();
// Milliseconds on the application's steady clock: for measuring how long
// something took, whatever happens to the time of day meanwhile.
std::int64_t TickCount();
constexpr unsigned MB_OK = 0;
// Plays the desktop's standard alert sound.
void MessageBeep(unsigned type);
