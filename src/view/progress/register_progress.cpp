#include "view/progress/register_progress.h"

#include "platform/component_registry.h"
#include "view/progress/achievement_element.h"
#include "view/progress/achievement_row.h"
#include "view/progress/achievements_content_handler.h"
#include "view/progress/achievements_screen.h"
#include "view/progress/badge_content_handler.h"
#include "view/progress/character_stamp.h"
#include "view/progress/character_stamp_handler.h"
#include "view/progress/connecting_line_controller.h"
#include "view/progress/milestone.h"
#include "view/progress/mission_detector_controller.h"
#include "view/progress/mission_element.h"
#include "view/progress/roadmap_content_handler.h"
#include "view/progress/roadmap_screen.h"

namespace ZeltViewGraphics {

void RegisterProgressComponents(Kelo::Platform::ComponentRegistry& registry) {
  registry.Register<CharacterStampHandler>("CharacterStampHandler")
      .Operation("PlayNewCharacterDiscoverNotification",
                 &CharacterStampHandler::PlayNewCharacterDiscoverNotification)
      .Operation("ShowInfoPanel", &CharacterStampHandler::ShowInfoPanel)
      .Operation("CloseInfoPanel", &CharacterStampHandler::CloseInfoPanel);
  registry.Register<CharacterStamp>("CharacterStamp");
  registry.Register<RoadmapContentHandler>("RoadmapContentHandler")
      .Operation("ToggleNotificationBeacon", &RoadmapContentHandler::ToggleNotificationBeacon)
      .Operation("ActivateLatestMilesone", &RoadmapContentHandler::ActivateLatestMilesone)
      .Operation("PerformMissionDetectorAction",
                 &RoadmapContentHandler::PerformMissionDetectorAction);
  registry.Register<RoadmapScreen>("RoadmapScreen")
      .Operation("ActivateNextScreen", &RoadmapScreen::ActivateNextScreen)
      .Operation("ActivateCardScreen", &RoadmapScreen::ActivateCardScreen);
  registry.Register<Milestone>("Milestone").Operation("OpenTab", &Milestone::OpenTab);
  registry.Register<MissionElement>("MissionElement");
  registry.Register<AchievementElement>("AchievementElement");
  registry.Register<ConnectingLineController>("ConnectingLineController");
  registry.Register<MissionDetectorController>("MissionDetectorController");
  registry.Register<AchievementsContentHandler>("AchievementsContentHandler")
      .Operation("OnSectionBtnClick", &AchievementsContentHandler::OnSectionBtnClick)
      .Operation("ToggleNotificationBeacon", &AchievementsContentHandler::ToggleNotificationBeacon);
  registry.Register<AchievementsScreen>("AchievementsScreen")
      .Operation("ActivateNextScreen", &AchievementsScreen::ActivateNextScreen)
      .Operation("ActivateCardScreen", &AchievementsScreen::ActivateCardScreen)
      .Operation("Toggle", &AchievementsScreen::Toggle);
  registry.Register<BadgeContentHandler>("BadgeContentHandler")
      .Operation("ShowAchievementsOnGooglePlay", &BadgeContentHandler::ShowAchievementsOnGooglePlay)
      .Operation("TranslateAchievementRows", &BadgeContentHandler::TranslateAchievementRows);
  registry.Register<AchievementRow>("AchievementRow");
}

}  // namespace ZeltViewGraphics
