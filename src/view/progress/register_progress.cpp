#include "view/progress/register_progress.h"

#include "platform/component_registry.h"
#include "view/progress/achievements_content_handler.h"
#include "view/progress/character_stamp_handler.h"
#include "view/progress/roadmap_content_handler.h"

namespace ZeltViewGraphics {

void RegisterProgressComponents(Kelo::Platform::ComponentRegistry& registry) {
  registry.Register<CharacterStampHandler>("CharacterStampHandler");
  registry.Register<RoadmapContentHandler>("RoadmapContentHandler");
  registry.Register<AchievementsContentHandler>("AchievementsContentHandler");
}

}  // namespace ZeltViewGraphics
