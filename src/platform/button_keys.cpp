#include "platform/button_keys.h"

#include <SDL.h>

#include "platform/button.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"

namespace Kelo::Platform {

void ButtonKeys::Update() {
  const Input& input = engine().input();
  bool pressed = input.GetKeyDown(SDLK_RETURN) || input.GetKeyDown(SDLK_KP_ENTER) ||
                 input.GetKeyDown(SDLK_SPACE);
  for (int button : input.controllerButtonsDown()) pressed |= button == SDL_CONTROLLER_BUTTON_A;
  if (!pressed) return;
  Button* target = gameObject().GetComponent<Button>();
  if (target && target->isActiveAndEnabled() && target->IsInteractable()) target->Press();
}

}  // namespace Kelo::Platform
