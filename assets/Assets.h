// The program's built-in pictures, icons and glyph: the complete files,
// carried in the executable and never read from disk.
#pragma once

#include <cstdint>
#include <span>

namespace assets {
std::span<const std::uint8_t> SplashJpg();       // splash window background, 446 x 500
std::span<const std::uint8_t> BoardJpg();        // board window background, 640 x 480
std::span<const std::uint8_t> StandJpg();        // contact window, left picture, 380 x 308
std::span<const std::uint8_t> WolfJpg();         // contact window, right picture, 250 x 351
std::span<const std::uint8_t> ApplicationIco();  // every window but the splash, 32 x 32, 16 colours
std::span<const std::uint8_t> SplashIco();       // splash window, 32 x 32, 256 colours
std::span<const std::uint8_t> ArrowBmp();        // column button glyph, 20 x 36, 24 bits
}  // namespace assets
