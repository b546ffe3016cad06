// The controls a form is made of. Graphic controls (label, shape, picture,
// gauge) are painted by their form; windowed controls (buttons, panels, group
// boxes) have windows of their own and lie above every graphic control.
#pragma once

#include "Graphics.h"
#include "Jpeg.h"
#include "Services.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class TForm;
class TFormBase;
class TWinControl;

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Binds a handler method of a form: Handler(this, &TForm2::B1Click).
template <class F>
TNotifyEvent Handler(F* self, void (F::*method)(TObject*))
{
    return [self, method](TObject* sender) { (self->*method)(sender); };
}

enum class TControlKind { Label, Shape, Image, Gauge, Button, BitBtn, Panel, GroupBox };

class TControl : public TObject {
public:
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    TControlKind Kind() const { return kind_; }
    // Has a window of its own: buttons, panels and group boxes.
    bool IsWindowed() const;
    // A push button, with or without a picture: the one kind of control
    // that takes the focus and is clicked.
    bool IsButton() const;
    const std::string& Name() const { return name_; }
    TForm& Form() const;
    // nullptr when the control lies directly on its form.
    TWinControl* Parent() const { return parent_; }
    // Relative to the parent's client area.
    const TRect& BoundsRect() const { return box_; }
    // The same box in the form's client coordinates.
    TRect FormRect() const;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Visible, on a visible parent (the form's own visibility aside).
    bool Showing() const;

protected:
    TControl(TControlKind kind, TFormBase& form, TWinControl* parent, std::string name, TRect box, bool visible);
    // Tells the form's window that this control must be drawn again.
    void Changed();
    // The form as its controls see it.
    TFormBase& FormBase() const { return form_; }

private:
    TControlKind kind_;
    TFormBase& form_;
    TWinControl* parent_;
    std::string name_;
    TRect box_;
    bool visible_;
};

// A line of text, as large as its caption, from its box's top-left corner.
class TLabel : public TControl {
public:
    struct Props {
        std::string Name;
        TWinControl* Parent = nullptr;
        TRect Box;
        std::string Caption;
        std::optional<TFont> Font;
        bool Transparent = true;
        bool Visible = true;
    };
    TLabel(TFormBase& form, Props props);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    const TFont& Font() const { return font_; }
    void SetFontColor(TColor color);
    bool Transparent() const { return transparent_; }

private:
    std::string caption_;
    TFont font_;
    bool transparent_;
};

// A circle: its diameter is the smaller side of its box, centred in it.
class TShape : public TControl {
public:
    struct Props {
        std::string Name;
        TWinControl* Parent = nullptr;
        TRect Box;
        TColor Brush = clWhite;
        TColor Pen = clBlack;
        bool Visible = true;
    };
    TShape(TFormBase& form, Props props);

    TColor BrushColor() const { return brush_; }
    void SetBrushColor(TColor color);
    TColor PenColor() const { return pen_; }

private:
    TColor brush_;
    TColor pen_;
};

// A picture box holding a JPEG picture. Its header is checked when the form
// is built; the pixels are decoded the first time they are asked for, so
// that windows not yet shown cost nothing at start-up. Without a picture
// the box shows a flat Placeholder colour.
class TImage : public TControl {
public:
    struct Props {
        std::string Name;
        TWinControl* Parent = nullptr;
        TRect Box;
        std::span<const std::uint8_t> Jpeg;
        bool Stretch = true;
        bool Transparent = false;
        TColor Placeholder = clBlack;
        bool Visible = true;
    };
    TImage(TFormBase& form, Props props);

    // nullptr when the box has no picture, or when its data cannot be
    // decoded: that error goes to the application's error box, once.
    const TRgbImage* Picture() const;
    // Frees the decoded pixels, for a window that has made its own copy of
    // them to draw; asked for again, they are decoded again.
    void ReleasePicture() const;
    // The picture's size as its header gives it; 0 x 0 without a picture.
    int PictureWidth() const { return header_.Width; }
    int PictureHeight() const { return header_.Height; }
    // Whether decoded pixels are held now.
    bool HoldsPicture() const { return picture_ != nullptr; }
    bool Stretch() const { return stretch_; }
    bool Transparent() const { return transparent_; }
    TColor Placeholder() const { return placeholder_; }

private:
    std::span<const std::uint8_t> jpeg_;
    TJpegHeader header_;
    mutable std::shared_ptr<const TRgbImage> picture_;
    mutable bool decoded_ = false;
    bool stretch_;
    bool transparent_;
    TColor placeholder_;
};

// A horizontal bar gauge with its value written in its centre.
class TGauge : public TControl {
public:
    struct Props {
        std::string Name;
        TWinControl* Parent = nullptr;
        TRect Box;
        int MinValue = 0;
        int MaxValue = 100;
        int Progress = 0;
        std::optional<TFont> Font;
        TColor ForeColor = clLime;
        TColor BackColor = clWhite;
        bool Visible = true;
    };
    TGauge(TFormBase& form, Props props);

    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    int Progress() const { return progress_; }
    // Clamped to the gauge's range.
    void SetProgress(int value);
    // Whole per cent of the range, as written in the centre.
    int PercentDone() const;
    const TFont& Font() const { return font_; }
    TColor ForeColor() const { return fore_; }
    TColor BackColor() const { return back_; }

private:
    int min_;
    int max_;
    int progress_;
    TFont font_;
    TColor fore_;
    TColor back_;
};

class TWinControl : public TControl {
public:
    // Position among its siblings in the tab order.
    int TabOrder() const { return tabOrder_; }
    // Only buttons take the focus.
    bool TabStop() const { return IsButton(); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    const TFont& Font() const { return font_; }
    const std::vector<TControl*>& Children() const { return children_; }
    // Can take the focus now: a visible, enabled button on visible parents.
    bool CanFocus() const;
    // What a screen reader calls the control: its design's name for it, else
    // its caption without the mnemonic mark.
    std::string AccessibleName() const;

protected:
    TWinControl(TControlKind kind, TFormBase& form, TWinControl* parent, std::string name, TRect box, bool visible,
                const std::optional<TFont>& font, int tabOrder, std::string accessibleName = {});
    virtual std::string CaptionText() const { return {}; }

private:
    friend class TControl;
    friend class TForm;
    TFont font_;
    int tabOrder_;
    bool enabled_ = true;
    std::string accessibleName_;
    std::vector<TControl*> children_;
};

class TButton : public TWinControl {
public:
    struct Props {
        std::string Name;
        TWinControl* Parent = nullptr;
        TRect Box;
        std::string Caption;
        std::optional<TFont> Font;
        // A TBitBtn's picture; a plain button has none.
        std::span<const std::uint8_t> Glyph;
        int TabOrder = -1;  // -1: after its siblings, in creation order
        bool Default = false;
        TNotifyEvent OnClick;
        bool Visible = true;
        std::string AccessibleName;
    };
    TButton(TFormBase& form, Props props);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    bool Default() const { return default_; }
    // The letter after '&' in the caption, upper case; 0 when there is none.
    char Mnemonic() const;
    // Runs the click handler, if any.
    void Click();
    std::string CaptionText() const override { return caption_; }

    TNotifyEvent OnClick;

protected:
    TButton(TControlKind kind, TFormBase& form, Props props);

private:
    std::string caption_;
    bool default_;
};

// The control as a button (see IsButton), or nullptr.
TButton* AsButton(TControl* control);

// A push button showing a picture (a 24-bit BMP whose bottom-left colour is
// transparent), centred on its face.
class TBitBtn : public TButton {
public:
    using Props = TButton::Props;
    TBitBtn(TFormBase& form, Props props);

    std::span<const std::uint8_t> Glyph() const { return glyph_; }

private:
    std::span<const std::uint8_t> glyph_;
};

// A raised panel with its caption centred.
class TPanel : public TWinControl {
public:
    struct Props {
        std::string Name;
        TWinControl* Parent = nullptr;
        TRect Box;
        std::string Caption;
        std::optional<TFont> Font;
        TColor Color = clBtnFace;
        int TabOrder = -1;
        bool Visible = true;
        std::string AccessibleName;
    };
    TPanel(TFormBase& form, Props props);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    TColor Color() const { return color_; }
    std::string CaptionText() const override { return caption_; }

private:
    std::string caption_;
    TColor color_;
};

// A frame with its caption in its top edge, designed as a panel is.
class TGroupBox : public TWinControl {
public:
    using Props = TPanel::Props;
    TGroupBox(TFormBase& form, Props props);

    const std::string& Caption() const { return caption_; }
    TColor Color() const { return color_; }
    std::string CaptionText() const override { return caption_; }

private:
    std::string caption_;
    TColor color_;
};

// The part of a form its controls and timers reach: the font they default
// to, the controls in creation order, the window that draws them and the
// application that adopted the form. TForm is the one kind of it.
class TFormBase : public TObject {
public:
    TFormBase(const TFormBase&) = delete;
    TFormBase& operator=(const TFormBase&) = delete;

    const TFont& Font() const { return font_; }
    // Controls in creation order, which is also the painting order.
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
    IFormPeer* Peer() const { return peer_.get(); }
    // The application that adopted the form; nullptr before it does.
    IFormHost* Host() const { return host_; }

protected:
    explicit TFormBase(TFont font) : font_(std::move(font)) {}
    ~TFormBase() override = default;

    TFont font_;
    std::vector<std::unique_ptr<TControl>> controls_;
    std::unique_ptr<IFormPeer> peer_;
    IFormHost* host_ = nullptr;
};
