#include "Palette.h"

#include <array>

namespace qtforms {
namespace {

struct SystemColor {
    TColor color;
    QRgb rgb;
};

// The classic desktop scheme. Entries are looked up by the forms' system
// colour values; an index missing here draws as the button face.
constexpr std::array<SystemColor, 8> SystemColors{{
    {clActiveCaption, 0x0A246A},
    {clBtnFace, 0xD4D0C8},
    {clWindowText, 0x000000},
    {clInactiveCaptionText, 0xD4D0C8},
    {SystemColorFlag | 5, 0xFFFFFF},   // window background
    {SystemColorFlag | 16, 0x808080},  // button shadow
    {SystemColorFlag | 18, 0x000000},  // button text
    {SystemColorFlag | 20, 0xFFFFFF},  // button highlight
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
    if (IsSystemColor(color))
        return QColor::fromRgb(SystemRgb(color));
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

QColor ButtonHighlight()
{
    return QColor::fromRgb(SystemRgb(SystemColorFlag | 20));
}

QColor ButtonShadow()
{
    return QColor::fromRgb(SystemRgb(SystemColorFlag | 16));
}

QPalette ClassicPalette()
{
    const QColor face = ToQColor(clBtnFace);
    const QColor text = ToQColor(clWindowText);
    QPalette palette(text, face, ButtonHighlight(), QColor(0x404040), ButtonShadow(), text,
                     QColor::fromRgb(SystemRgb(SystemColorFlag | 5)));
    palette.setColor(QPalette::ButtonText, QColor::fromRgb(SystemRgb(SystemColorFlag | 18)));
    palette.setColor(QPalette::Highlight, ToQColor(clActiveCaption));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, ButtonShadow());
    palette.setColor(QPalette::Disabled, QPalette::WindowText, ButtonShadow());
    palette.setColor(QPalette::Disabled, QPalette::Text, ButtonShadow());
    return palette;
}

}  // namespace qtforms
