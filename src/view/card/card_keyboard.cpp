#include "view/card/card_keyboard.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/key_targets.h"
#include "platform/settings.h"
#include "view/card/card_drag_controller.h"

namespace ZeltViewGraphics {

using Kelo::Platform::Vec2;

namespace {

int CornerOf(int horizontal, int vertical) {
  if (horizontal < 0) return vertical > 0 ? 0 : 3;
  return vertical > 0 ? 1 : 2;
}

}  // namespace

void CardKeyboard::Load(Kelo::Platform::Settings& s) {
  s.Bind("cardDragController", cardDragController);
  keySpeed = s.Float("keySpeed", keySpeed);
}

void CardKeyboard::Awake() {
  if (!cardDragController) cardDragController = gameObject().GetComponent<CardDragController>();
}

void CardKeyboard::Update() {
  if (!cardDragController) return;
  // A panel open over the card has the keys: the card holds still where it is.
  if (!engine().keyTargets().ReachesBeneath(std::nullopt, engine().clock().frame)) return;
  Kelo::Platform::Input& input = engine().input();
  for (SDL_Keycode key : input.keysDown()) HandleKey(key);
  for (int button : input.controllerButtonsDown()) HandleButton(button);
  FollowStick(input.controllerStick());
  Advance(static_cast<float>(engine().clock().deltaTime()));
}

void CardKeyboard::KeyOfRole(Kelo::Platform::KeyRole role) {
  // A panel that this key closed earlier in the frame has taken it.
  if (!engine().keyTargets().ReachesBeneath(role, engine().clock().frame)) return;
  if (role == Kelo::Platform::KeyRole::Confirm)
    Confirm();
  else
    Cancel();
}

void CardKeyboard::HandleKey(SDL_Keycode key) {
  using Kelo::Platform::KeyRole;
  switch (key) {
    case SDLK_LEFT: Aim(-1, 0); return;
    case SDLK_RIGHT: Aim(1, 0); return;
    case SDLK_UP: Aim(0, 1); return;
    case SDLK_DOWN: Aim(0, -1); return;
    case SDLK_1: case SDLK_KP_1: AimCorner(0); return;
    case SDLK_2: case SDLK_KP_2: AimCorner(1); return;
    case SDLK_3: case SDLK_KP_3: AimCorner(2); return;
    case SDLK_4: case SDLK_KP_4: AimCorner(3); return;
    case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_SPACE: KeyOfRole(KeyRole::Confirm); return;
    case SDLK_ESCAPE: KeyOfRole(KeyRole::Back); return;
    default: return;
  }
}

void CardKeyboard::HandleButton(int button) {
  using Kelo::Platform::KeyRole;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Aim(-1, 0); return;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Aim(1, 0); return;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: Aim(0, 1); return;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Aim(0, -1); return;
    case SDL_CONTROLLER_BUTTON_A: KeyOfRole(KeyRole::Confirm); return;
    case SDL_CONTROLLER_BUTTON_B: KeyOfRole(KeyRole::Back); return;
    default: return;
  }
}

bool CardKeyboard::Hold() {
  if (cardDragController->keyHeld()) return true;
  Reset();
  if (!cardDragController->BeginKeyHold()) return false;
  // The card starts moving in the next frame, so its speed from the pick-up (what the release
  // measures) never exceeds keySpeed, however long the frames are.
  holdFrame_ = engine().clock().frame;
  return true;
}

void CardKeyboard::Aim(int horizontal, int vertical) {
  if (!cardDragController || !Hold()) return;
  stickHolding_ = false;  // the keys take over from the stick
  if (horizontal != 0) horizontal_ = horizontal;
  if (vertical != 0) vertical_ = vertical;
  target_ = cardDragController->KeyReach(CornerOf(horizontal_, vertical_));
}

void CardKeyboard::AimCorner(int corner) {
  Aim(corner == 1 || corner == 2 ? 1 : -1, corner == 0 || corner == 1 ? 1 : -1);
}

void CardKeyboard::Confirm() {
  if (!cardDragController || !cardDragController->keyHeld()) return;
  confirmPending_ = true;
  Advance(0);
}

void CardKeyboard::Cancel() {
  if (!cardDragController || !cardDragController->keyHeld()) return;
  cardDragController->KeyCancel();
  Reset();
}

void CardKeyboard::FollowStick(Vec2 stick) {
  const float length = std::max(std::abs(stick.x), std::abs(stick.y));
  if (length < kStickRest) {
    stickArmed_ = true;
    // Letting the stick go is letting the card go back, unless it was confirmed first.
    if (stickHolding_ && !confirmPending_) Cancel();
    stickHolding_ = false;
    return;
  }
  if (!stickHolding_) {
    if (!stickArmed_ || length < kStickPickUp || cardDragController->keyHeld() || !Hold()) return;
    stickHolding_ = true;
    stickArmed_ = false;
  }
  if (confirmPending_) return;
  const Vec2 reach = cardDragController->KeyReach(1);  // (+x, +y)
  target_ = {stick.x * reach.x * kStickReach, stick.y * reach.y * kStickReach};
}

void CardKeyboard::Advance(float seconds) {
  if (!cardDragController->keyHeld()) {
    // Let go elsewhere (a release, a new card, the drag switched off): start afresh next time.
    if (confirmPending_ || target_.Length() > 0) Reset();
    return;
  }
  const Vec2 at = cardDragController->keyDisplacement();
  const Vec2 towards = target_ - at;
  const float distance = towards.Length();
  const float step = keySpeed * seconds;
  if (distance > 0 && step > 0 && engine().clock().frame != holdFrame_)
    cardDragController->KeyDrag(distance <= step ? target_ : at + towards * (step / distance));
  if (confirmPending_ && (cardDragController->keyDisplacement() - target_).Length() < 1e-3f) {
    cardDragController->KeyRelease();
    Reset();
  }
}

void CardKeyboard::Reset() {
  horizontal_ = -1;
  vertical_ = 1;
  target_ = {};
  confirmPending_ = false;
  stickHolding_ = false;
}

}  // namespace ZeltViewGraphics
