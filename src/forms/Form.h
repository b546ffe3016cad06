// A form: one window of the program with its controls, timers and events.
// A form is built hidden from its design; the application that adopts it
// shows and hides it.
#pragma once

#include "Controls.h"
#include "Services.h"
#include "Timer.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a window is to the desktop. A main window is the program's taskbar
// entry while it is visible; a dialog has no entry of its own and stands
// above the main window it belongs to; an alert is a dialog that warns.
enum class TWindowRole { Main, Dialog, Alert };

// A text a screen reader reads where the window only paints it: what the
// listed graphic controls show together, in reading order.
struct TAccessibleText {
    std::vector<const TControl*> Controls;
    std::string Text;
    // Read when asked and never announced: a text that changes on its own
    // every second, as a clock's, would be told to a screen reader as often.
    bool Quiet = false;
};

class TForm : public TFormBase {
public:
    struct Props {
        std::string Name;
        std::string Caption;
        int ClientWidth = 0;
        int ClientHeight = 0;
        TColor Color = clBtnFace;
        TFont Font;
        // An ICO file; empty for the application's icon.
        std::span<const std::uint8_t> Icon;
        TWindowRole Role = TWindowRole::Main;
    };
    explicit TForm(Props props);
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    TColor Color() const { return color_; }
    std::span<const std::uint8_t> Icon() const { return icon_; }
    TWindowRole Role() const { return role_; }
    // The main window a dialog belongs to: the front-most visible main
    // window when the dialog was last shown. nullptr for main windows.
    TForm* Owner() const { return owner_; }

    // Window operations, with the meanings the application gives them.
    void Show();
    void Hide();
    void Close();
    bool Visible() const { return visible_; }
    // Outer top-left corner on the desktop; meaningful once Placed().
    int Left() const { return left_; }
    int Top() const { return top_; }
    bool Placed() const { return placed_; }

    // What a close request from the window system does. By default Close;
    // a form whose own button dismisses it does what that button does.
    virtual void CloseRequest();

    // What a screen reader says of the window's state beyond its controls'
    // names; empty where the controls say it all.
    virtual std::string AccessibleDescription() const { return {}; }
    // What a screen reader says of a windowed control beyond its name: by
    // default a panel's caption and nothing for the others.
    virtual std::string ControlDescription(const TWinControl& control) const;
    // The painted texts a screen reader reads, in reading order: by
    // default each label's caption.
    virtual std::vector<TAccessibleText> AccessibleTexts() const;
    // Tells a screen reader, once, what has just happened on the window,
    // which shows nothing of it. The same words announced again are told
    // again.
    void Announce(std::string words);
    // The words announced last; empty before the first.
    const std::string& Announcement() const { return announcement_; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnActivate;

    const std::vector<std::unique_ptr<TTimer>>& Timers() const { return timers_; }
    TControl* FindControl(std::string_view name) const;
    TTimer* FindTimer(std::string_view name) const;

    // Keyboard focus: the focused button, or nullptr.
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    // Focusable controls in tab order, descending into panels and group boxes.
    std::vector<TWinControl*> TabStops() const;
    // The visible, enabled default button, if any.
    TButton* DefaultButton() const;
    // Acts on a key; false when the key means nothing here. Button clicks
    // run their handlers directly: call inside a dispatch.
    bool KeyDown(const TKey& key);

    void SetPeer(std::unique_ptr<IFormPeer> peer);

protected:
    template <class C>
    C* Add(typename C::Props props)
    {
        auto control = std::make_unique<C>(*this, std::move(props));
        C* raw = control.get();
        Adopt(std::move(control));
        return raw;
    }
    TTimer* AddTimer(TTimer::Props props);

private:
    friend class TApplication;
    friend class TControl;
    // The application adopts the form: it shows and hides it from now on,
    // and the form's timers start.
    void AdoptedBy(IFormHost& host);
    IFormHost& Adopter() const;
    void Adopt(std::unique_ptr<TControl> control);
    void FocusFirst();
    void MoveFocus(int step);
    TButton* ButtonWithMnemonic(char letter) const;

    std::string name_;
    std::string caption_;
    int clientWidth_;
    int clientHeight_;
    TColor color_;
    std::span<const std::uint8_t> icon_;
    TWindowRole role_;
    TForm* owner_ = nullptr;

    bool visible_ = false;
    bool placed_ = false;
    int left_ = 0;
    int top_ = 0;

    std::vector<std::unique_ptr<TTimer>> timers_;
    TWinControl* activeControl_ = nullptr;
    std::string announcement_;
};
