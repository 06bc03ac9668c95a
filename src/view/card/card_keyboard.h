// CardKeyboard: the card answered without a pointer, for players at a desktop without a touch
// screen: keys and a game controller hold, tilt, confirm and send back the card through the
// card swipe's own pick-up, move and release (CardDragController's key entry points), so the
// beacon, the response text, the board's preview and every rule of a release are the drag's.
//
//   arrow keys, D-pad   tilt towards a side: left/right choose the side, up/down the top or
//                       bottom; from rest a side alone means its upper corner (cards with two
//                       responses answer at the upper corners)
//   1 2 3 4             tilt towards corner 0 1 2 3 (upper left, upper right, lower right,
//                       lower left), the number row or the keypad
//   Enter, Space, A     let go: a full tilt confirms (once the card has reached it, when the
//                       key comes during the tilt)
//   Escape, B           send the card back without answering
//   left stick          tilts the card as far as it is pushed; back to rest sends the card
//                       back unless A came first; after a release the stick must come back to
//                       rest before it picks up the next card
// The card moves at keySpeed world units per second of game time (below the swipe speed, so a
// key's release is always a slow one: confirmed by the pull, never flung), and stands still
// while the game clock is paused. The card takes no key while a panel is open over it
// (KeyTargets::ReachesBeneath): it holds still, and a key that closed a panel does not reach it.
//
// Scene settings: "cardDragController" (path; default: the one on this object), "keySpeed"
// (110). Thread: main only.
#pragma once

#include <cstdint>

#include <SDL.h>

#include "platform/component.h"
#include "platform/key_targets.h"
#include "platform/math.h"
#include "platform/object.h"

namespace Kelo::Platform {
class Settings;
}

namespace ZeltViewGraphics {

class CardDragController;

class CardKeyboard : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Ref<CardDragController> cardDragController;
  float keySpeed = 110;
  // How far the stick pushed fully along an axis moves the card, as a multiple of the reach of
  // a corner (the card's own clamp stops it first).
  static constexpr float kStickReach = 1.4f;
  static constexpr float kStickPickUp = 0.5f;  // stick length that picks the card up
  static constexpr float kStickRest = 0.25f;   // stick length below which it is at rest

  // The commands, as the keys and buttons give them (public for the scripted player's tests).
  void Aim(int horizontal, int vertical);  // -1, 0 (unchanged) or +1 on each axis; +1 is up
  void AimCorner(int corner);
  void Confirm();
  void Cancel();

  // The displacement the card is moving to; (0, 0) when not held by the keys.
  Kelo::Platform::Vec2 target() const { return target_; }

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Awake() override;
  void Update() override;

 private:
  bool Hold();
  // The confirm key confirms, the back key sends back, unless a panel took it (key_targets.h).
  void KeyOfRole(Kelo::Platform::KeyRole role);
  void HandleKey(SDL_Keycode key);
  void HandleButton(int button);
  void FollowStick(Kelo::Platform::Vec2 stick);
  void Advance(float seconds);
  void Reset();

  int horizontal_ = -1, vertical_ = 1;
  Kelo::Platform::Vec2 target_;
  bool confirmPending_ = false;
  bool stickHolding_ = false;
  bool stickArmed_ = true;
  std::uint64_t holdFrame_ = 0;
};

}  // namespace ZeltViewGraphics
