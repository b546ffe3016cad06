/*
 * Connects window-system input to the forms and keeps track of which are visible and which is
 * active. Input that can run a form's handler passes through Dispatch, which drops it after
 * termination and turns exceptions into an error box. Showing and hiding update the stack and the
 * active form, then tell the form's peer. Changes are counted so that timers are questioned again
 * only when the count or the clock's second has moved.
 */
#include "Application.h"

#include <algorithm>
#include <exception>

TApplication* Application = nullptr;

TApplication::TApplication(IBackend& backend, IScheduler& scheduler, IClock& clock)
    : backend_(backend), scheduler_(scheduler), clock_(clock)
{
    Application = this;
    backend_.SetInput(this);
    scheduler_.SetQuietCheck([this] { CheckTimers(); });
}

TApplication::~TApplication()
{
    // Both callbacks reach into this object, so they are cut before any form goes.
    backend_.SetInput(nullptr);
    scheduler_.SetQuietCheck(nullptr);
    // The windows go first, taken off the desktop by their peers rather than
    // hidden by the window rules: no handler runs at the end, and whatever
    // the window system asks while they go finds whole forms behind them.
    for (auto form = forms_.rbegin(); form != forms_.rend(); ++form)
        (*form)->SetPeer(nullptr);
    // Then the forms, last created first; their timers stop with them.
    while (!forms_.empty())
        forms_.pop_back();
    for (const auto& clear : references_)
        clear();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Adopt(std::unique_ptr<TForm> form)
{
    TForm& f = *form;
    // Stored before its peer is made and its creation handler runs, so MainForm() already answers
    // for the first form. The handler is called directly: an exception from it reaches the caller
    // of CreateForm.
    forms_.push_back(std::move(form));
    f.SetPeer(backend_.CreatePeer(f));
    if (f.OnCreate)
        f.OnCreate(&f);
    NoteChange();
}

void TApplication::CheckTimers()
{
    // Whole seconds: 12999 ms and 12000 ms both give 12, so only 13000 forces a new check when
    // nothing else has changed.
    const TTime second = clock_.Now() / 1000;
    if (changes_ == checkedChanges_ && second == checkedSecond_)
        return;
    // Recorded before the loop, so a change noted while the timers are being asked leads to
    // another check next time.
    checkedChanges_ = changes_;
    checkedSecond_ = second;
    for (const auto& form : forms_)
        for (const auto& timer : form->Timers())
            timer->CheckQuiet();
}

void TApplication::Run()
{
    if (TForm* main = MainForm())
        Dispatch([&] { ShowForm(*main); });
    // The main form's showing handler may already have terminated the program; the loop is then
    // never entered.
    if (!terminated_)
        backend_.RunLoop();
}

void TApplication::Terminate()
{
    if (terminated_)
        return;
    terminated_ = true;
    backend_.Quit();
}

void TApplication::Place(TForm& form)
{
    const TPoint corner = CentredIn(backend_.Desktop(), backend_.FrameWidth(form), backend_.FrameHeight(form));
    form.left_ = corner.X;
    form.top_ = corner.Y;
    form.placed_ = true;
}

void TApplication::ShowForm(TForm& form)
{
    NoteChange();
    if (!form.visible_) {
        // If the showing handler throws, the form stays hidden and unstacked, since nothing has
        // been changed yet.
        if (form.OnShow)
            form.OnShow(&form);
        if (!form.placed_)
            Place(form);
        if (form.role_ != TWindowRole::Main) {
            // The stack runs front to back, so the first main-role form found is the front-most
            // one. Without any, the owner is null.
            const auto owner =
                std::ranges::find_if(stack_, [](const TForm* f) { return f->role_ == TWindowRole::Main; });
            form.owner_ = owner == stack_.end() ? nullptr : *owner;
        }
        form.visible_ = true;
        form.FocusFirst();
        // The peer is told last, when position, owner, visibility and focus are settled.
        if (IFormPeer* peer = form.Peer())
            peer->VisibleChanged();
    }
    BringToFront(form);
    SetActive(&form);
}

void TApplication::HideForm(TForm& form)
{
    NoteChange();
    if (!form.visible_)
        return;
    form.visible_ = false;
    // Must come before the next active form is picked, or the hidden form could be chosen again.
    std::erase(stack_, &form);
    if (IFormPeer* peer = form.Peer())
        peer->VisibleChanged();
    if (active_ == &form)
        SetActive(stack_.empty() ? nullptr : stack_.front());
}

void TApplication::CloseForm(TForm& form)
{
    if (&form == MainForm())
        Terminate();
    else
        HideForm(form);
}

void TApplication::BringToFront(TForm& form)
{
    const bool wasFront = !stack_.empty() && stack_.front() == &form;
    // Erasing first keeps each form in the stack once: bringing C forward in A, B, C gives C, A,
    // B.
    std::erase(stack_, &form);
    stack_.insert(stack_.begin(), &form);
    if (!wasFront)
        if (IFormPeer* peer = form.Peer())
            peer->BringToFront();
}

void TApplication::SetActive(TForm* form)
{
    if (active_ == form)
        return;
    // Set before the peer and the handler are called, so a nested call for the same form returns
    // at once and the activation handler does not run twice.
    active_ = form;
    if (!form)
        return;
    if (IFormPeer* peer = form->Peer())
        peer->Activate();
    if (form->OnActivate)
        form->OnActivate(form);
}

void TApplication::Click(TControl& control)
{
    TForm& form = control.Form();
    Dispatch([&] {
        // The form may have been hidden by the time the click is handled, and labels, shapes,
        // images and gauges take no clicks.
        if (!form.visible_ || !control.IsWindowed())
            return;
        auto& win = static_cast<TWinControl&>(control);
        if (!win.CanFocus())
            return;
        BringToFront(form);
        SetActive(&form);
        form.SetActiveControl(&win);
        static_cast<TButton&>(win).Click();
    });
}

void TApplication::ClickForm(TForm& form)
{
    UserActivate(form);
}

void TApplication::KeyDown(TForm& form, const TKey& key)
{
    Dispatch([&] {
        if (form.visible_ && &form == active_)
            form.KeyDown(key);
    });
}

void TApplication::CloseRequest(TForm& form)
{
    Dispatch([&] {
        if (form.visible_)
            form.CloseRequest();
    });
}

void TApplication::UserActivate(TForm& form)
{
    Dispatch([&] {
        // A report about the form that is already active changes nothing, so its activation
        // handler is not repeated.
        if (!form.visible_ || &form == active_)
            return;
        BringToFront(form);
        SetActive(&form);
    });
}

void TApplication::UserMoved(TForm& form, int left, int top)
{
    form.left_ = left;
    form.top_ = top;
}

void TApplication::SessionEnd()
{
    Terminate();
}

void TApplication::Dispatch(const std::function<void()>& handler)
{
    if (terminated_)
        return;
    try {
        handler();
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("Erreur inattendue");
    }
    // Reached after a failed handler too, since it may have changed something before it threw.
    NoteChange();
}

void TApplication::ShowException(const std::string& message)
{
    std::string text = message;
    // Ends the message with exactly one added full stop where it lacks one: "No disc" becomes "No
    // disc.", and an empty text becomes ".".
    if (text.empty() || text.back() != '.')
        text += '.';
    backend_.ShowError(title_, text);
}

TTime Time()
{
    // Needs a live application: the pointer is null before one is built and after it ends.
    return Application->Clock().Now();
}

std::int64_t TickCount()
{
    return Application->Clock().Ticks();
}

void MessageBeep(unsigned)
{
    Application->Backend().Beep();
}
