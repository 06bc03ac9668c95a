// The report's "badges": the accomplished achievements in the order the badges section shows
// them, each {"id", "fresh"}; null without the section (another scene).
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "view/progress/achievement_row.h"
#include "view/progress/badge_content_handler.h"

namespace KeloApp {

nlohmann::ordered_json ReadBadges(Kelo::Platform::Engine& engine) {
  const auto* scene = engine.scenes().active();
  const auto* handler =
      scene ? scene->FindObjectOfType<ZeltViewGraphics::BadgeContentHandler>(true) : nullptr;
  if (!handler) return nullptr;
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto* row : handler->ShownRows()) {
    if (!row->accomplished()) continue;
    out.push_back({{"id", row->achievementId()},
                   {"fresh", row->state() == ZeltViewGraphics::AchievementRow::State::Fresh}});
  }
  return out;
}

}  // namespace KeloApp
