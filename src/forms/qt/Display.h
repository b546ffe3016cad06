// What the program settles before Qt starts: which window system to use,
// whether it can be reached, and how the windows scale on dense screens.
#pragma once

#include <optional>
#include <string>

namespace qtforms {

// Picks the window system: on a Wayland session, XWayland (the xcb
// platform), where placement, raising and activation behave as the windows
// need, unless the user chose a platform in QT_QPA_PLATFORM. Returns why no
// display can be used, in French as the program's other lines, or nothing
// when one can.
std::optional<std::string> PrepareDisplay();

// Lets a screen reader switched on at any moment, while the game runs, find
// its windows. Before the QApplication exists.
void PrepareAccessibility();

// Scales windows by whole factors only, so that bitmap text stays crisp: a
// 2x screen doubles every pixel, 1.25x and 1.5x screens keep exact pixels.
// Before the QApplication exists.
void PrepareHighDpi();

// Sends what Qt has queued for the X server now, without waiting for an
// answer: a window just shown is then mapped while the program goes on.
// Nothing on other window systems.
void FlushToWindowSystem();

}  // namespace qtforms
