// What the scripted player reads of the game to decide its next input: the active scene and
// screen, where objects are on screen, whether the card can be picked up and what it shows
// while dragged, the buttons a player would press next, and the engine's table card and round.
//
// The probe only reads; every input the player gives goes through real SDL events (see
// script_runner.h). Positions are in the 1080 x 1920 portrait frame (origin upper left, y
// down), mapped from screen pixels the way overlay canvases are: the frame scaled to fit the
// screen and centred in it.
//
// The game's screens are found by their components: the card by its CardDragController, the
// die by its DiceRollController, the loading screen's button by LoadingScene, the death
// screen's buttons by RebootLoader and GameoverLoader, the screen graph by
// ScreenManagerBehaviour. A scene without them (the demo scenes) answers "nothing there".
// Thread: main only, between frames.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/cautious_policy.h"
#include "platform/math.h"
#include "script.h"

namespace Kelo::Platform {
class Engine;
class GameObject;
}  // namespace Kelo::Platform

namespace KeloApp {

// Frame pixels <-> screen pixels.
struct FrameMapping {
  float scale = 1;                // screen pixels per frame pixel
  Kelo::Platform::Vec2 offset;    // screen position of the frame's upper-left corner

  Kelo::Platform::Vec2 ToScreen(FramePoint p) const { return {offset.x + p.x * scale, offset.y + p.y * scale}; }
  FramePoint ToFrame(Kelo::Platform::Vec2 s) const { return {(s.x - offset.x) / scale, (s.y - offset.y) / scale}; }
};

struct FrameRect {
  float x = 0, y = 0, w = 0, h = 0;  // upper-left corner and size, frame pixels
  FramePoint centre() const { return {x + w / 2, y + h / 2}; }
};

// The card as the drag controller sees it.
struct CardView {
  bool present = false;    // a card (with a picture) is on screen
  bool touchable = false;  // it may be picked up now
  bool held = false;       // it is being dragged, or is still moving after a release
  FramePoint centre;       // the picture's centre on screen
  FrameRect bounds;        // the picture's bounds on screen
  int activeAnswer = -1;   // the selected corner, -1 for none
  float actualStrength = 0;
  float chooseStrengthThreshold = 0.5f;
  // Corners with an answer that is not blocked, and the response identifier of each.
  std::array<bool, 4> activeCorners{};
  std::array<std::string, 4> responses;
  bool dice = false;
};

class GameProbe {
 public:
  explicit GameProbe(Kelo::Platform::Engine& engine) : engine_(engine) {}

  FrameMapping Mapping() const;

  // The active scene's name (empty before the first load).
  std::string ActiveScene() const;
  // The name of the active screen of the scenes' screen manager; empty without one.
  std::string ActiveScreen() const;

  // The object at `path` (from a root of the active scene, then of the persistent scene),
  // active in its hierarchy; nullptr otherwise.
  Kelo::Platform::GameObject* FindActive(std::string_view path) const;
  // Where an object is on screen: a UI rectangle's rect, a sprite's bounds, else its origin
  // as an empty rectangle.
  FrameRect ScreenRect(const Kelo::Platform::GameObject& object) const;
  // Whether the object can be pressed now: active, and any Selectable on it interactable.
  bool Pressable(const Kelo::Platform::GameObject& object) const;

  CardView Card() const;
  // The buttons a player presses next, when one is shown and interactive: tap to continue on
  // the loading screen, the die's roll button, the death screen's first interactive button.
  std::optional<FramePoint> ContinueButton() const;
  std::optional<FramePoint> DiceButton() const;
  std::optional<FramePoint> DeathButton() const;

  // The engine's table card and round; empty and -1 without a game core.
  std::string TableCard() const;
  int Round() const;
  // The card the screen shows (the view model's card model), else the table card.
  std::string ShownCard() const;
  bool ShownCardIsReboot() const;

  // How safe the engine's predictions for each of `responses` of the table card leave the
  // watched indicators (see game/cautious_policy.h); empty without a game core.
  std::vector<ZeltCardKeloGame::IndicatorSafety> PredictedSafety(
      const std::vector<std::string>& responses);

 private:
  Kelo::Platform::Engine& engine_;
  std::vector<std::string> watched_;  // read once, on the first PredictedSafety
  bool watchedRead_ = false;
};

}  // namespace KeloApp
