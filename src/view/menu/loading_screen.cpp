#include "view/menu/loading_screen.h"

#include "platform/game_object.h"
#include "platform/settings.h"

namespace ZeltViewGraphics {

void LoadingScreen::Load(Kelo::Platform::Settings& settings) {
  settings.BindList("objects", objects);
  next = settings.String("next", next);
}

void LoadingScreen::OnStart() {
  for (const auto& object : objects)
    if (object) object->SetActive(true);
}

void LoadingScreen::End() {
  for (const auto& object : objects)
    if (object) object->SetActive(false);
}

void LoadingScreen::ActivateScreen() {
  if (registeredAction_) registeredAction_(next);
}

}  // namespace ZeltViewGraphics
