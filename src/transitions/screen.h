// Screen: one named screen of a scene (the card screen, the death screen, ...) as the screen
// manager sees it. The manager shows it with OnStart, hides it with End, and hands it, once at
// registration, the callback through which the screen asks to leave.
//
// Contract for implementers: keep the callback received by onEnd and call it with the name of
// the screen to go to next, or with std::nullopt when the screen has exactly one next screen.
// The callback may throw ScreenManagerException (a name outside the allowed next screens) or
// std::out_of_range (a name that is not registered). Thread: main only.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace ZeltTransitionEngine {

class Screen {
 public:
  // The change request of a screen: the screen to go to, or std::nullopt for its only next.
  using ScreenReadyToChange = std::function<void(const std::optional<std::string>& chosenNext)>;

  virtual ~Screen() = default;

  // Shows the screen; it is the active one from now on.
  virtual void OnStart() = 0;
  // Hands the screen its change callback. Called once, when the screen is registered.
  virtual void onEnd(ScreenReadyToChange action) = 0;
  // Hides the screen; another one is about to start.
  virtual void End() = 0;
};

}  // namespace ZeltTransitionEngine
