// Game time: advanced once per frame by the app loop (by the measured frame time on a display,
// by a fixed step when headless or under test). Thread: main only.
#pragma once

#include <cstdint>

namespace Kelo::Platform {

struct Clock {
  double timeMs = 0;        // game time at the current frame
  double deltaMs = 0;       // game time elapsed since the previous frame
  std::uint64_t frame = 0;  // frames run so far; 1 during the first frame

  double time() const { return timeMs / 1000.0; }        // seconds
  double deltaTime() const { return deltaMs / 1000.0; }  // seconds

  // Expects deltaMs >= 0.
  void Advance(double stepMs) {
    deltaMs = stepMs;
    timeMs += stepMs;
    ++frame;
  }
};

}  // namespace Kelo::Platform
