// A window's controls as a table of data, in creation order, checked
// against the form that the program builds.
#pragma once

#include "Form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct LayoutRow {
    std::string name;
    TControlKind kind;
    std::string parent;  // "" for the form itself
    TRect box;           // relative to the parent
    std::string caption;
    TFont font;        // for the controls that show text
    TColor color = 0;  // shape fill, panel and group box background, gauge bar
    bool visible = true;
    int tabOrder = -1;  // windowed controls
    bool isDefault = false;
    bool transparent = false;  // pictures
    TPoint picture;            // a picture's own size; 0 x 0 for none
    bool glyph = false;        // bitmap buttons
};

inline const char* KindName(TControlKind kind)
{
    static const char* const names[] = {"label", "shape", "image", "gauge", "button", "bitbtn", "panel", "groupbox"};
    return names[static_cast<int>(kind)];
}

inline void CheckControl(const TControl& control, const LayoutRow& row)
{
    SCOPED_TRACE(row.name);
    EXPECT_EQ(control.Name(), row.name);
    ASSERT_EQ(KindName(control.Kind()), std::string(KindName(row.kind)));
    EXPECT_EQ(control.Parent() ? control.Parent()->Name() : std::string(), row.parent);
    EXPECT_EQ(control.BoundsRect(), row.box);
    EXPECT_EQ(control.Visible(), row.visible);
    switch (control.Kind()) {
    case TControlKind::Label: {
        const auto& label = static_cast<const TLabel&>(control);
        EXPECT_EQ(label.Caption(), row.caption);
        EXPECT_EQ(label.Font(), row.font);
        EXPECT_TRUE(label.Transparent());
        break;
    }
    case TControlKind::Shape:
        EXPECT_EQ(static_cast<const TShape&>(control).BrushColor(), row.color);
        EXPECT_EQ(static_cast<const TShape&>(control).PenColor(), clBlack);
        break;
    case TControlKind::Image:
        EXPECT_TRUE(static_cast<const TImage&>(control).Stretch());
        EXPECT_EQ(static_cast<const TImage&>(control).Transparent(), row.transparent);
        if (const TRgbImage* picture = static_cast<const TImage&>(control).Picture()) {
            EXPECT_EQ((TPoint{picture->Width, picture->Height}), row.picture);
        } else {
            EXPECT_EQ(TPoint{}, row.picture) << "no picture";
        }
        break;
    case TControlKind::Gauge: {
        const auto& gauge = static_cast<const TGauge&>(control);
        EXPECT_EQ(gauge.ForeColor(), row.color);
        EXPECT_EQ(gauge.BackColor(), clWhite);
        EXPECT_EQ(gauge.Font(), row.font);
        EXPECT_EQ(gauge.MinValue(), 0);
        EXPECT_EQ(gauge.MaxValue(), 100);
        EXPECT_EQ(gauge.Progress(), 0);
        break;
    }
    case TControlKind::Button:
    case TControlKind::BitBtn: {
        const auto& button = static_cast<const TButton&>(control);
        EXPECT_EQ(button.Caption(), row.caption);
        EXPECT_EQ(button.Font(), row.font);
        EXPECT_EQ(button.TabOrder(), row.tabOrder);
        EXPECT_EQ(button.Default(), row.isDefault);
        EXPECT_TRUE(static_cast<bool>(button.OnClick)) << "every button has a click handler";
        if (control.Kind() == TControlKind::BitBtn) {
            const auto glyph = static_cast<const TBitBtn&>(control).Glyph();
            EXPECT_EQ(glyph.size() > 2 && glyph[0] == 'B' && glyph[1] == 'M', row.glyph) << "a BMP file";
        }
        break;
    }
    case TControlKind::Panel: {
        const auto& panel = static_cast<const TPanel&>(control);
        EXPECT_EQ(panel.Caption(), row.caption);
        EXPECT_EQ(panel.Font(), row.font);
        EXPECT_EQ(panel.Color(), row.color);
        EXPECT_EQ(panel.TabOrder(), row.tabOrder);
        break;
    }
    case TControlKind::GroupBox: {
        const auto& box = static_cast<const TGroupBox&>(control);
        EXPECT_EQ(box.Caption(), row.caption);
        EXPECT_EQ(box.Font(), row.font);
        EXPECT_EQ(box.Color(), row.color);
        EXPECT_EQ(box.TabOrder(), row.tabOrder);
        break;
    }
    }
}

// Every control of the form, in creation (and painting) order, is the row
// of the same rank, and there is no other.
inline void CheckLayout(const TForm& form, const std::vector<LayoutRow>& rows)
{
    ASSERT_EQ(form.Controls().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        CheckControl(*form.Controls()[i], rows[i]);
}
