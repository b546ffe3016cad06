// The desktop's colours as this program draws them: the classic grey
// scheme, whatever theme the desktop uses, so the windows look as designed.
#pragma once

#include "Graphics.h"

#include <QColor>
#include <QPalette>

namespace qtforms {

// Fixed colours exactly; system colours through the one table of Palette.cpp.
QColor ToQColor(TColor color);

// Qt's palette built from that table, for the widgets Qt draws itself.
QPalette ClassicPalette();

// The two bevel colours of raised and sunken edges.
QColor ButtonHighlight();
QColor ButtonShadow();

}  // namespace qtforms
