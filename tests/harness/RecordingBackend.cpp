/*
 * Stands in for the desktop and keeps what the program asks of it for tests to query. CreatePeer
 * gives a form a peer that reports back to this backend, which counts repaints and caption
 * changes, stores announcements and passes event texts to Log. Counts and announcements are kept
 * even when event logging is off. Peers hold references to the backend and their form, and log
 * once more when destroyed, so the backend must outlive them.
 */
#include "RecordingBackend.h"

#include "Form.h"

class RecordingPeer : public IFormPeer {
public:
    RecordingPeer(RecordingBackend& backend, TForm& form) : backend_(backend), form_(form), name_(form.Name()) {}
    // Under the name it was built with: the form may be on its way out.
    ~RecordingPeer() override { Log(name_ + " window gone"); }

    void ControlChanged(TControl& control) override
    {
        // Counted and logged before the callback runs, so onRepaint already sees this repaint
        // included.
        ++backend_.repaints_[&control];
        Log(control.Name() + " changed");
        if (backend_.onRepaint)
            backend_.onRepaint(control);
    }
    void CaptionChanged() override
    {
        ++backend_.captionChanges_[&form_];
        Log(form_.Name() + " caption");
    }
    void VisibleChanged() override { Log(form_.Name() + (form_.Visible() ? " shown" : " hidden")); }
    void BringToFront() override { Log(form_.Name() + " front"); }
    void Activate() override { Log(form_.Name() + " active"); }
    // Focus changes leave no trace, neither a count nor an event.
    void FocusChanged() override {}
    void Announced() override
    {
        backend_.announcements_.push_back({&form_, form_.Announcement()});
        Log(form_.Name() + " says \"" + form_.Announcement() + "\"");
    }

private:
    void Log(std::string event) { backend_.Log(std::move(event)); }

    RecordingBackend& backend_;
    TForm& form_;
    std::string name_;
};

std::unique_ptr<IFormPeer> RecordingBackend::CreatePeer(TForm& form)
{
    return std::make_unique<RecordingPeer>(*this, form);
}

void RecordingBackend::Beep()
{
    ++beeps;
    Log("beep");
}

void RecordingBackend::Log(std::string event)
{
    if (!logEvents)
        return;
    // With a clock set, its reading goes in front of the text, separated by a space.
    events.push_back(clock ? std::to_string(clock()) + " " + event : std::move(event));
}

int RecordingBackend::FrameWidth(const TForm& form)
{
    return form.ClientWidth() + 2 * BorderWidth;
}

int RecordingBackend::FrameHeight(const TForm& form)
{
    // A client area 100 high gives 100 + 16 + 2 * 3 = 122.
    return form.ClientHeight() + CaptionHeight + 2 * BorderWidth;
}

int RecordingBackend::Repaints(const TControl& control) const
{
    // Looked up with find, as a control never repainted has no entry and reads as 0.
    const auto it = repaints_.find(&control);
    return it == repaints_.end() ? 0 : it->second;
}

std::vector<std::string> RecordingBackend::Announcements(const TForm& form) const
{
    std::vector<std::string> words;
    // Forms are told apart by address, not by name.
    for (const auto& [from, said] : announcements_)
        if (from == &form)
            words.push_back(said);
    return words;
}

int RecordingBackend::CaptionChanges(const TForm& form) const
{
    const auto it = captionChanges_.find(&form);
    return it == captionChanges_.end() ? 0 : it->second;
}
