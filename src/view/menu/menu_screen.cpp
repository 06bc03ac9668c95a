#include "view/menu/menu_screen.h"

#include <optional>

#include "platform/game_object.h"
#include "platform/settings.h"

namespace ZeltViewGraphics {

void MenuScreen::Load(Kelo::Platform::Settings& settings) {
  settings.BindList("objects", objects);
  next = settings.String("next", next);
}

void MenuScreen::OnStart() {
  for (const auto& object : objects)
    if (object) object->SetActive(true);
}

void MenuScreen::End() {
  for (const auto& object : objects)
    if (object) object->SetActive(false);
}

void MenuScreen::ActivateNextScreen() {
  if (!registeredAction_) return;
  registeredAction_(next.empty() ? std::nullopt : std::optional<std::string>(next));
}

void MenuScreen::ActivateCardScreen() {
  if (registeredAction_) registeredAction_(std::string(kCardScreenName));
}

}  // namespace ZeltViewGraphics
