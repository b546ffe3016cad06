// The program's faces, carried in the executable so that every machine
// draws the same glyphs: the classic bitmap UI face, an outline stand-in for
// the sizes the bitmap face lacks, and a heavy condensed face for the splash
// title.
#pragma once

#include "Graphics.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <string>

class QPainter;

namespace qtforms {

// Registers the embedded faces with Qt; needs a QGuiApplication. Safe to
// call more than once. Registering is the first use of the system's font
// configuration, which reads all of it, so it waits until text is first
// measured or drawn, or until the first window has been sent to the window
// system: measuring and drawing here call it, and so must any other place
// that lets Qt lay out text in these faces.
void LoadEmbeddedFonts();

// A form font as drawn: the Qt font, and whether bold is drawn by striking
// the text a second time one pixel to the right (bitmap faces have no bold).
struct DrawFont {
    QFont font;
    bool overstrike = false;
};
DrawFont ToDrawFont(const TFont& font);

// The font Qt's own widgets get (buttons, message boxes): the plain UI face.
QFont DefaultUiFont();

// Text of the forms is UTF-8.
inline QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Draws `text` in `rect` with Qt's alignment `flags`, in the painter's pen;
// '&' marks a mnemonic, shown underlined.
void DrawText(QPainter& painter, const QRect& rect, int flags, const QString& text, const DrawFont& font);
// The size `text` takes, overstrike included.
QSize TextSize(const QString& text, const DrawFont& font);

}  // namespace qtforms
