// The progress screens' accent colours (content/scenes/STYLE.md): lamp for what is fresh or lit,
// mist for what is past or not yet found.
#pragma once

#include "platform/math.h"

namespace ZeltViewGraphics {

inline constexpr Kelo::Platform::Color kLamp{0xFF / 255.f, 0xAE / 255.f, 0x3E / 255.f, 1};
inline constexpr Kelo::Platform::Color kMist{0xA9 / 255.f, 0xB4 / 255.f, 0xC8 / 255.f, 1};

}  // namespace ZeltViewGraphics
