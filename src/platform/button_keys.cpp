/*
 * Turns confirm and back keys into button presses. Enabling and disabling enter and withdraw the
 * component in the engine's shared key targets, and Update must win a key from them before it
 * presses anything.
 */
#include "platform/button_keys.h"

#include <SDL.h>

#include "platform/button.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/settings.h"

namespace Kelo::Platform {

namespace {

bool ConfirmKeyDown(const Input& input) {
  bool pressed = input.GetKeyDown(SDLK_RETURN) || input.GetKeyDown(SDLK_KP_ENTER) ||
                 input.GetKeyDown(SDLK_SPACE);
  for (int button : input.controllerButtonsDown()) pressed |= button == SDL_CONTROLLER_BUTTON_A;
  return pressed;
}

}  // namespace

void ButtonKeys::Load(Settings& settings) {
  // Tests for the setting's presence, not its value: references are bound only after the scene is
  // built, and an explicit null must not fall back to the object's own Button.
  ownConfirm_ = !settings.Has("confirm");
  settings.Bind("confirm", confirm);
  settings.Bind("back", back);
}

void ButtonKeys::Awake() {
  if (ownConfirm_) confirm = GetComponent<Button>();
}

void ButtonKeys::OnEnable() { engine().keyTargets().Shown(*this, static_cast<bool>(back)); }

void ButtonKeys::OnDisable() { engine().keyTargets().Hidden(*this); }

void ButtonKeys::Update() {
  const Input& input = engine().input();
  const auto press = [&](Button* target, KeyRole role) {
    if (!target || !engine().keyTargets().Take(*this, role, engine().clock().frame)) return;
    // Checked after Take, so a locked button still uses up the key.
    if (target->isActiveAndEnabled() && target->IsInteractable()) target->Press();
  };
  if (ConfirmKeyDown(input)) press(confirm.get(), KeyRole::Confirm);
  if (input.backKeyDown()) press(back.get(), KeyRole::Back);
}

}  // namespace Kelo::Platform
