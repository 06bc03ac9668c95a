#include "view/progress/achievements_screen.h"

#include "platform/game_object.h"
#include "platform/settings.h"
#include "runtime/log.h"
#include "view/progress/achievements_content_handler.h"

namespace ZeltViewGraphics {

void AchievementsScreen::Load(Kelo::Platform::Settings& settings) {
  settings.BindList("screenObjects", screenObjects);
  next = settings.String("next", next);
  settings.Bind("contentHandler", contentHandler);
}

void AchievementsScreen::OnStart() {
  shown_ = true;
  for (const auto& object : screenObjects)
    if (object) object->SetActive(true);
  if (contentHandler) contentHandler->OnScreenShown();
}

void AchievementsScreen::End() {
  shown_ = false;
  for (const auto& object : screenObjects)
    if (object) object->SetActive(false);
  if (contentHandler) contentHandler->OnScreenHidden();
}

void AchievementsScreen::ActivateNextScreen() {
  Request(next);
}

void AchievementsScreen::ActivateCardScreen() {
  Request("CardScreen");
}

void AchievementsScreen::Toggle() {
  // The change goes from whichever screen is active, so this screen may ask for itself.
  Request(shown_ ? "CardScreen" : "AchievementsScreen");
}

void AchievementsScreen::Request(const std::string& name) {
  if (!registeredAction_) {
    ZeltUtility::LogError("AchievementsScreen: no screen manager to change to " + name);
    return;
  }
  registeredAction_(name);
}

}  // namespace ZeltViewGraphics
