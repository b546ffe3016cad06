#include "Form.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

TForm& TControl::Form() const
{
    // The cast is unchecked: it holds only while every TFormBase is a TForm.
    return static_cast<TForm&>(form_);
}

TForm& TTimer::Owner() const
{
    return static_cast<TForm&>(owner_);
}

TForm::TForm(Props p)
    : TFormBase(std::move(p.Font)), name_(std::move(p.Name)), caption_(std::move(p.Caption)),
      clientWidth_(p.ClientWidth), clientHeight_(p.ClientHeight), color_(p.Color), icon_(p.Icon), role_(p.Role)
{
}

TForm::~TForm() = default;

void TForm::AdoptedBy(IFormHost& host)
{
    // Stored before the timers attach, so that the host can already be reached through the form.
    host_ = &host;
    for (const auto& timer : timers_)
        timer->Attach();
}

IFormHost& TForm::Adopter() const
{
    if (!host_)
        throw std::logic_error(name_ + " has no application");
    return *host_;
}

void TForm::SetCaption(std::string caption)
{
    if (caption_ == caption)
        return;
    caption_ = std::move(caption);
    if (peer_)
        peer_->CaptionChanged();
}

void TForm::Show()
{
    Adopter().ShowForm(*this);
}

void TForm::Hide()
{
    Adopter().HideForm(*this);
}

void TForm::Close()
{
    Adopter().CloseForm(*this);
}

void TForm::CloseRequest()
{
    Close();
}

std::vector<TAccessibleText> TForm::AccessibleTexts() const
{
    std::vector<TAccessibleText> texts;
    for (const auto& c : controls_)
        if (c->Kind() == TControlKind::Label)
            texts.push_back({{c.get()}, static_cast<const TLabel&>(*c).Caption()});
    return texts;
}

std::string TForm::ControlDescription(const TWinControl& control) const
{
    return control.Kind() == TControlKind::Panel ? static_cast<const TPanel&>(control).Caption() : std::string();
}

void TForm::Announce(std::string words)
{
    announcement_ = std::move(words);
    if (peer_)
        peer_->Announced();
}

TControl* TForm::FindControl(std::string_view name) const
{
    for (const auto& c : controls_)
        if (c->Name() == name)
            return c.get();
    return nullptr;
}

TTimer* TForm::FindTimer(std::string_view name) const
{
    for (const auto& t : timers_)
        if (t->Name() == name)
            return t.get();
    return nullptr;
}

void TForm::Adopt(std::unique_ptr<TControl> control)
{
    // Held by pointer, so the raw pointers that Add and FindControl return survive growth of the
    // vector.
    controls_.push_back(std::move(control));
}

TTimer* TForm::AddTimer(TTimer::Props props)
{
    timers_.push_back(std::make_unique<TTimer>(*this, std::move(props)));
    return timers_.back().get();
}

void TForm::SetPeer(std::unique_ptr<IFormPeer> peer)
{
    peer_ = std::move(peer);
}

void TForm::SetActiveControl(TWinControl* control)
{
    if (activeControl_ == control)
        return;
    activeControl_ = control;
    if (peer_)
        peer_->FocusChanged();
}

// Windowed children of `parent` (nullptr: the form) sorted by tab order,
// each followed by its own children.
static void CollectTabOrder(const TForm& form, const TWinControl* parent, std::vector<TWinControl*>& out)
{
    std::vector<TWinControl*> level;
    for (const auto& c : form.Controls())
        if (c->IsWindowed() && c->Parent() == parent)
            level.push_back(static_cast<TWinControl*>(c.get()));
    // Stable, so siblings with equal tab orders keep their creation order: orders 1, 0, 1 come out
    // as second, first, third.
    std::stable_sort(level.begin(), level.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TWinControl* c : level) {
        out.push_back(c);
        CollectTabOrder(form, c, out);
    }
}

std::vector<TWinControl*> TForm::TabStops() const
{
    std::vector<TWinControl*> all;
    CollectTabOrder(*this, nullptr, all);
    // Filtered only after the walk: a panel cannot take the focus itself, but the buttons inside
    // it must still be reached.
    std::erase_if(all, [](const TWinControl* c) { return !c->CanFocus(); });
    return all;
}

TButton* TForm::DefaultButton() const
{
    for (const auto& c : controls_) {
        TButton* button = AsButton(c.get());
        if (button && button->Default() && button->CanFocus())
            return button;
    }
    return nullptr;
}

void TForm::FocusFirst()
{
    // An available default button wins over the tab order; with no stops at all the focus is
    // cleared.
    if (TButton* button = DefaultButton()) {
        SetActiveControl(button);
        return;
    }
    const auto stops = TabStops();
    SetActiveControl(stops.empty() ? nullptr : stops.front());
}

void TForm::MoveFocus(int step)
{
    const auto stops = TabStops();
    if (stops.empty())
        return;
    const auto here = std::find(stops.begin(), stops.end(), activeControl_);
    const auto n = static_cast<long>(stops.size());
    // Without a current stop, Tab starts at -1 and lands on the first, while BackTab starts at 0
    // and wraps to the last. With three stops, 0 - 1 gives (-1 % 3 + 3) % 3 = 2; the added n is
    // needed because % keeps the minus sign.
    long index = here == stops.end() ? (step > 0 ? -1 : 0) : here - stops.begin();
    index = ((index + step) % n + n) % n;
    SetActiveControl(stops[static_cast<std::size_t>(index)]);
}

TButton* TForm::ButtonWithMnemonic(char letter) const
{
    for (const auto& c : controls_) {
        TButton* button = AsButton(c.get());
        // Letters are compared exactly, and mnemonics are upper case, so the key's letter must be
        // too. A hidden or disabled button does not block a later one sharing its letter.
        if (button && button->Mnemonic() == letter && button->CanFocus())
            return button;
    }
    return nullptr;
}

bool TForm::KeyDown(const TKey& key)
{
    TButton* focused = AsButton(activeControl_);
    // The active control may have been hidden or disabled since it got the focus; it then counts
    // as no focus here, though activeControl_ keeps it.
    if (focused && !focused->CanFocus())
        focused = nullptr;
    switch (key.Code) {
    case TKey::Letter: {
        // A bare letter works as a mnemonic only while a button has the focus; with Alt it always
        // may.
        if (!key.Alt && !focused)
            return false;
        TButton* target = ButtonWithMnemonic(key.Ch);
        if (!target)
            return false;
        target->Click();
        return true;
    }
    case TKey::Enter: {
        // The focused button takes Enter ahead of the default one.
        TButton* target = focused ? focused : DefaultButton();
        if (!target)
            return false;
        target->Click();
        return true;
    }
    case TKey::Space:
        if (!focused)
            return false;
        focused->Click();
        return true;
    case TKey::Tab:
    case TKey::BackTab:
        MoveFocus(key.Code == TKey::Tab ? 1 : -1);
        return true;
    case TKey::Escape:
        return false;
    }
    return false;
}
