// Our colours as SDL's bytes.
#pragma once

#include <SDL.h>

#include <cmath>

#include "platform/math.h"

namespace Kelo::Platform {

// `c` with each channel clamped to [0, 1] and rounded to the nearest byte.
inline SDL_Color ToBytes(Color c) {
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace Kelo::Platform
