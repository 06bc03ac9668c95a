/*
 * Stores the window's frame in the preferences and corrects a frame that the current displays
 * cannot show. Loading judges only the size; the position is left to FitToDisplays, which needs
 * the list of displays.
 */
#include "platform/window_placement.h"

#include <algorithm>

#include "runtime/preferences.h"

namespace Kelo::Platform {

namespace {

constexpr const char* kX = "windowX";
constexpr const char* kY = "windowY";
constexpr const char* kWidth = "windowWidth";
constexpr const char* kHeight = "windowHeight";
constexpr const char* kFullscreen = "windowFullscreen";

bool InRange(int size) { return size >= kMinWindowSize && size <= kMaxWindowSize; }

}  // namespace

std::optional<WindowPlacement> LoadWindowPlacement(const ZeltUtility::Preferences& p) {
  if (!p.HasKey(kWidth) || !p.HasKey(kHeight)) return std::nullopt;
  WindowPlacement placement{p.GetInt(kX), p.GetInt(kY), p.GetInt(kWidth), p.GetInt(kHeight),
                            p.GetInt(kFullscreen) != 0};
  // A zero, negative or oversized stored value is treated as if nothing had been stored.
  if (!InRange(placement.width) || !InRange(placement.height)) return std::nullopt;
  return placement;
}

void SaveWindowPlacement(ZeltUtility::Preferences& p, const WindowPlacement& placement) {
  p.SetInt(kX, placement.x);
  p.SetInt(kY, placement.y);
  p.SetInt(kWidth, placement.width);
  p.SetInt(kHeight, placement.height);
  p.SetInt(kFullscreen, placement.fullscreen ? 1 : 0);
}

WindowPlacement FitToDisplays(WindowPlacement placement, const std::vector<SDL_Rect>& displays) {
  if (displays.empty()) return placement;
  // The centre decides which display owns the window: at x 1900 with width 540 it is 2170, so a
  // display starting at 1920 holds it although the left edge lies outside.
  const SDL_Point centre{placement.x + placement.width / 2, placement.y + placement.height / 2};
  const SDL_Rect* home = &displays.front();
  bool onDisplay = false;
  for (const SDL_Rect& d : displays) {
    if (SDL_PointInRect(&centre, &d)) {
      home = &d;
      onDisplay = true;
      break;
    }
  }
  const bool fits = placement.x >= home->x && placement.y >= home->y &&
                    placement.x + placement.width <= home->x + home->w &&
                    placement.y + placement.height <= home->y + home->h;
  if (onDisplay && fits) return placement;
  // Shrinking comes before centring so that the margins cannot be negative: 1080 x 1920 on a 1920
  // x 1050 display at the origin becomes 1080 x 1050 at (420, 0).
  placement.width = std::min(placement.width, home->w);
  placement.height = std::min(placement.height, home->h);
  placement.x = home->x + (home->w - placement.width) / 2;
  placement.y = home->y + (home->h - placement.height) / 2;
  return placement;
}

}  // namespace Kelo::Platform
