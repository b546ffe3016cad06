/*
 * Translates the forms layer's colour values into Qt colours and builds a Qt palette from them.
 * ToQColor sends system colours through a table lookup and splits the rest into channels, and the
 * bevel and palette functions go through it, so a changed table entry reaches them all.
 */
#include "Palette.h"

#include <array>

namespace qtforms {
namespace {

struct SystemColor {
    TColor color;
    QRgb rgb;
};

// The classic desktop scheme. A system colour missing here draws as the
// button face.
constexpr std::array<SystemColor, 8> SystemColors{{
    {clActiveCaption, 0x0A246A},
    {clWindow, 0xFFFFFF},
    {clWindowText, 0x000000},
    {clBtnFace, 0xD4D0C8},
    {clBtnShadow, 0x808080},
    {clBtnText, 0x000000},
    {clInactiveCaptionText, 0xD4D0C8},
    {clBtnHighlight, 0xFFFFFF},
}};

QRgb SystemRgb(TColor color)
{
    for (const SystemColor& entry : SystemColors)
        if (entry.color == color)
            return entry.rgb;
    return 0xD4D0C8;
}

}  // namespace

QColor ToQColor(TColor color)
{
    // The table's values have a zero alpha byte; fromRgb ignores it and gives an opaque colour.
    if (IsSystemColor(color))
        return QColor::fromRgb(SystemRgb(color));
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

QColor ButtonHighlight()
{
    return ToQColor(clBtnHighlight);
}

QColor ButtonShadow()
{
    return ToQColor(clBtnShadow);
}

QPalette ClassicPalette()
{
    const QColor face = ToQColor(clBtnFace);
    const QColor text = ToQColor(clWindowText);
    QPalette palette(text, face, ButtonHighlight(), QColor(0x404040), ButtonShadow(), text, ToQColor(clWindow));
    palette.setColor(QPalette::ButtonText, ToQColor(clBtnText));
    palette.setColor(QPalette::Highlight, ToQColor(clActiveCaption));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // Must follow the setColor without a group above, which writes ButtonText for every group and
    // would undo this.
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, ButtonShadow());
    palette.setColor(QPalette::Disabled, QPalette::WindowText, ButtonShadow());
    palette.setColor(QPalette::Disabled, QPalette::Text, ButtonShadow());
    return palette;
}

}  // namespace qtforms
