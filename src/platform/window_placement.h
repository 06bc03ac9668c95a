// The game window's size and place, kept in the preferences from one launch to the next.
//
// Keys: "windowX", "windowY", "windowWidth", "windowHeight" (window coordinates of the windowed
// frame, kept while full screen so leaving full screen returns there) and "windowFullscreen"
// (0 or 1). A placement is only used when it fits: sizes from kMinSize to kMaxSize, and a window
// whose place no longer lies on any display (a monitor unplugged since) is centred on the first
// display instead, shrunk to it if need be. Thread: main only.
#pragma once

#include <optional>
#include <vector>

#include <SDL.h>

namespace ZeltUtility {
class Preferences;
}

namespace Kelo::Platform {

struct WindowPlacement {
  int x = 0, y = 0;
  int width = 0, height = 0;
  bool fullscreen = false;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

inline constexpr int kMinWindowSize = 120;
inline constexpr int kMaxWindowSize = 16384;

// The stored placement; nullopt when none is stored or its size is out of range.
std::optional<WindowPlacement> LoadWindowPlacement(const ZeltUtility::Preferences& preferences);
// Stores `placement` (Save is the caller's).
void SaveWindowPlacement(ZeltUtility::Preferences& preferences, const WindowPlacement& placement);

// `placement` as it can be shown on `displays` (their usable bounds): unchanged when its
// centre lies on one of them and it fits there; otherwise centred on the display holding its
// centre (the first display when none does), shrunk to fit. Unchanged without displays.
WindowPlacement FitToDisplays(WindowPlacement placement, const std::vector<SDL_Rect>& displays);

}  // namespace Kelo::Platform
