#include "view/progress/achievements_screen.h"

#include "platform/settings.h"
#include "view/progress/achievements_content_handler.h"

namespace ZeltViewGraphics {

void AchievementsScreen::Load(Kelo::Platform::Settings& settings) {
  ObjectScreen::Load(settings);
  settings.Bind("contentHandler", contentHandler);
}

void AchievementsScreen::OnShown() {
  shown_ = true;
  if (contentHandler) contentHandler->OnScreenShown();
}

void AchievementsScreen::OnHidden() {
  shown_ = false;
  if (contentHandler) contentHandler->OnScreenHidden();
}

void AchievementsScreen::Toggle() {
  // The change goes from whichever screen is active, so this screen may ask for itself.
  Request(std::string(shown_ ? kCardScreenName : "AchievementsScreen"));
}

}  // namespace ZeltViewGraphics
