// The font files carried in the executable (fonts/ of the source tree; their
// licences lie next to them there).
#pragma once

#include <cstdint>
#include <span>

namespace fonts {
std::span<const std::uint8_t> MsSansSerif();            // bitmap UI face, strikes 13, 16, 20 px
std::span<const std::uint8_t> LiberationSansRegular();  // outline stand-in for the larger sizes
std::span<const std::uint8_t> LiberationSansBold();
std::span<const std::uint8_t> YanoneKaffeesatzBold();  // the splash title
}  // namespace fonts
