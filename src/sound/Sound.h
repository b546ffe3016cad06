// The desktop's standard alert sound.
#pragma once

// Plays the sound theme's "bell" event and returns at once, true when the
// sound started. Returns false, writing nothing anywhere, where no sound
// device or no sound theme is available; the caller then rings the X bell.
bool PlayAlertSound();
