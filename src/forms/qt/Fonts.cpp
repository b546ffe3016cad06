#include "Fonts.h"

#include "EmbeddedFonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QtEndian>

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace qtforms {
namespace {

constexpr const char* UiFamily = "MS Sans Serif";
constexpr const char* OutlineFamily = "Liberation Sans";
constexpr const char* TitleFamily = "Yanone Kaffeesatz";

// How each design size is drawn. A design height is the character height
// at 96 dpi; the bitmap face's strikes are 13, 16 and 20 pixels high, with
// 11, 13 and 16 pixel characters. The larger sizes have no strike: their
// outline sizes were chosen against the boxes the texts were laid out in.
struct FaceRule {
    std::string_view name;
    int height;
    const char* family;
    int pixelSize;
};
constexpr std::array<FaceRule, 7> FaceRules{{
    {"MS Sans Serif", 11, UiFamily, 13},
    {"MS Sans Serif", 13, UiFamily, 16},
    {"MS Sans Serif", 16, UiFamily, 20},
    {"MS Sans Serif", 19, OutlineFamily, 20},   // bold "00:00:00": 80 px for a 79-px box
    {"MS Sans Serif", 21, OutlineFamily, 19},   // "Félicitations !": 111 px for a 108-px box
    {"MS Sans Serif", 32, OutlineFamily, 32},   // "=": 19 x 36 for a 19 x 37 box
    {"Haettenschweiler", 27, TitleFamily, 34},  // this face's small em: same cap height
}};

QByteArray Bytes(std::span<const std::uint8_t> data)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

// Qt registers only the first strike of a bitmap-only face. A copy whose
// strike table lists strike `k` first registers that size too; the strike
// records hold offsets from the table's start, so swapping them is safe.
QByteArray WithStrikeFirst(QByteArray font, int k)
{
    const auto size = static_cast<std::size_t>(font.size());
    if (size < 12)
        return {};
    auto* base = reinterpret_cast<uchar*>(font.data());
    const std::size_t tables = qFromBigEndian<quint16>(base + 4);
    for (std::size_t i = 0; i < tables && 12 + 16 * (i + 1) <= size; ++i) {
        const uchar* entry = base + 12 + 16 * i;
        if (std::memcmp(entry, "EBLC", 4) != 0)
            continue;
        const std::size_t offset = qFromBigEndian<quint32>(entry + 8);
        constexpr std::size_t RecordSize = 48;
        if (offset + 8 > size || qFromBigEndian<quint32>(base + offset + 4) <= static_cast<quint32>(k) ||
            offset + 8 + RecordSize * (k + 1) > size)
            return {};
        uchar* first = base + offset + 8;
        std::array<uchar, RecordSize> swap;
        std::memcpy(swap.data(), first, RecordSize);
        std::memcpy(first, first + RecordSize * k, RecordSize);
        std::memcpy(first + RecordSize * k, swap.data(), RecordSize);
        return font;
    }
    return {};
}

void Register(const QByteArray& data)
{
    if (!data.isEmpty())
        QFontDatabase::addApplicationFontFromData(data);
}

// The outline face draws the board's clock, two dialog texts and scaled
// screens, none of them on the splash window: it is registered when first
// asked for, not while the user waits for the splash window.
void LoadOutlineFace()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    Register(Bytes(fonts::LiberationSansRegular()));
    Register(Bytes(fonts::LiberationSansBold()));
}

}  // namespace

void LoadEmbeddedFonts()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    const QByteArray ui = Bytes(fonts::MsSansSerif());
    Register(ui);
    Register(WithStrikeFirst(QByteArray(ui.constData(), ui.size()), 1));
    Register(WithStrikeFirst(QByteArray(ui.constData(), ui.size()), 2));
    Register(Bytes(fonts::YanoneKaffeesatzBold()));
}

DrawFont ToDrawFont(const TFont& font)
{
    const FaceRule* rule = nullptr;
    for (const FaceRule& r : FaceRules)
        if (r.name == font.Name && r.height == font.Height)
            rule = &r;
    QFont qfont;
    if (rule) {
        qfont = QFont(rule->family);
        qfont.setPixelSize(rule->pixelSize);
    } else if (font.Height <= 17) {
        // Nearest strike of the UI face.
        qfont = QFont(UiFamily);
        qfont.setPixelSize(font.Height <= 12 ? 13 : font.Height <= 14 ? 16 : 20);
    } else {
        qfont = QFont(OutlineFamily);
        qfont.setPixelSize(font.Height);
    }
    // A bitmap face has no glyphs for a scaled screen: Qt would draw the
    // 1x glyphs at 2x spacing. There the outline stand-in takes its place,
    // at the design's character height, as crisp as the screen allows.
    if (qfont.family() == UiFamily && qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
        qfont = QFont(OutlineFamily);
        qfont.setPixelSize(font.Height);
    }
    if (qfont.family() == OutlineFamily)
        LoadOutlineFace();
    const bool bitmap = qfont.family() == UiFamily;
    qfont.setBold(font.Bold && !bitmap);
    // The classic synthetic bold of a bitmap face: every character one
    // pixel wider, drawn twice. "Le segment est plein !" is then 126 pixels,
    // the width of its label in the layout.
    if (font.Bold && bitmap)
        qfont.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    qfont.setStyleStrategy(QFont::PreferMatch);
    return DrawFont{qfont, font.Bold && bitmap};
}

QFont DefaultUiFont()
{
    return ToDrawFont(TFont{}).font;
}

void DrawText(QPainter& painter, const QRect& rect, int flags, const QString& text, const DrawFont& font)
{
    LoadEmbeddedFonts();
    painter.setFont(font.font);
    painter.drawText(rect, flags | Qt::TextShowMnemonic, text);
    if (font.overstrike)
        painter.drawText(rect.translated(1, 0), flags | Qt::TextShowMnemonic, text);
}

QSize TextSize(const QString& text, const DrawFont& font)
{
    LoadEmbeddedFonts();
    const QFontMetrics metrics(font.font);
    QSize size = metrics.size(Qt::TextShowMnemonic | Qt::TextSingleLine, text);
    if (font.overstrike)
        size.rwidth() += 1;
    return size;
}

}  // namespace qtforms
