#include "view/death/death_screen.h"

#include "platform/game_object.h"
#include "platform/settings.h"
#include "runtime/log.h"

namespace ZeltViewGraphics {

void DeathScreen::Load(Kelo::Platform::Settings& settings) {
  settings.BindList("objects", objects);
  next = settings.String("next", next);
  settings.Bind("backgroundLayerScreen", backgroundLayerScreen);
}

void DeathScreen::OnStart() {
  for (const auto& object : objects)
    if (object) object->SetActive(true);
  if (backgroundLayerScreen) backgroundLayerScreen->SetActive(false);
}

void DeathScreen::End() {
  for (const auto& object : objects)
    if (object) object->SetActive(false);
  if (backgroundLayerScreen) backgroundLayerScreen->SetActive(true);
}

void DeathScreen::ActivateNextScreen() {
  Request(next);
}

void DeathScreen::ActivateCardScreen() {
  Request("CardScreen");
}

void DeathScreen::Request(const std::string& name) {
  if (!registeredAction_) {
    ZeltUtility::LogError("DeathScreen: no screen manager to change to " + name);
    return;
  }
  registeredAction_(name);
}

}  // namespace ZeltViewGraphics
