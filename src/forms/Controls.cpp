/*
 * Holds the state of the controls placed on a form: position, visibility, caption, colours, font
 * and tab order. Setters ignore a value equal to the current one; otherwise they store it and call
 * Changed, which counts the change with the host and notifies the form's peer. Parent links drive
 * the rest: a control's place, its showing state, its ability to take focus and its default font
 * all depend on the controls around it. Pictures are decoded on first use and can be released and
 * decoded again.
 */
#include "Controls.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <exception>

TControl::TControl(TControlKind kind, TFormBase& form, TWinControl* parent, std::string name, TRect box, bool visible)
    : kind_(kind), form_(form), parent_(parent), name_(std::move(name)), box_(box), visible_(visible)
{
    // The parent keeps a plain pointer in creation order; it does not own the child.
    if (parent_)
        parent_->children_.push_back(this);
}

bool TControl::IsWindowed() const
{
    // Without a default case, a compiler can warn when a new kind is not classified here. The
    // return after the switch covers values outside the enumeration.
    switch (kind_) {
    case TControlKind::Label:
    case TControlKind::Shape:
    case TControlKind::Image:
    case TControlKind::Gauge:
        return false;
    case TControlKind::Button:
    case TControlKind::BitBtn:
    case TControlKind::Panel:
    case TControlKind::GroupBox:
        return true;
    }
    return false;
}

bool TControl::IsButton() const
{
    // AsButton casts to TButton on the strength of this answer, so a kind listed here must belong
    // to a class derived from TButton.
    return kind_ == TControlKind::Button || kind_ == TControlKind::BitBtn;
}

TRect TControl::FormRect() const
{
    // Boxes are relative to the parent, so the offsets of all ancestors are added up: a box at 8,
    // 16 in a panel at 100, 50 ends at 108, 66. Width and height are kept.
    TRect r = box_;
    for (const TWinControl* p = parent_; p; p = p->Parent()) {
        r.Left += p->BoundsRect().Left;
        r.Top += p->BoundsRect().Top;
    }
    return r;
}

void TControl::SetVisible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    Changed();
}

bool TControl::Showing() const
{
    // One hidden ancestor is enough to hide the control. The form's own visibility is not
    // considered.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible())
            return false;
    return true;
}

void TControl::Changed()
{
    // Either may be absent: a form has no host while its constructor runs, and its peer is taken
    // away before it is destroyed.
    if (IFormHost* host = form_.Host())
        host->NoteChange();
    if (IFormPeer* peer = form_.Peer())
        peer->ControlChanged(*this);
}

// The font a control gets when its design gives none: its parent's.
static TFont FontOrParent(const std::optional<TFont>& font, const TFormBase& form, const TWinControl* parent)
{
    // Resolved once, at construction, and returned by value: a later change to the parent's font
    // does not reach the child.
    if (font)
        return *font;
    return parent ? parent->Font() : form.Font();
}

TLabel::TLabel(TFormBase& form, Props p)
    : TControl(TControlKind::Label, form, p.Parent, std::move(p.Name), p.Box, p.Visible),
      caption_(std::move(p.Caption)), font_(FontOrParent(p.Font, form, p.Parent)), transparent_(p.Transparent)
{
}

void TLabel::SetCaption(std::string caption)
{
    if (caption_ == caption)
        return;
    caption_ = std::move(caption);
    Changed();
}

void TLabel::SetFontColor(TColor color)
{
    if (font_.Color == color)
        return;
    font_.Color = color;
    Changed();
}

TShape::TShape(TFormBase& form, Props p)
    : TControl(TControlKind::Shape, form, p.Parent, std::move(p.Name), p.Box, p.Visible), brush_(p.Brush), pen_(p.Pen)
{
}

void TShape::SetBrushColor(TColor color)
{
    if (brush_ == color)
        return;
    brush_ = color;
    Changed();
}

TImage::TImage(TFormBase& form, Props p)
    : TControl(TControlKind::Image, form, p.Parent, std::move(p.Name), p.Box, p.Visible), stretch_(p.Stretch),
      transparent_(p.Transparent), placeholder_(p.Placeholder)
{
    // An image without data stays empty, and Picture() then returns null without reporting an
    // error.
    if (p.Jpeg.empty())
        return;
    // Only the header is read at construction; the costly decoding waits until Picture() is
    // called.
    header_ = ReadJpegHeader(p.Jpeg);
    jpeg_ = p.Jpeg;
}

const TRgbImage* TImage::Picture() const
{
    // The returned pointer is null when there is no picture or decoding failed, and callers must
    // not keep it past ReleasePicture, which drops this object's hold on the pixels.
    if (!decoded_ && !jpeg_.empty()) {
        // Set before the attempt, so a broken picture is tried once and its error is not shown
        // again at each repaint.
        decoded_ = true;
        try {
            picture_ = std::make_shared<const TRgbImage>(DecodeJpeg(jpeg_));
        } catch (const std::exception& e) {
            // Asked for while painting, outside any handler: report it
            // there and show the placeholder.
            if (IFormHost* host = FormBase().Host())
                host->ShowException(e.what());
        }
    }
    return picture_.get();
}

void TImage::ReleasePicture() const
{
    // A picture that failed to decode stays failed: its error is shown once.
    if (!picture_)
        return;
    picture_.reset();
    // Lets the next Picture() call decode again from the JPEG data, which is kept.
    decoded_ = false;
}

// The maximum is raised to at least one above the minimum, so the range is never empty and
// PercentDone never divides by zero. A design with 5 and 5 becomes 5 to 6, and the starting
// progress is clamped into that range.
TGauge::TGauge(TFormBase& form, Props p)
    : TControl(TControlKind::Gauge, form, p.Parent, std::move(p.Name), p.Box, p.Visible), min_(p.MinValue),
      max_(std::max(p.MaxValue, p.MinValue + 1)), progress_(std::clamp(p.Progress, min_, max_)),
      font_(FontOrParent(p.Font, form, p.Parent)), fore_(p.ForeColor), back_(p.BackColor)
{
}

void TGauge::SetProgress(int value)
{
    // Clamped before the comparison, so a value beyond the end causes no repaint when the gauge is
    // already full.
    value = std::clamp(value, min_, max_);
    if (progress_ == value)
        return;
    progress_ = value;
    Changed();
}

int TGauge::PercentDone() const
{
    // Multiplied in 64 bits, since a large range times 100 could overflow an int. The division
    // truncates: 2 on a range of 0 to 3 gives 66, and 100 appears only at the maximum.
    return static_cast<int>((static_cast<long long>(progress_ - min_) * 100) / (max_ - min_));
}

TWinControl::TWinControl(TControlKind kind, TFormBase& form, TWinControl* parent, std::string name, TRect box,
                         bool visible, const std::optional<TFont>& font, int tabOrder, std::string accessibleName)
    : TControl(kind, form, parent, std::move(name), box, visible), font_(FontOrParent(font, form, parent)),
      tabOrder_(tabOrder), accessibleName_(std::move(accessibleName))
{
    // A negative order means the design gave none. With two windowed siblings already on the form
    // under the same parent, the new control gets 2; labels and other unwindowed controls are not
    // counted.
    if (tabOrder_ < 0) {
        // After its windowed siblings, in creation order.
        int siblings = 0;
        for (const auto& c : form.Controls())
            if (c->IsWindowed() && c->Parent() == parent)
                ++siblings;
        tabOrder_ = siblings;
    }
}

void TWinControl::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    Changed();
}

bool TWinControl::CanFocus() const
{
    if (!TabStop() || !Showing())
        return false;
    // Starts with the control itself and climbs: a button inside a disabled panel cannot take the
    // focus even though its own flag is still set.
    for (const TWinControl* c = this; c; c = c->Parent())
        if (!c->Enabled())
            return false;
    return true;
}

std::string TWinControl::AccessibleName() const
{
    if (!accessibleName_.empty())
        return accessibleName_;
    std::string text;
    const std::string caption = CaptionText();
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // Drops the marker and keeps the character after it: "&Oui" reads "Oui", and "&&" reads
        // "&". An "&" at the very end has nothing to mark and is kept.
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    return text;
}

TButton::TButton(TFormBase& form, Props p) : TButton(TControlKind::Button, form, std::move(p)) {}

TButton::TButton(TControlKind kind, TFormBase& form, Props p)
    : TWinControl(kind, form, p.Parent, std::move(p.Name), p.Box, p.Visible, p.Font, p.TabOrder,
                  std::move(p.AccessibleName)),
      OnClick(std::move(p.OnClick)), caption_(std::move(p.Caption)), default_(p.Default)
{
}

void TButton::SetCaption(std::string caption)
{
    if (caption_ == caption)
        return;
    caption_ = std::move(caption);
    Changed();
}

char TButton::Mnemonic() const
{
    // Stops one short of the end, so the character after "&" always exists and an empty caption is
    // never indexed.
    for (std::size_t i = 0; i + 1 < caption_.size(); ++i) {
        if (caption_[i] != '&')
            continue;
        // A doubled "&" is a literal one; both are skipped, so "A && &b" yields 'B'.
        if (caption_[i + 1] == '&') {
            ++i;
            continue;
        }
        // The cast to unsigned char is required: toupper is undefined for negative values, which
        // bytes of accented UTF-8 letters can be where char is signed.
        return static_cast<char>(std::toupper(static_cast<unsigned char>(caption_[i + 1])));
    }
    return 0;
}

void TButton::Click()
{
    if (OnClick)
        OnClick(this);
}

TButton* AsButton(TControl* control)
{
    // Accepts null and answers null for it, as for a control that is not a button, so callers can
    // pass a lookup's result directly.
    return control && control->IsButton() ? static_cast<TButton*>(control) : nullptr;
}

// The properties are copied rather than moved to the base, because the glyph is still read from
// them afterwards.
TBitBtn::TBitBtn(TFormBase& form, Props p) : TButton(TControlKind::BitBtn, form, p), glyph_(p.Glyph) {}

TPanel::TPanel(TFormBase& form, Props p)
    : TWinControl(TControlKind::Panel, form, p.Parent, std::move(p.Name), p.Box, p.Visible, p.Font, p.TabOrder,
                  std::move(p.AccessibleName)),
      caption_(std::move(p.Caption)), color_(p.Color)
{
}

void TPanel::SetCaption(std::string caption)
{
    // An equal caption returns early, which spares the peer a needless notification.
    if (caption_ == caption)
        return;
    caption_ = std::move(caption);
    Changed();
}

// A container like TPanel: it takes the parent's font when none is given, and passes its own on to
// the controls built inside it.
TGroupBox::TGroupBox(TFormBase& form, Props p)
    : TWinControl(TControlKind::GroupBox, form, p.Parent, std::move(p.Name), p.Box, p.Visible, p.Font, p.TabOrder,
                  std::move(p.AccessibleName)),
      caption_(std::move(p.Caption)), color_(p.Color)
{
}
