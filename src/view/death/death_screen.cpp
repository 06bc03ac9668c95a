#include "view/death/death_screen.h"

#include "platform/game_object.h"
#include "platform/settings.h"

namespace ZeltViewGraphics {

void DeathScreen::Load(Kelo::Platform::Settings& settings) {
  ObjectScreen::Load(settings);
  settings.Bind("backgroundLayerScreen", backgroundLayerScreen);
}

void DeathScreen::OnShown() {
  if (backgroundLayerScreen) backgroundLayerScreen->SetActive(false);
}

void DeathScreen::OnHidden() {
  if (backgroundLayerScreen) backgroundLayerScreen->SetActive(true);
}

}  // namespace ZeltViewGraphics
