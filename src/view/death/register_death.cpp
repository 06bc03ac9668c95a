#include "view/death/register_death.h"

#include "platform/component_registry.h"
#include "view/death/death_loader.h"
#include "view/death/death_screen.h"
#include "view/death/gameover_loader.h"
#include "view/death/in_app_review.h"
#include "view/death/reboot_loader.h"

namespace ZeltViewGraphics {

void RegisterDeathComponents(Kelo::Platform::ComponentRegistry& registry) {
  registry.Register<DeathScreen>("DeathScreen")
      .Operation("ActivateNextScreen", &DeathScreen::ActivateNextScreen)
      .Operation("ActivateCardScreen", &DeathScreen::ActivateCardScreen);
  registry.Register<DeathLoader>("DeathLoader");
  registry.Register<RebootLoader>("RebootLoader")
      .Operation("BackToCardScreen", &RebootLoader::BackToCardScreen);
  registry.Register<GameoverLoader>("GameoverLoader")
      .Operation("GoToStatScreen", &GameoverLoader::GoToStatScreen)
      .Operation("GoToCreditsScreen", &GameoverLoader::GoToCreditsScreen)
      .Operation("StartNewRound", &GameoverLoader::StartNewRound);
  registry.Register<InAppReviewManager>("InAppReviewManager")
      .Operation("RateAndReview", &InAppReviewManager::RateAndReview)
      .Operation("DirectlyOpen", &InAppReviewManager::DirectlyOpen);
}

}  // namespace ZeltViewGraphics
