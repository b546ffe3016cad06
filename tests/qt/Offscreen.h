// Before the QApplication of a test: the offscreen platform unless one was
// chosen, and silence for the warning it gives on every raise(), which it
// cannot do.
#pragma once

void PrepareOffscreen();
