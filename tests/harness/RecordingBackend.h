// A backend that draws nothing and remembers what the program asked of the
// desktop: beeps, error boxes, the end of the loop, and every repaint.
#pragma once

#include "Services.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class RecordingBackend : public IBackend {
public:
    // A tool window's frame around the client area: a border on every side
    // and a small caption bar.
    static constexpr int BorderWidth = 3;
    static constexpr int CaptionHeight = 16;

    struct ErrorBox {
        std::string Title;
        std::string Text;
    };

    void SetInput(IInput* application) override { input = application; }
    std::unique_ptr<IFormPeer> CreatePeer(TForm& form) override;
    TRect Desktop() override { return desktop; }
    int FrameWidth(const TForm& form) override;
    int FrameHeight(const TForm& form) override;
    void Beep() override;
    void ShowError(const std::string& title, const std::string& text) override { errors.push_back({title, text}); }
    void RunLoop() override { ++loopRuns; }
    void Quit() override { ++quitRequests; }

    // How often the control was drawn again since the program was built.
    int Repaints(const TControl& control) const;
    int CaptionChanges(const TForm& form) const;
    // Every announcement the form made, in order.
    std::vector<std::string> Announcements(const TForm& form) const;

    // The application the backend was given; tests send input themselves.
    IInput* input = nullptr;
    TRect desktop{0, 0, 1024, 768};
    int beeps = 0;
    std::vector<ErrorBox> errors;
    int loopRuns = 0;
    int quitRequests = 0;

    // When on, every peer call and beep is written here in order, e.g.
    // "S43 changed", "Form2 shown", "Form1 hidden", "Form3 front",
    // "Form2 active", "beep", "Form2 window gone".
    bool logEvents = false;
    std::vector<std::string> events;
    // When set, every event logged starts with the moment it happened, as
    // this gives it: "601250 Form5 shown".
    std::function<long long()> clock;
    // Called at every repaint of a control, when set: lets a test look at
    // the program's state at that moment.
    std::function<void(const TControl&)> onRepaint;
    // Adds an event to the log, when logging.
    void Log(std::string event);

private:
    friend class RecordingPeer;
    std::unordered_map<const TControl*, int> repaints_;
    std::unordered_map<const TForm*, int> captionChanges_;
    std::vector<std::pair<const TForm*, std::string>> announcements_;
};
