// Colours, rectangles and fonts as the forms describe them.
#pragma once

#include <cstdint>
#include <string>

// $00BBGGRR for fixed colours. System colours have the top bit set and name
// an entry of the desktop's palette; they never equal a fixed colour.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clLime = 0x0000FF00;
constexpr TColor clYellow = 0x0000FFFF;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clWhite = 0x00FFFFFF;

constexpr TColor SystemColorFlag = 0x80000000;
constexpr TColor clActiveCaption = SystemColorFlag | 2;
constexpr TColor clWindow = SystemColorFlag | 5;
constexpr TColor clWindowText = SystemColorFlag | 8;
constexpr TColor clBtnFace = SystemColorFlag | 15;
constexpr TColor clBtnShadow = SystemColorFlag | 16;
constexpr TColor clBtnText = SystemColorFlag | 18;
constexpr TColor clInactiveCaptionText = SystemColorFlag | 19;
constexpr TColor clBtnHighlight = SystemColorFlag | 20;

constexpr bool IsSystemColor(TColor c)
{
    return (c & SystemColorFlag) != 0;
}
constexpr std::uint8_t RedOf(TColor c)
{
    return c & 0xFF;
}
constexpr std::uint8_t GreenOf(TColor c)
{
    return (c >> 8) & 0xFF;
}
constexpr std::uint8_t BlueOf(TColor c)
{
    return (c >> 16) & 0xFF;
}

struct TRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Where a box of the given outer size stands when centred in `area`: halves
// rounded down, and never left of or above the area.
constexpr TPoint CentredIn(const TRect& area, int width, int height)
{
    const int left = (area.Width - width) / 2;
    const int top = (area.Height - height) / 2;
    return {area.Left + (left < 0 ? 0 : left), area.Top + (top < 0 ? 0 : top)};
}

// Height is the design's character height in pixels at 96 dpi (11 for the
// usual 8-point text).
struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = 11;
    bool Bold = false;
    TColor Color = clWindowText;
    friend bool operator==(const TFont&, const TFont&) = default;
};
