// The back key of both scenes. An open panel that the back key closes takes it first
// (ButtonKeys, platform/button_keys.h); otherwise, on a phone the back key quits the game, and on
// the desktop it does nothing, since Escape there is no way out of an app window and a player
// who presses it by habit must not lose the window (the window's close button quits instead).
#pragma once

namespace Kelo::Platform {
class Engine;
}

namespace ZeltViewGraphics {

// True on phone builds, where the back key quits.
#if defined(__ANDROID__)
inline constexpr bool kBackKeyQuits = true;
#else
inline constexpr bool kBackKeyQuits = false;
#endif

// Called every frame: quits when the back key went down this frame, `quits` holds and no shown
// panel handles the back key (nor took it this frame, whichever of the two updates first).
void CheckBackKey(Kelo::Platform::Engine& engine, bool quits = kBackKeyQuits);

}  // namespace ZeltViewGraphics
